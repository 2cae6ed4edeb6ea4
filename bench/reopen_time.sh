#!/usr/bin/env bash
# Time from a second `veltaro` start to the running Veltaro's popup on screen, on a private
# X server with openbox; prints every run and the median.
# Usage: bench/reopen_time.sh [VELTARO] [RUNS]
set -euo pipefail
veltaro=${1:-build/veltaro}
runs=${2:-10}
[ -x "$veltaro" ] || { echo "no $veltaro: build first" >&2; exit 2; }
veltaro=$(realpath "$veltaro")

work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS=$address; dbus_pid=$pid"; })"
pids+=("$dbus_pid")
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
"$veltaro" >"$work/veltaro.log" 2>&1 &
pids+=($!)

shown() { xdotool search --onlyvisible --name '^Veltaro$' >/dev/null 2>&1; }
waitFor() { # waitFor shown|hidden, within 10 s
    for _ in $(seq 2000); do
        if [ "$1" = shown ] && shown; then return 0; fi
        if [ "$1" = hidden ] && ! shown; then return 0; fi
        sleep 0.005
    done
    echo "popup not $1" >&2
    exit 1
}

# A start before the instance listens would become the instance itself.
for _ in $(seq 200); do [ -S "$work/org.veltaro.Veltaro/instance.socket" ] && break; sleep 0.05; done
[ -S "$work/org.veltaro.Veltaro/instance.socket" ] || { echo "Veltaro did not start" >&2; cat "$work/veltaro.log" >&2; exit 1; }
"$veltaro" || { echo "the first reopen failed: $?" >&2; cat "$work/veltaro.log" >&2; exit 1; }
waitFor shown
times=()
for run in $(seq "$runs"); do
    xdotool key Escape
    waitFor hidden
    start=$(date +%s%N)
    "$veltaro" &
    waitFor shown
    end=$(date +%s%N)
    wait $!
    times+=($(((end - start) / 1000000)))
    echo "run $run: ${times[-1]} ms"
done
printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2;
          printf "median %d ms, min %d ms, max %d ms (%d runs)\n", m, t[1], t[NR], NR }'
