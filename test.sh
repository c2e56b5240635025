#!/usr/bin/env bash
# Builds svrail and runs every test with CTest. Installs missing Debian packages when it can.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libzip-dev libssl-dev
          xvfb openbox xdotool x11-utils x11-xserver-utils imagemagick libarchive-tools p7zip-full
          libjpeg-turbo-progs fonts-liberation ioquake3-server attr python3)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "test.sh: missing packages (${missing[*]}) and no root to install them" >&2; return 0; fi
  fi
  echo "test.sh: installing ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" \
    || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  # g++-multilib only lets a test check the header's 32-bit layout; not having it is fine.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q g++-multilib >/dev/null 2>&1 || true
}

install_missing
cmake --preset default
cmake --build --preset default -j "$(nproc)"
cd build
status=0
ctest --output-on-failure -j "$(nproc)" "$@" || status=$?
exit $status
