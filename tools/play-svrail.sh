#!/usr/bin/env bash
# Uses an installed svrail as a player would, in a private Xvfb with no window manager and no tool but
# xdotool, so it runs in a root that holds little more than the program: the main window's screenshot,
# a click on the first skin, the apply button, Yes to the question that names the game found, the
# package awaited, a screenshot, then the close button. Run by tools/check-deb.sh and
# tools/check-portable.sh as the player (not root), in the player's home.
#   tools/play-svrail.sh PROGRAM GAME_FOLDER SHOTS_DIR
#   tools/play-svrail.sh --look NAME PROGRAM SHOTS_DIR TEXT...
# Screenshots are Xvfb's frame buffer as XWD files (SHOTS_DIR/main.xwd, applied.xwd); `convert
# main.xwd main.png` turns them into PNG elsewhere. Exits non-zero when a step fails.
# With --look, the main window alone in the language the environment names (LANG, LANGUAGE): its
# screenshot as SHOTS_DIR/NAME.xwd, and each TEXT among the texts the program reports it draws
# (platform/runtime/textreport.h), then the close button.
set -euo pipefail
look=
if [ "${1:-}" = --look ]; then look=$2; shift 2; fi
if [ -n "$look" ]; then
  program=$1 shots=$2 game=/nonexistent
  shift 2
  texts=("$@")
else
  program=$1 game=$2 shots=$3
fi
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

SVRAIL_TEXT_REPORT=$work/texts.json "$program" >"$work/svrail.log" 2>&1 &
svrail=$!
pids+=($svrail)
window() { xdotool search --onlyvisible --name "^$1\$" | head -1; }
wait_for 30 window "SV Vevevoz BETA" || { cat "$work/svrail.log" >&2; fail "the main window did not appear"; }
main=$(window "SV Vevevoz BETA")
eval "$(xdotool getwindowgeometry --shell "$main")"  # X, Y, WIDTH, HEIGHT
echo "  main window: ${WIDTH}x${HEIGHT} at $X,$Y"
sleep 0.5
if [ -n "$look" ]; then
  shot "$look"
  kill -USR1 "$svrail"
  wait_for 10 test -s "$work/texts.json" || fail "the program reported no texts"
  for text in "${texts[@]}"; do
    grep -qF "\"text\": \"$text\"" "$work/texts.json" || { cat "$work/texts.json" >&2; fail "the main window does not show \"$text\""; }
    echo "  shown: $text"
  done
  xdotool mousemove $((X + $(px 6120) + 6)) $((Y + $(px 3120) + 6)) click 1  # "Quit SV Rail Vevevoz"
  wait_for 10 bash -c "! kill -0 $svrail" || fail "the tool did not quit"
  exit 0
fi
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
