# Cross build for 64-bit ARM Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu), its programs run under qemu-user (qemu-user):
#   cmake -S . -B build-arm -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux.cmake
# The tests need GoogleTest built for ARM: name it with -DGTest_DIR
# (.ci/arm.sh builds it from Debian's googletest sources and does).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

# The system root of the cross toolchain, which qemu also needs to find the
# ARM C library.
set(TEXTTURN_SYSROOT /usr/${triple})
set(CMAKE_FIND_ROOT_PATH ${TEXTTURN_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs every test binary through the emulator; the end-to-end runner
# puts it in front of the program it starts as well (TEXTTURN_RUNNER).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${TEXTTURN_SYSROOT})
