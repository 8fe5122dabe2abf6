# Toolchain flags, apart from the source lists. GCC and Clang are the
# compilers: platform/compat.h speaks their language.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  message(FATAL_ERROR "textturn builds with GCC or Clang, not ${CMAKE_CXX_COMPILER_ID}")
endif()
add_library(textturn_flags INTERFACE)
target_compile_options(textturn_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  # A format that does not fit its arguments, or is not a literal the
  # compiler can check, does not build.
  -Wformat=2 -Werror=format -Werror=format-nonliteral -Werror=format-security
  # Every digit must be the same on every build: no fused multiply-add.
  -ffp-contract=off -fno-fast-math)
# Builds of one commit give the same bytes in any folder: no build path in
# debug information, __FILE__ or assertions, and no link time in the .exe.
target_compile_options(textturn_flags INTERFACE
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
if(MINGW)
  target_link_options(textturn_flags INTERFACE -Wl,--no-insert-timestamp)
endif()

# The host starts the filter for every command: linking the C++ runtime in
# saves loading and binding libstdc++ at each start, most of a small run.
add_library(textturn_static_runtime INTERFACE)
target_link_options(textturn_static_runtime INTERFACE -static-libstdc++ -static-libgcc)

# A sanitizer report must end the run, never scroll past: no recovery.
if(TEXTTURN_SANITIZE OR TEXTTURN_FUZZ)
  set(textturn_sanitizers -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(TEXTTURN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "TEXTTURN_FUZZ needs clang (CXX=clang++-14)")
    endif()
    # Coverage for the fuzzer in every object; the targets link its main.
    list(APPEND textturn_sanitizers -fsanitize=fuzzer-no-link)
  endif()
  add_compile_options(${textturn_sanitizers})
  add_link_options(${textturn_sanitizers})
endif()
