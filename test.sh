#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps core front test
cmake --preset ci
cmake --build --preset ci -- -j"$(nproc)"
# The front-end smoke tests open a real window on a virtual X server.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset ci -j"$(nproc)" "$@"
