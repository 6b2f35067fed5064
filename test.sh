#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the sanitizer build
# and runs every test, then builds and tests the game without the front end
# (the wall between the front end and the game stays real).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps core front test
jobs="${TREVANTA_JOBS:-$(nproc)}"  # TREVANTA_JOBS=N on a shared machine
# The tree stays as clang-format (the root .clang-format) leaves it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
fi
# The headless build compiles the same sources with the same flags as the
# first: a compiler cache in the build folder lets it reuse those objects.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-$PWD/build/.ccache}" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset ci "${launcher[@]}"
cmake --build --preset ci -- -j"$jobs"
# The front-end smoke tests open a real window on a virtual X server.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset ci -j"$jobs" "$@"
cmake --preset ci-headless "${launcher[@]}"
cmake --build --preset ci-headless -- -j"$jobs"
ctest --preset ci-headless -j"$jobs" "$@"
