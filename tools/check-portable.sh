#!/usr/bin/env bash
# Tries the portable folder in a fresh Debian 12 root that holds, of libraries, only those the folder
# leaves to the system (CI runs it through tools/fresh-root.sh --no-clone --out DIR
# 'bash /root/out/check-portable.sh', DIR holding svrail-*-linux-x86_64.tar.gz, the build's
# companion-sizes and the scripts check-portable.sh, play-svrail.sh, game-reads-package.sh and
# check-metainfo.sh, as tools/make-packages.sh leaves them):
# - glibc (the root's own), libX11, libX11-xcb, libxcb, libxkbcommon(-x11), libGL, libEGL, libOpenGL,
#   fontconfig, FreeType, GLib, D-Bus and a font that is not Liberation Sans (DejaVu), with the X
#   server and xdotool for the test; no Qt (dpkg -l);
# - ldd on the program, svreg, both libraries, the 3D view's module, every plugin and every library in
#   the folder: each library found inside the folder or among those left to the system, none missing;
#   the readers of the picture formats the guide adds as skins (JPEG and WebP; PNG and BMP are Qt's
#   own, TGA the program's) among the plugins;
#   the companions at the sizes companion-sizes gives;
# - the player runs add-to-menu.sh: the menu entry and the AppStream metainfo it puts in the player's
#   data home are valid and agree (tools/check-metainfo.sh, with desktop-file-utils and appstream
#   installed after the ldd step, which sees only what a desktop has);
# - a player unpacks it in the home folder and uses it (tools/play-svrail.sh): the skins are the
#   folder's own Skins, the first is applied, and the game's dedicated server reads the package
#   (tools/game-reads-package.sh); started again under LANG=ru_RU.UTF-8 it shows its main window in
#   Russian (screenshot main-ru.xwd), and the folder carries Qt's own translations, named in qt.conf.
# ldd's lists, the screenshots and the package go to /root/out/portable/.
set -euo pipefail
out=/root/out
report=$out/portable
mkdir -p "$report"
fail() { echo "check-portable: $*" >&2; exit 1; }
archive=$(ls "$out"/svrail-*-linux-x86_64.tar.gz | head -1)
[ -f "$archive" ] || fail "no svrail-*-linux-x86_64.tar.gz in $out"
[ -s "$out/companion-sizes" ] || fail "no companion-sizes in $out (tools/make-packages.sh writes it from the build)"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null

echo "== what a desktop has, the X server for the test, and no Qt"
apt-get install -y -q --no-install-recommends libx11-6 libx11-xcb1 libxcb1 libxkbcommon0 libxkbcommon-x11-0 \
  libgl1 libegl1 libopengl0 libfontconfig1 libfreetype6 libglib2.0-0 libdbus-1-3 fonts-dejavu-core \
  xvfb xdotool >/dev/null
if dpkg -l | grep -i qt6; then fail "Qt 6 is installed in this root"; fi
echo "dpkg -l | grep -i qt6: nothing"
if ls /usr/share/fonts/truetype | grep -i liberation; then fail "the system has Liberation fonts"; fi

echo "== unpacked by a player"
id player >/dev/null 2>&1 || useradd -m -s /bin/bash player
home=/home/player
runuser -u player -- tar -C "$home" -xz <"$archive"  # read by root: /root/out is not the player's
folder=$(ls -d "$home"/svrail-*-linux-x86_64)
echo "folder: $folder ($(du -sh "$folder" | cut -f1))"

echo "== ldd: nothing from outside the folder but what it leaves to the system"
# The libraries left to the system, and what they load in turn in this root.
allowed='^(ld-linux-x86-64|libc|libm|libdl|libpthread|librt|libresolv|libX11|libX11-xcb|libxcb|libxkbcommon|libxkbcommon-x11|libGL|libEGL|libOpenGL|libGLX|libGLdispatch|libfontconfig|libfreetype|libglib-2\.0|libgthread-2\.0|libdbus-1|libXau|libXdmcp|libbsd|libmd|libxcb-xkb|libexpat|libpng16|libz|libbrotlidec|libbrotlicommon|libpcre2-8|libsystemd|libcap|libgcrypt|libgpg-error|liblzma|libzstd|liblz4)\.so'
bad=0
: >"$report/ldd.txt"
while IFS= read -r file; do
  { echo "$file:"; ldd "$file"; } >>"$report/ldd.txt"
  while IFS= read -r line; do
    case $line in
      *"not found"*) echo "  $file: $line"; bad=1 ;;
      *" => $folder/"*) ;;
      *" => "/*)
        name=$(echo "$line" | awk '{print $1}')
        echo "$name" | grep -Eq "$allowed" || { echo "  $file: $line"; bad=1; } ;;
    esac
  done < <(ldd "$file")
done < <(ls -d "$folder"/svrail "$folder"/svreg "$folder"/SVSkin1.dll "$folder"/SVSkin2.dll "$folder"/svrail-view.so \
         "$folder"/plugins/*/*.so "$folder"/lib/*)
[ $bad -eq 0 ] || fail "libraries from outside the folder (above)"
for reader in libqjpeg.so libqwebp.so; do
  [ -f "$folder/plugins/imageformats/$reader" ] || fail "the folder carries no plugins/imageformats/$reader"
done
echo "picture readers: $(ls "$folder/plugins/imageformats" | tr '\n' ' ')"
for f in svrail SVSkin1.dll SVSkin2.dll svrail-view.so plugins/platforms/libqxcb.so; do
  echo "$f:"; ldd "$folder/$f" | sed 's/ (0x.*//; s/^/  /'
done >"$report/ldd-main.txt"
cat "$report/ldd-main.txt"
echo "ldd: every library inside the folder or left to the system ($(grep -c . "$report/ldd.txt") lines in ldd.txt)"
for companion in SVdata.dat SVSkin1.dll SVSkin2.dll; do
  grep -q "^$companion [0-9]" "$out/companion-sizes" || fail "companion-sizes names no size for $companion"
done
while read -r name size; do
  [ "$(stat -c %s "$folder/$name")" = "$size" ] || fail "$name is not $size bytes"
  echo "$name: $size bytes"
done <"$out/companion-sizes"

echo "== the player adds the folder to the menu"
apt-get install -y -q --no-install-recommends desktop-file-utils appstream >/dev/null
runuser -u player -- env -i HOME=$home USER=player LOGNAME=player PATH=/usr/bin:/bin LANG=C.UTF-8 \
  "$folder/add-to-menu.sh"
bash "$out/check-metainfo.sh" "$home/.local/share/applications/svrail.desktop" \
  "$home/.local/share/metainfo/svrail.metainfo.xml"

echo "== a player starts it from the folder"
runuser -u player -- mkdir -p "$home/.q3a/Stormvault"
cp "$out/play-svrail.sh" /tmp/play-svrail.sh
chmod 755 /tmp/play-svrail.sh
mkdir -p /tmp/shots && chown player /tmp/shots
runuser -u player -- env -i HOME=$home USER=player LOGNAME=player PATH=/usr/bin:/bin LANG=C.UTF-8 \
  bash -c "cd && /tmp/play-svrail.sh '$folder/svrail' ~/.q3a /tmp/shots"
cp /tmp/shots/*.xwd "$report/"
[ ! -e "$home/.local/share/svrail/Skins" ] || fail "a skins folder was made in the data home"
pk3=$home/.q3a/Stormvault/PakSkin.pk3
cp "$pk3" "$report/"

echo "== the main window in Russian, as a Russian desktop sets it"
# The shipped Russian of the apply button's label, the list's first entry and the close button's label.
runuser -u player -- env -i HOME=$home USER=player LOGNAME=player PATH=/usr/bin:/bin LANG=ru_RU.UTF-8 \
  bash -c "cd && /tmp/play-svrail.sh --look main-ru '$folder/svrail' /tmp/shots 'Применить скин' 'Стандартный рейлган' 'Закрыть программу'"
cp /tmp/shots/main-ru.xwd "$report/"
for language in ru fr pt_BR es it de zh_CN uk ja pl; do
  [ -s "$folder/translations/qtbase_$language.qm" ] || fail "the folder carries no translations/qtbase_$language.qm"
done
grep -qx 'Translations = translations' "$folder/qt.conf" || fail "qt.conf does not name the folder's translations"
echo "Qt's own translations: $(ls "$folder/translations" | tr '\n' ' ')"

echo "== the game's server reads the package"
bash "$out/game-reads-package.sh" "$pk3" "$report" || fail "the game's server did not read the package"
echo "check-portable: all checks passed"
