#!/usr/bin/env bash
# Saved pictures read back by ImageMagick, a reader that is not ours: the tests that save the whole
# picture and a selection leave each file beside the pixels it must hold (as PPM), and every file
# must be a BMP of that size with not one pixel different. A spoiled copy must be caught, so that
# the comparison is known to see a wrong pixel.
set -euo pipefail
tests=$1
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/outline.sh"
e2e_output_folder "${2:-$(mktemp -d)}"

VISTREL_READBACK_DIR="Z:${out//\//\\}" wine "$tests" --gtest_filter='SaveImage.*PixelForPixel*' </dev/null

fail=0 n=0
for bmp in "$out"/*.bmp; do
  [[ -e $bmp ]] || break
  ppm=${bmp%.bmp}.ppm
  got=$(identify -format '%m %w %h' "$bmp" 2>&1) || true
  want=$(identify -format '%w %h' "$ppm")
  if [[ $got != "BMP $want" && $got != "BMP3 $want" ]]; then
    echo "FAIL: $(basename "$bmp") reads as '$got', expected a BMP of $want"
    fail=1
  fi
  ae=$(compare -metric AE "$bmp" "$ppm" null: 2>&1) || true
  echo "$(basename "$bmp"): $got, $ae pixels differ"
  [[ $ae == 0 ]] || { echo "FAIL: $(basename "$bmp") is not the picture"; fail=1; }
  n=$((n + 1))
done
(( n >= 2 )) || { echo "FAIL: expected the whole picture and a selection, found $n files"; fail=1; }

if (( n > 0 )); then
  first=$(ls "$out"/*.bmp | head -n1)
  spoiled="$out/spoiled.bmp.x"
  cp "$first" "$spoiled"
  # One byte of the first row of pixels (the file's pixel data starts at byte 54).
  printf '\x5a' | dd of="$spoiled" bs=1 seek=60 conv=notrunc status=none
  if [[ $(cmp -l "$first" "$spoiled" | wc -l) -ne 1 ]]; then
    printf '\xa5' | dd of="$spoiled" bs=1 seek=60 conv=notrunc status=none
  fi
  ae=$(compare -metric AE "bmp:$spoiled" "${first%.bmp}.ppm" null: 2>&1) || true
  [[ $ae == 1 ]] || { echo "FAIL: a spoiled pixel went unseen ($ae)"; fail=1; }
fi
exit $fail
