#!/usr/bin/env bash
# The .deb on the Debian releases after the one it is built on. For each release
# named, mmdebstrap makes a minimal chroot from Debian's archive (the mirror this
# machine's apt uses), installs the package there with that release's own
# libraries, and runs tests/packaging/test_installed.py under Xvfb inside: that
# release's lintian, hardening-check, desktop-file-validate and appstreamcli on
# the package, then the installed game's title, a game started and Q with
# status 0. The chroot is thrown away after; its screenshots are kept in
# build/distros/<release>/. Needs root, and downloads the release's packages.
# Usage: test_distros.sh DEB RELEASE...
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
readonly ROOT
# What the check runs inside, besides the package and its dependencies.
readonly TOOLS=(python3 python3-xlib xvfb pulseaudio xdotool netpbm libgl1-mesa-dri
    lintian devscripts desktop-file-utils appstream)
readonly INSIDE=/tmp/kolvex

die() {
    printf 'test_distros: %s\n' "$*" >&2
    exit 1
}

[ "$#" -ge 2 ] || die "usage: test_distros.sh DEB RELEASE..."
deb=$(realpath "$1")
shift
[ -f "$deb" ] || die "no package at $deb"
[ "$(id -u)" -eq 0 ] || die "mmdebstrap makes the chroots as root: run as root"
command -v mmdebstrap > /dev/null || die "no mmdebstrap: run scripts/setup.sh distros"
mirror=$(bash "$ROOT/scripts/debian_mirror.sh")

# The part of the tree the check reads inside: the tests, the title's picture
# it compares the screen with, the game's tables the e2e helpers load, the
# licence the copyright file must carry, and the package.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/tests" "$stage/assets/data" "$stage/build/release/tests"
cp -r "$ROOT/tests/e2e" "$ROOT/tests/packaging" "$ROOT/tests/with_display.sh" "$stage/tests/"
cp "$ROOT/assets/data/tx_titlebg.png" "$stage/assets/data/"
cp "$ROOT/build/release/tests/game_facts.json" "$stage/build/release/tests/"
cp "$ROOT/LICENSE" "$deb" "$stage/"
chmod -R a+rX "$stage"

for release in "$@"; do
    out="$ROOT/build/distros/$release"
    rm -rf "$out"
    mkdir -p "$out"
    printf 'test_distros: %s\n' "$release"
    start=$SECONDS
    # A clean environment inside: the chroot's own paths, no display but Xvfb's.
    inside="chroot \"\$1\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8"
    inside+=" DEBIAN_FRONTEND=noninteractive"
    package="$INSIDE/$(basename "$deb")"
    play="KOLVEX_E2E_OUT=$INSIDE/out $INSIDE/tests/with_display.sh"
    play+=" python3 $INSIDE/tests/packaging/test_installed.py $package"
    # The release's signature on its index is checked; its expiry date is not,
    # so that a mirror a little behind does not stop the check.
    mmdebstrap --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' \
        --include="$(IFS=,; echo "${TOOLS[*]}")" \
        --customize-hook="mkdir -p \"\$1$INSIDE\"" \
        --customize-hook="sync-in $stage $INSIDE" \
        --customize-hook="$inside apt-get install -y --no-install-recommends $package" \
        --customize-hook="$inside $play" \
        --customize-hook="sync-out $INSIDE/out $out" \
        "$release" /dev/null "$mirror" ||
        die "$release: the check failed (see above)"
    printf 'test_distros: %s passed in %d s; screenshots in %s\n' "$release" \
        $((SECONDS - start)) "$out"
done
