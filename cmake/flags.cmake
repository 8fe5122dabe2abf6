# Toolchain flags, apart from the source lists.
add_library(textturn_flags INTERFACE)
target_compile_options(textturn_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  # Every digit must be the same on every build: no fused multiply-add.
  -ffp-contract=off -fno-fast-math)

# The host starts the filter for every command: linking the C++ runtime in
# saves loading and binding libstdc++ at each start, most of a small run.
add_library(textturn_static_runtime INTERFACE)
target_link_options(textturn_static_runtime INTERFACE -static-libstdc++ -static-libgcc)
