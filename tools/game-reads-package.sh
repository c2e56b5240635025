#!/usr/bin/env bash
# Whether the game's dedicated server finds the railgun's skin in a PakSkin.pk3: the server is
# installed (ioquake3-server), given a mod folder holding only the package, and asked where
# models/weapons2/railgun/railgun1.jpg comes from. Its output goes to REPORT_DIR/ioq3ded.txt.
#   game-reads-package.sh PAKSKIN.PK3 REPORT_DIR
# Used by check-deb.sh and check-portable.sh in their fresh roots; exits nonzero when the server
# does not find the skin in the package.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: game-reads-package.sh PAKSKIN.PK3 REPORT_DIR" >&2; exit 2; }
pk3=$1 report=$2
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends ioquake3-server >/dev/null
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/base/Stormvault" "$t/home"
cp "$pk3" "$t/base/Stormvault/"
echo "// svrail's check" >"$t/base/Stormvault/default.cfg"
timeout 20 /usr/lib/ioquake3/ioq3ded +set dedicated 1 +set net_enabled 0 +set com_basegame sbase \
  +set fs_basepath "$t/base" +set fs_homepath "$t/home" +set fs_game Stormvault \
  +which models/weapons2/railgun/railgun1.jpg +quit >"$report/ioq3ded.txt" 2>&1 || true
if ! grep -q 'File "models/weapons2/railgun/railgun1.jpg" found in ".*PakSkin.pk3"' "$report/ioq3ded.txt"; then
  cat "$report/ioq3ded.txt" >&2
  echo "the game's server did not find the skin in the package" >&2
  exit 1
fi
grep -m1 'PakSkin.pk3' "$report/ioq3ded.txt"
