#!/usr/bin/env bash
# Makes a demo prefix: drive links, a demo game folder with Stormvault/, and its INSTALLPATH in system.reg.
# Usage: tools/make-demo-prefix.sh PREFIX
set -euo pipefail
prefix=${1:?usage: make-demo-prefix.sh PREFIX}
mkdir -p "$prefix/dosdevices" "$prefix/drive_c/Quake III Arena/Stormvault"
ln -sfn ../drive_c "$prefix/dosdevices/c:"
ln -sfn / "$prefix/dosdevices/z:"
# A stand-alone game needs a default.cfg on its search path; the dedicated server reads it.
echo "// demo game folder made by svrail's run.sh" > "$prefix/drive_c/Quake III Arena/Stormvault/default.cfg"
cat > "$prefix/system.reg" <<'REG'
WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win32

[Software\\Id\\Quake III Arena] 1765800000
#time=1dc6dd2a0000000
"INSTALLPATH"="C:\\Quake III Arena"
REG
[ -f "$prefix/user.reg" ] || printf 'WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win32\n' > "$prefix/user.reg"
