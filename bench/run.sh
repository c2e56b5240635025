#!/usr/bin/env bash
# Builds svrail with its benchmarks, runs every comparison in a private Xvfb with openbox, prints the
# table of medians and ratios and writes it to bench/results.md.
#   bench/run.sh [ROUNDS] [--only NAME[,NAME...]]     (after ./test.sh, which installs what the build needs)
# --only (or SVRAIL_BENCH_ONLY=apply,preview) runs only those comparisons (apply, preview, start-up,
# skin list, marks, view3d, registry, first frame, game files, view memory) and writes their table into results.md's section of
# comparisons run alone. The registry comparison needs no X server, no pictures and no peer but grep:
# run alone, it builds only its own program. SVRAIL_BENCH_BUILD picks the build folder (default
# build-bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(dirname "$here")
build=${SVRAIL_BENCH_BUILD:-$source/build-bench}
rounds=11
only=${SVRAIL_BENCH_ONLY:-}
while [ $# -gt 0 ]; do
  case $1 in
    --only) only=${2:?bench/run.sh: --only takes the names of comparisons}; shift 2 ;;
    --only=*) only=${1#--only=}; shift ;;
    *) rounds=$1; shift ;;
  esac
done
export SVRAIL_BENCH_ONLY=$only

# The 3D view's memory needs the program, its view and its two programs alone.
if [ "$only" = "view memory" ]; then
  targets=(svrail svskin1 svskin2 svrail_view bench_viewmemory bench_minimalgl)
else
  targets=(svrail svskin1 svskin2 svrail_view bench_inputs bench_minimal bench_mapwatch bench_mainwindow bench_apply
           bench_railgunview bench_registry bench_firstframe bench_gamefiles bench_viewmemory bench_minimalgl)
fi

if [ "$only" = registry ]; then
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVRAIL_BENCH=ON >/dev/null
  cmake --build "$build" -j2 --target bench_registry
  exec /usr/bin/python3 "$here/bench.py" "$build" "$rounds"
fi

for tool in djpeg 7z bsdtar Xvfb openbox xprop xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing; run ./test.sh first" >&2; exit 1; }
done

cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSVRAIL_BENCH=ON >/dev/null
# The data pack is made by its own target when the build has one.
known=$(cmake --build "$build" --target help)
if grep -q '^svdata' <<<"$known"; then targets+=(svdata); fi
cmake --build "$build" -j2 --target "${targets[@]}"
for f in svrail SVdata.dat SVSkin1.dll SVSkin2.dll svrail-view.so; do
  [ -e "$build/program/$f" ] || { echo "bench/run.sh: $build/program/$f was not built" >&2; exit 1; }
done

# A private X server with a window manager and a session bus, as a player's desktop has; all three
# ended by process id. (Without a bus, Qt's accessibility spends milliseconds looking for one.)
display_file=$(mktemp)
bus_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
openbox_pid=
bus_pid=
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file" "$bus_file"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$display_file")"
# The 3D view's comparison reads the X server's CPU time.
export SVRAIL_BENCH_XVFB_PID=$xvfb
xset r off 2>/dev/null || true
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$bus_file" 4>"$bus_file.pid"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$bus_file")
bus_pid=$(head -n1 "$bus_file.pid")
rm -f "$bus_file.pid"

/usr/bin/python3 "$here/bench.py" "$build" "$rounds"
