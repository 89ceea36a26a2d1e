# Fails unless the PE file FILE says it is large-address-aware (IMAGE_FILE_LARGE_ADDRESS_AWARE, 0x20,
# in its file header's Characteristics). A 32-bit program without it has 2 GB of address space, and
# one copy of a desktop of several large monitors needs more.
#   cmake -DFILE=vistrel.exe -P LargeAddressAware.cmake
file(READ "${FILE}" dos OFFSET 60 LIMIT 4 HEX)
# e_lfanew, little-endian: where "PE\0\0" stands; the file header's Characteristics are 22 bytes on.
string(SUBSTRING "${dos}" 6 2 b3)
string(SUBSTRING "${dos}" 4 2 b2)
string(SUBSTRING "${dos}" 2 2 b1)
string(SUBSTRING "${dos}" 0 2 b0)
math(EXPR pe "0x${b3}${b2}${b1}${b0}")
file(READ "${FILE}" head OFFSET ${pe} LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 8 signature)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "${FILE} is no PE file")
endif()
string(SUBSTRING "${head}" 44 2 low)
string(SUBSTRING "${head}" 46 2 high)
math(EXPR characteristics "0x${high}${low}")
math(EXPR aware "${characteristics} & 0x20")
if(NOT aware)
  math(EXPR shown "${characteristics}" OUTPUT_FORMAT HEXADECIMAL)
  message(FATAL_ERROR "${FILE} is not large-address-aware (Characteristics ${shown}): link it with --large-address-aware")
endif()
