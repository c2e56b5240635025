#!/usr/bin/env bash
# Builds svrail and runs every test with CTest.
#   ./test.sh [--preset default|debug|asan] [ctest arguments, e.g. -R registry]
# Installs what building and testing need (tools/install-deps.sh build test).
set -euo pipefail
cd "$(dirname "$0")"
preset=default
if [ "${1:-}" = "--preset" ]; then
  preset=${2:?--preset needs a name: default, debug or asan}
  shift 2
fi
tools/install-deps.sh build test
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
