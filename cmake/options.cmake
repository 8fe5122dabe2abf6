# What configure refuses, after the whole project has declared its options:
# a TEXTTURN_ cache entry that no part of the build declared (misspelt, or
# an option of another build, such as signing in one for Linux), which the
# build would ignore without a word; and a signing option in the
# environment, which the build does not read, so that it would build
# unsigned. Declared names come from textturn_knows (CMakeLists.txt).
get_property(known GLOBAL PROPERTY textturn_known)
list(SORT known)
list(JOIN known ", " known_names)
get_cmake_property(cached CACHE_VARIABLES)
foreach(name IN LISTS cached)
  if(name MATCHES "^TEXTTURN_" AND NOT name IN_LIST known)
    message(FATAL_ERROR "${name} is no option of this build, which takes ${known_names}. "
                        "Remove it with -U${name}.")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E environment OUTPUT_VARIABLE environment)
string(REGEX MATCHALL "(^|\n)[^=\n]+=" names "${environment}")
foreach(name IN LISTS names)
  string(REGEX REPLACE "^\n?(.*)=$" "\\1" name "${name}")
  string(TOUPPER "${name}" upper)
  if(upper MATCHES "^TEXTTURN_" AND upper MATCHES "SIGN|PKCS|P12|PFX|PASS|CERT|TIMESTAMP")
    if(upper MATCHES "^TEXTTURN_SIGN_(PKCS12|PASSWORD_FILE|TIMESTAMP_URL)$")
      set(spelling "-D${upper}=...")
    else()
      set(spelling "-DTEXTTURN_SIGN_PKCS12=..., -DTEXTTURN_SIGN_PASSWORD_FILE=... and "
                   "-DTEXTTURN_SIGN_TIMESTAMP_URL=...")
      string(CONCAT spelling ${spelling})
    endif()
    message(FATAL_ERROR "${name} is set in the environment, where the build does not read it: "
                        "give it to configure as ${spelling} and unset ${name}.")
  endif()
endforeach()
