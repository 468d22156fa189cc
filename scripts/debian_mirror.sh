#!/usr/bin/env bash
# Prints the Debian mirror this machine's apt already uses, so that the project
# never names a host itself: scripts/setup.sh fetches raylib's source from it,
# tests/packaging/test_distros.sh builds its chroots from it.
set -euo pipefail

uri=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources | head -n1)
fi
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
fi
if [ -z "$uri" ]; then
    echo "debian_mirror: no Debian source URI found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list" >&2
    exit 1
fi
printf '%s\n' "$uri"
