#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps core front test
cmake --preset ci
cmake --build --preset ci -- -j"$(nproc)"
ctest --preset ci -j"$(nproc)" "$@"
