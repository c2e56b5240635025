#!/usr/bin/env bash
# Brings the translation files up to date with the source: lupdate reads every text of src/ and
# tools/svreg with its translator's comment into i18n/svrail_<lang>.ts (one a language of the catalog's,
# made when missing; without line numbers, so a file changes only where its texts do, and without texts
# the source no longer has), then tools/i18n/fill-ts.py gives each new or changed message the catalog's
# translation and names the texts the catalog lacks.
#   tools/i18n/update-ts.sh [--into FOLDER]
# --into FOLDER updates copies there (FOLDER/svrail_<lang>.ts, taken from i18n/ first) and leaves i18n/
# as it is: what the translation test does. Needs lupdate (Debian qt6-l10n-tools).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
folder=$root/i18n
if [ "${1:-}" = --into ]; then
  folder=${2:?--into needs a folder}
  mkdir -p "$folder"
  cp "$root"/i18n/svrail_*.ts "$folder"/ 2>/dev/null || true
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: tools/i18n/update-ts.sh [--into FOLDER]" >&2; exit 2; }
lupdate=$(command -v lupdate || true)
[ ! -x /usr/lib/qt6/bin/lupdate ] || lupdate=/usr/lib/qt6/bin/lupdate
[ -n "$lupdate" ] || { echo "update-ts: no lupdate: install qt6-l10n-tools" >&2; exit 2; }

languages=$(/usr/bin/python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1], encoding="utf-8"))["languages"]))' \
  "$root/i18n/catalog.json")
files=()
for lang in $languages; do files+=("$folder/svrail_$lang.ts"); done
for ts in "$folder"/svrail_*.ts; do
  [ -e "$ts" ] || continue
  case " ${files[*]} " in *" $ts "*) ;; *) files+=("$ts") ;; esac
done
# From the root, so the files name the source as src/... whatever the folder.
(cd "$root" && "$lupdate" -silent -locations none -no-obsolete src tools/svreg -ts "${files[@]}")
/usr/bin/python3 "$here/fill-ts.py" "${files[@]}"
