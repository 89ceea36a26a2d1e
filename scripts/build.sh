#!/usr/bin/env bash
# Cross-builds Vistrel for 32-bit Windows into build/. Needs no X server and no Wine.
# Arguments starting with -D or -U go to the configure step (e.g.
# -DCMAKE_BUILD_TYPE=Debug); any other argument names a target to build, e.g.
# vistrel. Without targets everything configured is built: the program, the
# tests and the benchmarks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh --packages

configure=()
targets=()
for a in "$@"; do
  case $a in
    -D* | -U*) configure+=("$a") ;;
    *) targets+=(--target "$a") ;;
  esac
done

# The toolchain can only be chosen when the tree is first configured; given again,
# CMake warns that it went unused.
if [[ ! -f build/CMakeCache.txt ]]; then
  configure=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake "${configure[@]}")
fi

# One build at a time in build/: two scripts started together in one checkout would otherwise
# run make in the same tree at once.
mkdir -p build
exec 9>>build/.build.lock
if ! flock -w 1800 9; then
  echo "build: build/.build.lock stayed held for 30 minutes" >&2
  exit 1
fi

# English from make and the compiler whatever the locale: logs stay greppable.
export LC_MESSAGES=C

cmake -S . -B build "${configure[@]}"
cmake --build build -j"$(nproc)" "${targets[@]}"
