#!/bin/bash
# CI: the program, its unit tests and its end-to-end runner built for 64-bit
# ARM and run under qemu-user, with the same case files as on x86-64.
# Installs the cross compiler and qemu where they are missing, and builds
# GoogleTest for ARM from Debian's sources once (about 20 seconds).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

need=()
command -v aarch64-linux-gnu-g++ >/dev/null || need+=(g++-aarch64-linux-gnu)
command -v qemu-aarch64 >/dev/null || need+=(qemu-user)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
fi

gtest=$top/build-arm-gtest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/aarch64-linux.cmake" \
    -DCMAKE_INSTALL_PREFIX="$gtest/install" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$gtest/build"
  cmake --install "$gtest/build" >/dev/null
fi

cmake -S . -B build-arm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux.cmake \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DTEXTTURN_BENCH=OFF >/dev/null
cmake --build build-arm
ctest --test-dir build-arm --output-on-failure -j"$(nproc)"

# The same numbers as the x86-64 build.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target same_bits
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$top/build/tools/same_bits" 1000000 >x86-64)
(cd "$work" && qemu-aarch64 -L /usr/aarch64-linux-gnu "$top/build-arm/tools/same_bits" 1000000 >arm64)
diff "$work/x86-64" "$work/arm64"
echo "arm: the same bits as the x86-64 build"
