#!/usr/bin/env bash
# Builds the program alone with Debian's Clang 14 instead of GCC, into build/clang/, with the same
# warnings as errors: what only GCC accepts fails here. Needs no X server and no Wine; the tests
# run on GCC's build. Arguments (-D...) go to the configure step.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh --packages

# The toolchain can only be chosen when the tree is first configured.
toolchain=()
[[ -f build/clang/CMakeCache.txt ]] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/clang-i686.cmake -DVISTREL_TESTS=OFF)
export LC_MESSAGES=C
cmake -S . -B build/clang "${toolchain[@]}" "$@"
cmake --build build/clang -j"$(nproc)" --target vistrel
