#!/usr/bin/env bash
# Fails when a shipped language's translation is missing or incomplete:
#   tools/i18n/check-ts.sh [--languages "ru fr ..."] [FOLDER]
# The shipped languages are the catalog's (i18n/catalog.json) and every FOLDER/svrail_<lang>.ts there is
# (FOLDER: i18n/ by default); --languages names them instead. For each, svrail_<lang>.ts must exist,
# and lrelease must report no unfinished and no untranslated message in it; tools/i18n/fill-ts.py
# --check then fails on a finished translation whose %1-style arguments are not its source's.
# Needs lrelease (Debian qt6-l10n-tools).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
languages=""
if [ "${1:-}" = --languages ]; then languages=${2:?--languages needs a list}; shift 2; fi
folder=${1:-$root/i18n}
[ $# -le 1 ] || { echo "usage: tools/i18n/check-ts.sh [--languages \"ru fr ...\"] [FOLDER]" >&2; exit 2; }

lrelease=$(command -v lrelease || true)
[ -n "$lrelease" ] || [ ! -x /usr/lib/qt6/bin/lrelease ] || lrelease=/usr/lib/qt6/bin/lrelease
[ -n "$lrelease" ] || { echo "check-ts: no lrelease: install qt6-l10n-tools" >&2; exit 2; }

if [ -z "$languages" ]; then
  languages=$(/usr/bin/python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1], encoding="utf-8"))["languages"]))' \
    "$root/i18n/catalog.json")
  for ts in "$folder"/svrail_*.ts; do
    [ -e "$ts" ] || continue
    lang=$(basename "$ts" .ts); lang=${lang#svrail_}
    case " $languages " in *" $lang "*) ;; *) languages="$languages $lang" ;; esac
  done
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0 files=()
for lang in $languages; do
  ts=$folder/svrail_$lang.ts
  if [ ! -f "$ts" ]; then
    echo "check-ts: $lang: no translation file $ts" >&2
    failed=1
    continue
  fi
  files+=("$ts")
  # "Generated N translation(s) (F finished and U unfinished)" and "Ignored I untranslated source text(s)".
  out=$("$lrelease" "$ts" -qm "$tmp/$lang.qm" 2>&1) || { echo "$out" >&2; echo "check-ts: $lang: lrelease refuses $ts" >&2; failed=1; continue; }
  generated=$(sed -n 's/.*Generated \([0-9]*\) translation.*/\1/p' <<<"$out")
  unfinished=$(sed -n 's/.* and \([0-9]*\) unfinished.*/\1/p' <<<"$out")
  ignored=$(sed -n 's/.*Ignored \([0-9]*\) untranslated.*/\1/p' <<<"$out")
  generated=${generated:-0} unfinished=${unfinished:-0} ignored=${ignored:-0}
  if [ "$generated" -eq 0 ] || [ "$unfinished" -ne 0 ] || [ "$ignored" -ne 0 ]; then
    echo "check-ts: $lang: $generated translated, $unfinished unfinished, $ignored untranslated in $ts" >&2
    failed=1
  else
    echo "check-ts: $lang: $generated translations, all finished"
  fi
done
if [ ${#files[@]} -gt 0 ] && ! /usr/bin/python3 "$here/fill-ts.py" --check "${files[@]}" >"$tmp/check" 2>&1; then
  grep -e "unfinished: " -e "arguments differ" "$tmp/check" >&2 || cat "$tmp/check" >&2
  echo "check-ts: fill-ts.py --check: unfinished messages, or arguments not their source's" >&2
  failed=1
fi
exit $failed
