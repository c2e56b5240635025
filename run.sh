#!/usr/bin/env bash
# Builds svrail, installs a program folder and a demo prefix under build/demo/, and starts the tool.
# With no display it runs the tool in Xvfb, applies the first sample skin through the real window,
# saves screenshots under build/demo/, and prints where the package went and what it holds.
# Installs what building and running the tool need (tools/install-deps.sh build, and demo without a display).
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

has_display() {
  [ -n "${DISPLAY:-}" ] || return 1
  command -v xdpyinfo >/dev/null 2>&1 || return 0  # no X tools here: take the display at its word
  xdpyinfo >/dev/null 2>&1
}
if has_display; then tools/install-deps.sh build; else tools/install-deps.sh build demo; fi

cmake --preset default >/dev/null
# Only what the program folder holds; a build error stops here with the compiler's message.
cmake --build --preset default -j "$(nproc)" --target svrail_program_folder
demo=$root/build/demo
rm -rf "$demo/program"
cmake --install build --prefix "$demo/program" >/dev/null
rm -rf "$demo/prefix"
tools/make-demo-prefix.sh "$demo/prefix"
export WINEPREFIX=$demo/prefix
game="$WINEPREFIX/drive_c/Quake III Arena"
echo "program folder: $demo/program"
echo "prefix:         $WINEPREFIX (INSTALLPATH = C:\\Quake III Arena = $game)"

if has_display; then
  exec "$demo/program/svrail"
fi

echo "no display: running the tool in Xvfb"
exec /usr/bin/python3 "$root/tools/demo_run.py" "$demo" "$game" "$root/build/tools/svrail_xshot"
