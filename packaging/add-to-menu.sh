#!/bin/sh
# Adds svrail to your desktop's menu: writes ~/.local/share/applications/svrail.desktop (under
# $XDG_DATA_HOME when set) with this folder's program and icon. Run it again after moving the folder;
# delete that file to take the entry out.
set -eu
folder=$(cd "$(dirname "$0")" && pwd)
apps=${XDG_DATA_HOME:-$HOME/.local/share}/applications
case $apps in /*) ;; *) apps=$HOME/.local/share/applications ;; esac
mkdir -p "$apps"
# A desktop entry's Exec quotes its argument, escaping " ` $ and \ inside the quotes; the whole value
# then escapes \ once more, and doubles % (a field code otherwise). Icon escapes \ alone.
exec_path=$(printf '%s' "$folder/svrail" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')
icon_path=$(printf '%s' "$folder/svrail-256.png" | sed -e 's/\\/\\\\/g')
cat >"$apps/svrail.desktop.new" <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=SV Rail Vevevoz
GenericName=Railgun skin installer
Comment=Install a railgun skin for Stormvault, the Quake III Arena modification
Exec="$exec_path"
Icon=$icon_path
Terminal=false
Categories=Game;
Keywords=Quake;Stormvault;railgun;skin;
ENTRY
mv "$apps/svrail.desktop.new" "$apps/svrail.desktop"
echo "menu entry: $apps/svrail.desktop"
