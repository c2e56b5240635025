#!/usr/bin/env bash
# Uses an installed svrail as a player would, in a private Xvfb with no window manager and no tool but
# xdotool, so it runs in a root that holds little more than the program: the main window's screenshot,
# a click on the first skin, the apply button, Yes to the question that names the game found, the
# package awaited, a screenshot, then the close button. Run by tools/check-deb.sh and
# tools/check-portable.sh as the player (not root), in the player's home.
#   tools/play-svrail.sh PROGRAM GAME_FOLDER SHOTS_DIR
# Screenshots are Xvfb's frame buffer as XWD files (SHOTS_DIR/main.xwd, applied.xwd); `convert
# main.xwd main.png` turns them into PNG elsewhere. Exits non-zero when a step fails.
set -euo pipefail
program=$1 game=$2 shots=$3
package=$game/Stormvault/PakSkin.pk3
mkdir -p "$shots"
work=$(mktemp -d)
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "play-svrail: $*" >&2; exit 1; }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1; shift
  local end=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}
px() { echo $(( ($1 + 7) / 15 )); }  # twips to pixels at 96 dots per inch
shot() { cp "$work/Xvfb_screen0" "$shots/$1.xwd"; echo "  screenshot: $shots/$1.xwd"; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work" -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 grep -q . "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
export XDG_RUNTIME_DIR=$work

"$program" >"$work/svrail.log" 2>&1 &
svrail=$!
pids+=($svrail)
window() { xdotool search --onlyvisible --name "^$1\$" | head -1; }
wait_for 30 window "SV Vevevoz BETA" || { cat "$work/svrail.log" >&2; fail "the main window did not appear"; }
main=$(window "SV Vevevoz BETA")
eval "$(xdotool getwindowgeometry --shell "$main")"  # X, Y, WIDTH, HEIGHT
echo "  main window: ${WIDTH}x${HEIGHT} at $X,$Y"
sleep 0.5
shot main

click() { xdotool mousemove "$1" "$2" click 1; }
click $((X + $(px 3240) + 30)) $((Y + $(px 960) + 24))  # the first skin, below the game's own railgun
sleep 0.5
shot preview
click $((X + $(px 6120) + 6)) $((Y + $(px 2640) + 6))  # the button beside "Apply the skin"
wait_for 20 window "SV Rail Vevevoz" || fail "no question about the game folder"
box=$(window "SV Rail Vevevoz")
xdotool windowfocus --sync "$box" key Return
wait_for 30 test -s "$package" || { cat "$work/svrail.log" >&2; fail "no package at $package"; }
sleep 0.5
shot applied
click $((X + $(px 6120) + 6)) $((Y + $(px 3120) + 6))  # the button beside "Quit SV Rail Vevevoz"
wait_for 10 bash -c "! kill -0 $svrail" || fail "the tool did not quit"
echo "  package: $package ($(stat -c %s "$package") bytes)"
