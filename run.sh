#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it.
# Arguments go to the game: ./run.sh --headless --script FILE, --window 720x1280, ...
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps core front
cmake --preset release -DTREVANTA_TESTS=OFF -DTREVANTA_BENCH=OFF >/dev/null
cmake --build --preset release --target trevanta -- -j"$(nproc)" >/dev/null
exec ./build/release/src/trevanta "$@"
