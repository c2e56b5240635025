#!/bin/sh
# Adds svrail to your desktop's menu: writes ~/.local/share/applications/svrail.desktop (under
# $XDG_DATA_HOME when set) with this folder's program and icon, and puts the folder's description for
# software centres, svrail.metainfo.xml, in ~/.local/share/metainfo. Run it again after moving the
# folder; delete those two files to take the entry out.
set -eu
folder=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
case $data in /*) ;; *) data=$HOME/.local/share ;; esac
apps=$data/applications
mkdir -p "$apps"
# A desktop entry's Exec quotes its argument, escaping " ` $ and \ inside the quotes; the whole value
# then escapes \ once more, and doubles % (a field code otherwise). Icon escapes \ alone.
exec_path=$(printf '%s' "$folder/svrail" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')
icon_path=$(printf '%s' "$folder/svrail-256.png" | sed -e 's/\\/\\\\/g')
# The entry's words, in every language, are src/resources/svrail.desktop.in's (the menu entries' test
# compares them).
cat >"$apps/svrail.desktop.new" <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=SV Rail Vevevoz
GenericName=Railgun skin installer
GenericName[ru]=Установщик скинов для рейлгана
GenericName[fr]=Installeur de skins de railgun
GenericName[pt_BR]=Instalador de skins da railgun
GenericName[es]=Instalador de skins del railgun
GenericName[it]=Installatore di skin per il railgun
GenericName[de]=Railgun-Skin-Installer
GenericName[zh_CN]=磁轨炮皮肤安装器
GenericName[uk]=Встановлювач скінів для рейлгана
GenericName[ja]=レールガンのスキンインストーラー
GenericName[pl]=Instalator skórek railguna
Comment=Install a railgun skin for Stormvault, the Quake III Arena modification
Comment[ru]=Установка скина рейлгана для Stormvault, модификации Quake III Arena
Comment[fr]=Installer un skin de railgun pour Stormvault, le mod de Quake III Arena
Comment[pt_BR]=Instale uma skin de railgun para o Stormvault, o mod de Quake III Arena
Comment[es]=Instala una skin de railgun para Stormvault, el mod de Quake III Arena
Comment[it]=Installa una skin per il railgun di Stormvault, la mod di Quake III Arena
Comment[de]=Einen Railgun-Skin für Stormvault installieren, die Mod für Quake III Arena
Comment[zh_CN]=为 Quake III Arena 模组 Stormvault 安装磁轨炮皮肤
Comment[uk]=Встановлення скіна рейлгана для Stormvault, модифікації Quake III Arena
Comment[ja]=Quake III Arena の MOD「Stormvault」にレールガンのスキンを導入します
Comment[pl]=Instalacja skórki railguna w Stormvault, modyfikacji Quake III Arena
Exec="$exec_path"
Icon=$icon_path
Terminal=false
Categories=Game;
Keywords=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;
Keywords[ru]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;рейлган;скин;скины;текстура;мод;квейк;
Keywords[fr]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;skins;texture;mod;arme;
Keywords[pt_BR]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;skins;textura;mod;arma;
Keywords[es]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;skins;textura;mod;arma;
Keywords[it]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;texture;mod;arma;
Keywords[de]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;Skins;Textur;Mod;Waffe;
Keywords[zh_CN]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;雷神之锤;磁轨炮;皮肤;纹理;模组;
Keywords[uk]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;рейлган;скін;скіни;текстура;мод;квейк;
Keywords[ja]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;クエイク;レールガン;スキン;テクスチャ;MOD;
Keywords[pl]=Quake;Quake III;Quake 3;Q3A;Stormvault;railgun;skin;skórka;skórki;tekstura;mod;
ENTRY
mv "$apps/svrail.desktop.new" "$apps/svrail.desktop"
echo "menu entry: $apps/svrail.desktop"
# The metainfo names no file of the folder (its screenshots are web addresses): a plain copy.
if [ -f "$folder/svrail.metainfo.xml" ]; then
  mkdir -p "$data/metainfo"
  cp "$folder/svrail.metainfo.xml" "$data/metainfo/svrail.metainfo.xml.new"
  mv "$data/metainfo/svrail.metainfo.xml.new" "$data/metainfo/svrail.metainfo.xml"
  echo "software centres' description: $data/metainfo/svrail.metainfo.xml"
else
  echo "add-to-menu: no svrail.metainfo.xml in $folder; the menu entry has no description for software centres" >&2
fi
