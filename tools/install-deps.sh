#!/usr/bin/env bash
# Installs the Debian packages svrail builds, tests and runs with, when any is missing.
# Used by test.sh, run.sh and bench/run.sh. Needs root or sudo to install; otherwise it only warns.
set -euo pipefail

# Build: the compiler and CMake, and every library the build includes by name (Qt, libzip, OpenSSL's
# libcrypto for AES entries, libjpeg for the skin check, X11/xcb and fontconfig for the platform layer).
# Tests and run.sh: the X server and window manager, the X tools, the independent archive readers,
# the game's server, the JPEG tools, the font the layout is sized for, Python; dbus-daemon gives
# dbus-run-session, which window managers and the benchmarks' session bus need; xfwm4 is the second
# window manager the X tests run under, Weston with XWayland the Wayland session they try.
# desktop-file-validate checks the menu entry that the install writes.
# The fuzz preset (.ci/run): clang with its sanitizer runtimes, and libFuzzer; .ci/run builds through ccache.
PACKAGES=(cmake ninja-build g++ pkg-config ccache clang libclang-rt-14-dev libfuzzer-14-dev
          qt6-base-dev qt6-base-dev-tools libzip-dev libssl-dev libjpeg62-turbo-dev
          libx11-dev libxcb1-dev libfontconfig-dev
          xvfb openbox xdotool x11-utils x11-xserver-utils imagemagick
          libarchive-tools p7zip-full ioquake3-server libjpeg-turbo-progs fonts-liberation python3 dbus-daemon
          desktop-file-utils xfwm4 weston xwayland)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# As root apt-get runs directly; otherwise through sudo, keeping the environment.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then as_root=(sudo -E); else
    echo "install-deps: missing packages (${missing[*]}) and no root to install them" >&2; exit 0; fi
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q "${missing[@]}"
# g++-multilib only lets a test check the libraries' header in its 32-bit layout; fine without it.
"${as_root[@]}" apt-get install -y -q g++-multilib >/dev/null 2>&1 || true
