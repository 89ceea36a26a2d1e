# Cross toolchain: 32-bit Windows from Debian's Clang 14, with MinGW-w64's headers, libraries and
# linker: the GCC toolchain's settings, other compilers. Clang looks for GCC's C++ library only
# where Debian's MinGW-w64 does not put it (its folder is named 12-posix, not a bare version), so
# the folders are given here; -pthread links the posix threads GCC's runtime libraries need.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET i686-w64-mingw32)

file(GLOB _vistrel_gcc LIST_DIRECTORIES true /usr/lib/gcc/i686-w64-mingw32/*-posix)
list(SORT _vistrel_gcc COMPARE NATURAL ORDER DESCENDING)
list(GET _vistrel_gcc 0 _vistrel_gcc)
if(NOT IS_DIRECTORY "${_vistrel_gcc}/include/c++")
  message(FATAL_ERROR "No MinGW-w64 GCC (posix threads) with its C++ library in /usr/lib/gcc/i686-w64-mingw32")
endif()
set(_vistrel_cxx "${_vistrel_gcc}/include/c++")
set(CMAKE_CXX_FLAGS_INIT
    "-isystem ${_vistrel_cxx} -isystem ${_vistrel_cxx}/i686-w64-mingw32 -isystem ${_vistrel_cxx}/backward")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread -L${_vistrel_gcc}")
