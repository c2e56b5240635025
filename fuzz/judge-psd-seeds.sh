#!/usr/bin/env bash
# Replays the paint template writer's seeds with their documents kept, and has psd_judge.py's strict
# walk (a reader that is not ours) read each one: any problem it names fails.
#   judge-psd-seeds.sh REPLAY SEEDS PSD_JUDGE
set -euo pipefail
replay=$1 seeds=$2 judge=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
SVRAIL_PSD_OUT=$out "$replay" "$seeds"
n=0
for psd in "$out"/*.psd; do
  mkdir -p "$out/judged"
  verdict=$(/usr/bin/python3 "$judge" "$psd" "$out/judged")
  if ! printf '%s' "$verdict" | /usr/bin/python3 -c 'import json, sys; w = json.load(sys.stdin)["walk"]; sys.exit(1 if "problem" in w else 0)'; then
    echo "psd_judge.py on the document of seed $(basename "$psd"): $verdict" >&2
    exit 1
  fi
  n=$((n + 1))
done
[ "$n" -gt 0 ] || { echo "no documents made" >&2; exit 1; }
echo "$n documents judged by psd_judge.py"
