#!/usr/bin/env bash
# Tries the Debian package as a player gets it, in a fresh Debian 12 root with no clone (CI runs it
# through tools/fresh-root.sh --no-clone --out DIR 'bash /root/out/check-deb.sh', DIR holding
# svrail_*_amd64.deb, the build's companion-sizes and the scripts check-deb.sh, play-svrail.sh,
# game-reads-package.sh and check-metainfo.sh, as tools/make-packages.sh leaves them):
# - the X server for the test first, then the package with apt-get: the packages it pulls are counted,
#   with and without recommended ones, and must all be run-time packages (no -dev, no compiler);
# - the files where a player's system wants them, the companions at the sizes companion-sizes gives;
# - what software centres read: the menu entry and the AppStream metainfo valid and agreeing
#   (tools/check-metainfo.sh, with desktop-file-utils and appstream installed after the package), and
#   appstreamcli finding the installed component by its id and by the words a player searches for;
# - a player (not root) starts svrail from the PATH with the game in ~/.q3a: the skins folder is made in
#   the player's data home with the samples, the first is applied (tools/play-svrail.sh), and the
#   game's dedicated server reads the package (tools/game-reads-package.sh); started again under
#   LANG=ru_RU.UTF-8 it shows its main window in Russian (screenshot main-ru.xwd), with Qt's own
#   translations installed beside it;
# - apt-get remove svrail takes the metainfo away and leaves the player's skins and the package in the
#   game.
# Screenshots and the counts go to /root/out/deb/.
set -euo pipefail
out=/root/out
report=$out/deb
mkdir -p "$report"
fail() { echo "check-deb: $*" >&2; exit 1; }
deb=$(ls "$out"/svrail_*_amd64.deb | head -1)
[ -f "$deb" ] || fail "no svrail_*_amd64.deb in $out"
[ -s "$out/companion-sizes" ] || fail "no companion-sizes in $out (tools/make-packages.sh writes it from the build)"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null

# The packages apt-get would install besides svrail itself.
pulled() { apt-get install -s "$@" "$deb" | grep '^Inst ' | awk '{print $2}' | grep -vx svrail || true; }
bare=$(pulled --no-install-recommends | wc -l)
bare_recommends=$(pulled | wc -l)

echo "== the X server for the test"
apt-get install -y -q --no-install-recommends xvfb xdotool >/dev/null

echo "== apt-get install $deb"
with_recommends=$(pulled | wc -l)
pulled --no-install-recommends >"$report/pulled.txt"
without=$(wc -l <"$report/pulled.txt")
{ echo "packages pulled beside the X server: $without without recommended ones, $with_recommends with them"
  echo "packages pulled into the bare root: $bare without recommended ones, $bare_recommends with them"; } |
  tee "$report/counts.txt"
if grep -E -- '-dev$|^(gcc|g\+\+|cpp|cmake|make|binutils)' "$report/pulled.txt"; then fail "build packages pulled"; fi
apt-get install -y -q --no-install-recommends "$deb" >/dev/null

echo "== the installed files"
metainfo=/usr/share/metainfo/svrail.metainfo.xml
for f in /usr/bin/svrail /usr/bin/svreg /usr/share/applications/svrail.desktop \
         /usr/share/icons/hicolor/48x48/apps/svrail.png /usr/share/icons/hicolor/256x256/apps/svrail.png \
         "$metainfo" /usr/share/svrail/screenshots/main.png /usr/share/svrail/screenshots/guide.png \
         /usr/share/doc/svrail/copyright /usr/share/doc/svrail/changelog.gz; do
  [ -e "$f" ] || fail "missing $f"
done
[ "$(readlink -f /usr/bin/svrail)" = /usr/lib/svrail/svrail ] || fail "/usr/bin/svrail is not the program folder's"
for companion in SVdata.dat SVSkin1.dll SVSkin2.dll; do
  grep -q "^$companion [0-9]" "$out/companion-sizes" || fail "companion-sizes names no size for $companion"
done
while read -r name size; do
  [ "$(stat -c %s "/usr/lib/svrail/$name")" = "$size" ] || fail "$name is not $size bytes"
  echo "$name: $size bytes"
done <"$out/companion-sizes"
# The 3D view's module, whose libraries (Qt's OpenGL one) come from the package's dependencies.
[ -e /usr/lib/svrail/svrail-view.so ] || fail "missing /usr/lib/svrail/svrail-view.so"
if ldd /usr/lib/svrail/svrail-view.so | grep "not found"; then fail "the 3D view's module lacks libraries"; fi
samples=$(ls /usr/lib/svrail/Skins)
echo "sample skins: $(echo $samples)"

echo "== what software centres read"
apt-get install -y -q --no-install-recommends desktop-file-utils appstream >/dev/null
bash "$out/check-metainfo.sh" /usr/share/applications/svrail.desktop "$metainfo"
# appstreamcli reads the installed metainfo through its cache, which apt's hook refreshes only on
# apt-get update: made anew here, as a software centre would after the install.
appstreamcli refresh-cache --force
appstreamcli get svrail >"$report/appstream-get.txt" || fail "appstreamcli get svrail does not find the tool"
cat "$report/appstream-get.txt"
grep -qx 'Name: SV Rail Vevevoz' "$report/appstream-get.txt" || fail "appstreamcli get svrail gives another name"
for word in Quake railgun skin; do
  appstreamcli search "$word" | grep -x 'Identifier: svrail \[desktop-application\]' >/dev/null ||
    fail "appstreamcli search $word does not find the tool"
done
echo "appstreamcli search finds it by Quake, railgun and skin"

echo "== a player starts svrail from the PATH"
id player >/dev/null 2>&1 || useradd -m -s /bin/bash player
home=/home/player
runuser -u player -- mkdir -p "$home/.q3a/Stormvault"
cp "$out/play-svrail.sh" /tmp/play-svrail.sh
chmod 755 /tmp/play-svrail.sh
mkdir -p /tmp/shots && chown player /tmp/shots
runuser -u player -- env -i HOME=$home USER=player LOGNAME=player PATH=/usr/bin:/bin LANG=C.UTF-8 \
  bash -c 'cd && /tmp/play-svrail.sh svrail ~/.q3a /tmp/shots'
cp /tmp/shots/*.xwd "$report/"
skins=$home/.local/share/svrail/Skins
[ -d "$skins" ] || fail "no skins folder at $skins"
[ "$(ls "$skins")" = "$samples" ] || fail "$skins does not hold the samples"
[ "$(stat -c %U "$skins")" = player ] || fail "$skins is not the player's"
[ "$(ls /usr/lib/svrail/Skins)" = "$samples" ] || fail "/usr/lib/svrail/Skins changed"
echo "skins folder: $skins ($(ls "$skins" | wc -l) samples)"
pk3=$home/.q3a/Stormvault/PakSkin.pk3
cp "$pk3" "$report/"

echo "== the main window in Russian, as a Russian desktop sets it"
# The shipped Russian of the apply button's label, the list's first entry and the close button's label.
runuser -u player -- env -i HOME=$home USER=player LOGNAME=player PATH=/usr/bin:/bin LANG=ru_RU.UTF-8 \
  bash -c 'cd && /tmp/play-svrail.sh --look main-ru svrail /tmp/shots "Применить скин" "Стандартный рейлган" "Закрыть программу"'
cp /tmp/shots/main-ru.xwd "$report/"
[ -s /usr/share/qt6/translations/qtbase_ru.qm ] || fail "Qt's own translations are not installed (qt6-translations-l10n)"

echo "== the game's server reads the package"
bash "$out/game-reads-package.sh" "$pk3" "$report" || fail "the game's server did not read the package"

echo "== apt-get remove svrail"
apt-get remove -y -q svrail >/dev/null
[ ! -e /usr/lib/svrail/svrail ] || fail "the program is still there"
[ ! -e "$metainfo" ] || fail "the metainfo is still there"
[ "$(ls "$skins")" = "$samples" ] || fail "the player's skins went with the package"
[ -s "$pk3" ] || fail "the package in the game went with the tool"
echo "check-deb: all checks passed"
