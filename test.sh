#!/usr/bin/env bash
# Builds svrail and runs every test with CTest; extra arguments go to ctest (e.g. -R registry).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
