#!/usr/bin/env bash
# Builds svrail and runs every test with CTest.
#   ./test.sh [--preset default|debug|asan] [ctest arguments, e.g. -R registry]
set -euo pipefail
cd "$(dirname "$0")"
preset=default
if [ "${1:-}" = "--preset" ]; then
  preset=${2:?--preset needs a name: default, debug or asan}
  shift 2
fi
tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
