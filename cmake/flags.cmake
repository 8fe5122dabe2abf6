# Toolchain flags, apart from the source lists.
add_library(textturn_flags INTERFACE)
target_compile_options(textturn_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  # Every digit must be the same on every build: no fused multiply-add.
  -ffp-contract=off -fno-fast-math)
