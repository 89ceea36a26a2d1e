#!/usr/bin/env bash
# Builds the program alone with Debian's Clang 14 instead of GCC, into build/clang/, with the same
# warnings as errors: what only GCC accepts fails here. Needs no X server and no Wine; the tests
# run on GCC's build. Arguments starting with -D or -U go to the configure step.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh --packages

configure=()
for a in "$@"; do
  case $a in
    -D* | -U*) configure+=("$a") ;;
    *) echo "build-clang: unknown argument $a" >&2; exit 2 ;;
  esac
done
# The toolchain can only be chosen when the tree is first configured.
if [[ ! -f build/clang/CMakeCache.txt ]]; then
  configure=(-DCMAKE_TOOLCHAIN_FILE=cmake/clang-i686.cmake -DVISTREL_TESTS=OFF "${configure[@]}")
fi

export LC_MESSAGES=C
cmake -S . -B build/clang "${configure[@]}"
cmake --build build/clang -j"$(nproc)" --target vistrel
