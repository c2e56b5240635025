#!/usr/bin/env bash
# Installs the Debian packages a job needs, when any is missing, without recommended packages.
#   tools/install-deps.sh GROUP...
# Each command asks for its own jobs: run.sh for build (and demo when there is no display), test.sh
# for build and test, the fuzz preset for fuzz. Needs root or sudo to install; otherwise it only warns.
set -euo pipefail

declare -A GROUPS_=(
  # Building the program folder and running the tool: the compiler and CMake, every library the build
  # includes by name (Qt, libzip found through pkg-config, OpenSSL's libcrypto for AES entries, libjpeg
  # for the skin check, X11/xcb and fontconfig for the platform layer), Python for the data pack's
  # generator, and the font the layout is sized for. The 3D view's module: Qt's OpenGL classes, and
  # Mesa's software renderer llvmpipe with its GLX and EGL front ends, which draw the view where the
  # desktop has no GPU driver, and under Xvfb (Qt's GUI library pulls them in through libglvnd; named
  # here because the view needs them). Qt's xcb GLX and EGL integrations come with libqt6gui6. Qt's
  # WebP reader (qt6-image-formats-plugins), which no linker sees: the guide adds WebP pictures as skins,
  # and the portable folder carries it. Qt's lrelease (qt6-l10n-tools), which turns the translations
  # (i18n/*.ts) into the .qm files compiled into the programs, and Qt's own translations
  # (qt6-translations-l10n: its buttons and dialogs in the player's language), which the portable folder
  # carries and the Debian package depends on.
  [build]="cmake ninja-build g++ pkg-config python3
           qt6-base-dev libzip-dev libssl-dev libjpeg62-turbo-dev libx11-dev libxcb1-dev libfontconfig-dev
           qt6-image-formats-plugins fonts-liberation qt6-l10n-tools qt6-translations-l10n
           libqt6opengl6-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0"
  # run.sh with no display: an X server and the X tools that drive the tool (screenshots are taken by
  # a small program of the build's own). No window manager: the tool's windows place, shape and move
  # themselves, and openbox would add about 50 packages (imlib2 pulls in Ghostscript).
  [demo]="xvfb xdotool x11-utils x11-xserver-utils"
  # The tests on top: the X server and both window managers they run under (xfwm4 needs a session bus:
  # dbus-daemon's dbus-run-session), Weston with XWayland for the Wayland session, the independent
  # archive readers, the game's server, the JPEG tools, ImageMagick to draw a very large JPEG and to
  # judge the game's TGA, PCX and JPEG pictures, Wine's server for the registry refused while Wine runs,
  # desktop-file-validate for the menu entry and appstreamcli for the software centres' metainfo, and a
  # 32-bit target of the compiler to check the libraries' header in its 32-bit layout; GIMP, whose batch
  # mode (gimp-console, no display needed) judges the paint templates' Photoshop files, and psd-tools as
  # a second reader of their layers' pixels (ImageMagick reads their composite); xclip to read a message
  # box's text as the box copies it (Ctrl+C); the game's own client (ioquake3), which judges which shader
  # definition the engine takes and which images it loads, and with its dedicated server which picture the
  # first-person railgun wears (tests/fixtures/enginejudge.py, which reads the screenshots with NumPy).
  # OpenArena's game data is not installed: the tests fetch its packages with apt-get download into the
  # build tree (tests/fixtures/openarena.h). The translation tools' own (the i18n group below), whose
  # Chinese and Japanese font the windows' test in every language draws with too. The assistive
  # technology's bus and registry (at-spi2-core) and its Python client (python3-pyatspi), which the
  # accessibility test drives the windows through.
  [test]="xvfb openbox xfwm4 dbus-daemon weston xwayland xdotool x11-utils x11-xserver-utils imagemagick
          libarchive-tools p7zip-full ioquake3-server ioquake3 libjpeg-turbo-progs wine wine64 desktop-file-utils
          appstream g++-multilib gimp python3-psd-tools xclip python3-numpy
          qt6-l10n-tools python3-pyqt6 fonts-wqy-microhei at-spi2-core python3-pyatspi"
  # The translations (tools/i18n): Qt's lupdate and lrelease, and what measures the catalog's texts as
  # Qt draws them: PyQt6's font metrics, and the smallest font with both Chinese and Japanese letters
  # (WenQuanYi Micro Hei, 5 MB; Noto CJK is 91 MB). The tests have them too (test).
  [i18n]="qt6-l10n-tools python3-pyqt6 fonts-wqy-microhei"
  # The fuzz preset: clang with its sanitizer runtimes, and libFuzzer.
  [fuzz]="clang libclang-rt-14-dev libfuzzer-14-dev"
  # Packaging (tools/make-packages.sh): dpkg-shlibdeps for the package's dependencies, file for CPack
  # to find the binaries, lintian, desktop-file-validate and appstreamcli (its menu entry and metainfo)
  # to judge it, patchelf for the portable folder's run paths, binutils' objdump for the libraries it
  # carries. The package checks run in fresh roots and install their own judges (desktop-file-utils,
  # appstream) there.
  [package]="dpkg-dev file lintian desktop-file-utils appstream patchelf binutils"
  # CI's builds on the machine itself go through the compiler cache.
  [ci]="ccache"
)

if [ $# -eq 0 ]; then
  echo "usage: tools/install-deps.sh GROUP... (groups: ${!GROUPS_[*]})" >&2
  exit 2
fi
wanted=()
for g in "$@"; do
  [ -n "${GROUPS_[$g]+set}" ] || { echo "install-deps: no group named $g (groups: ${!GROUPS_[*]})" >&2; exit 2; }
  list=(${GROUPS_[$g]})  # the names split at blanks and line ends
  wanted+=("${list[@]}")
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
readarray -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

# As root apt-get runs directly; otherwise through sudo, keeping the environment.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then as_root=(sudo -E); else
    echo "install-deps: missing packages (${missing[*]}) and no root to install them" >&2; exit 0; fi
fi
echo "install-deps ($*): installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
