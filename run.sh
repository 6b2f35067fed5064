#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it.
# Arguments go to the game: ./run.sh --headless --script FILE, --window 720x1280, ...
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps core front
# Its own build folder: the game alone, without the tests and benchmarks.
cmake --preset release -B build/game -DTREVANTA_TESTS=OFF -DTREVANTA_BENCH=OFF >/dev/null
cmake --build build/game --target trevanta -- -j"$(nproc)" >/dev/null
exec ./build/game/src/trevanta "$@"
