#!/usr/bin/env bash
# Runs a command with a real X display (a private Xvfb) and a real, paced audio
# server (a private PulseAudio with one null sink), as the integration and
# end-to-end tests need.
#
# The X server picks its own free display number (-displayfd) and the audio
# server lives in this run's own folder, so tests running side by side never
# share a display or a sound. The null sink plays at its own rate, as a sound
# card does, and its monitor can be recorded: the command finds the server in
# PULSE_SERVER and the monitor's name in KOLVEX_AUDIO_MONITOR. ALSA is given no
# device at all, so a program that misses the server fails rather than playing
# into nowhere.
set -uo pipefail

work=$(mktemp -d)
xvfb_pid=""
pulse_pid=""
stop() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null
        wait "$1" 2>/dev/null
    fi
}
cleanup() {
    stop "$xvfb_pid"
    stop "$pulse_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# Polls $1 (a test command) for up to 30 s while the process $2 lives.
wait_until() {
    for _ in $(seq 600); do
        eval "$1" && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.05
    done
    eval "$1"
}

sink=kolvex_test
mkdir -p "$work/pulse"
cat > "$work/pulse/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native
load-module module-null-sink sink_name=$sink rate=44100 channels=2
set-default-sink $sink
PA
echo 'autospawn = no' > "$work/pulse/client.conf"
# The server keeps its state, cookie and runtime files under $work, never in the
# user's own folders; as root it warns that it is not meant to run so, and goes on.
env HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" XDG_CONFIG_HOME="$work/pulse" \
    PULSE_RUNTIME_PATH="$work/pulse" PULSE_STATE_PATH="$work/pulse" \
    DBUS_SESSION_BUS_ADDRESS=disabled: \
    pulseaudio -n -F "$work/pulse/server.pa" --daemonize=no --exit-idle-time=-1 \
        --disallow-exit --use-pid-file=no \
        --log-target=file:"$work/pulse/server.log" &
pulse_pid=$!
export PULSE_SERVER="unix:$work/pulse/native" PULSE_CLIENTCONFIG="$work/pulse/client.conf"
export KOLVEX_AUDIO_MONITOR="$sink.monitor"
if ! wait_until 'pactl info >/dev/null 2>&1' "$pulse_pid"; then
    cat "$work/pulse/server.log" >&2
    echo "with_display: the audio server did not start" >&2
    exit 1
fi
: > "$work/asound.conf"
export ALSA_CONFIG_PATH="$work/asound.conf"
export SDL_AUDIODRIVER=pulseaudio

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
if ! wait_until '[ -s "$work/display" ]' "$xvfb_pid"; then
    cat "$work/xvfb.log" >&2
    echo "with_display: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

"$@"
