#!/usr/bin/env bash
# Cross-builds Vistrel for 32-bit Windows into build/.
# Extra arguments go to the configure step, e.g. -DCMAKE_BUILD_TYPE=Debug.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
. scripts/env.sh

# GoogleTest's discovery runs test programs through Wine during the build. A
# server already up with its services keeps each run quick and off make's pipes;
# a private display keeps Wine's desktop off the developer's screen.
vistrel_display_up private

# Japanese UI for Wine, but English from make and the compiler: logs stay greppable.
export LC_MESSAGES=C

cmake -S . -B build \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build -j"$(nproc)"
