# The distributable zip of the Windows build, named with the version, its
# entries at its top: the .exe, the batch file that the host's
# external-command menu starts (textturn.bat, Shift-JIS), its usage text in
# English and in Japanese, the licence, the change log, the picture of three
# turns (turn.svg) and a trial folder; every text but the trial's and the
# batch file's in UTF-8 with a BOM and CR LF line ends, as Notepad reads
# them; and COMMIT.txt, the commit it was built from. Beside it, its SHA-256
# in the form sha256sum -c reads.
#   cmake --build build-windows --target zip
# The version that names the zip, and that the batch file's first line shows.
set(textturn_package_version ${TEXTTURN_RELEASE})
set(textturn_zip_name textturn-${textturn_package_version}-windows-x64)
# The signing options this build knows, spelt so. Any other name that reads
# as one (misspelt, in lower case, without the project's prefix or with
# another) fails here rather than give an unsigned zip without a word.
set(textturn_sign_options TEXTTURN_SIGN_PKCS12 TEXTTURN_SIGN_PASSWORD_FILE
    TEXTTURN_SIGN_TIMESTAMP_URL)
textturn_knows(${textturn_sign_options} TEXTTURN_OSSLSIGNCODE TEXTTURN_OPENSSL TEXTTURN_PYTHON)
get_cmake_property(textturn_cached CACHE_VARIABLES)
foreach(name IN LISTS textturn_cached)
  string(TOUPPER "${name}" upper)
  if(upper MATCHES "(^|_)SIGN(ING|ED)?(_|$)|PKCS|PASSWORD|TIMESTAMP" AND NOT name IN_LIST
     textturn_sign_options)
    message(FATAL_ERROR "${name} is no option of this build; signing takes TEXTTURN_SIGN_PKCS12, "
                        "TEXTTURN_SIGN_PASSWORD_FILE and TEXTTURN_SIGN_TIMESTAMP_URL, spelt so. "
                        "Remove it with -U${name}.")
  endif()
endforeach()

install(TARGETS textturn RUNTIME DESTINATION .)

string(ASCII 239 187 191 textturn_bom)
function(textturn_text source name)
  # The texts name the zip they come in, as this build names it.
  set(PROJECT_VERSION ${TEXTTURN_RELEASE})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} body)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/package/${name}
       CONTENT "${textturn_bom}${body}" @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/${name} DESTINATION .)
endfunction()
textturn_text(docs/USAGE-windows.txt USAGE.txt)
textturn_text(docs/USAGE-windows-ja.txt USAGE-ja.txt)
textturn_text(LICENSE LICENSE.txt)
textturn_text(CHANGELOG.md CHANGELOG.txt)
include(cmake/batch.cmake)
textturn_batch_file(${CMAKE_CURRENT_BINARY_DIR}/package/textturn.bat ${textturn_package_version})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/textturn.bat DESTINATION .)
# The commit the package was built from, also in the .exe's version
# resource, written at every build (cmake/commit.cmake).
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/COMMIT.txt DESTINATION .)
# The picture of three turns, for any browser.
install(FILES docs/turn.svg DESTINATION .)
# A selection to try the program on, and the file it must come back as, both
# as the host writes them (CR LF, Shift-JIS).
install(FILES samples/trial/selection.txt samples/trial/expected.txt DESTINATION trial)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME textturn)
set(CPACK_PACKAGE_VERSION ${TEXTTURN_RELEASE})
set(CPACK_PACKAGE_FILE_NAME ${textturn_zip_name})
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Stripped after staging, with no time in its header (cmake/release_stage.cmake).
set(CPACK_STRIP_FILES OFF)
set(CPACK_TEXTTURN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/release_stage.cmake)

# Signing, when a certificate is given: a PKCS#12 file and a file that holds
# its password (never the password itself, which no log, command line or
# cache then holds), and optionally a time-stamp server. They have no empty
# default in the cache, so that an empty one is one given so: an unset shell
# variable, which would build unsigned. (An empty one with its old help text
# is the default of an older configure.)
foreach(name IN LISTS textturn_sign_options)
  get_property(help CACHE ${name} PROPERTY HELPSTRING)
  if(DEFINED CACHE{${name}} AND "${${name}}" STREQUAL "")
    if(help MATCHES "^(PKCS#12 file with|File that holds|Time-stamp server)")
      unset(${name} CACHE)
    else()
      message(FATAL_ERROR "${name} is empty (an unset shell variable?): give it a value, or "
                          "leave it out with -U${name}.")
    endif()
  endif()
endforeach()
if(TEXTTURN_SIGN_PKCS12 AND TEXTTURN_SIGN_PASSWORD_FILE)
  find_program(TEXTTURN_OSSLSIGNCODE osslsigncode REQUIRED)
  find_program(TEXTTURN_OPENSSL openssl REQUIRED)
  # A wrong file, password or date fails here, not at cpack.
  function(textturn_signing_failed)
    string(CONCAT why ${ARGV})
    message(FATAL_ERROR "${why}")
  endfunction()
  include(cmake/signing.cmake)
  textturn_check_signer(${TEXTTURN_SIGN_PKCS12} ${TEXTTURN_SIGN_PASSWORD_FILE} ${TEXTTURN_OPENSSL}
                        ${CMAKE_CURRENT_BINARY_DIR}/signer.pem)
  set(CPACK_TEXTTURN_SIGN_PKCS12 ${TEXTTURN_SIGN_PKCS12})
  set(CPACK_TEXTTURN_SIGN_PASSWORD_FILE ${TEXTTURN_SIGN_PASSWORD_FILE})
  set(CPACK_TEXTTURN_SIGN_TIMESTAMP_URL ${TEXTTURN_SIGN_TIMESTAMP_URL})
  set(CPACK_TEXTTURN_OSSLSIGNCODE ${TEXTTURN_OSSLSIGNCODE})
  set(CPACK_TEXTTURN_OPENSSL ${TEXTTURN_OPENSSL})
  if(NOT TEXTTURN_SIGN_TIMESTAMP_URL)
    set(stamp_note " without a time stamp: the signature stops verifying when the certificate expires")
  endif()
  textturn_signer_name(${TEXTTURN_OPENSSL} ${CMAKE_CURRENT_BINARY_DIR}/signer.pem signer)
  # Loud, for the cache keeps these options for every later configure of
  # this folder: an unsigned build takes a folder of its own.
  message(WARNING "textturn.exe in the zip will be SIGNED by ${signer} with ${TEXTTURN_SIGN_PKCS12}"
                  "${stamp_note}. The cache of ${CMAKE_BINARY_DIR} keeps signing; build unsigned "
                  "in another folder.")
elseif(TEXTTURN_SIGN_PKCS12 OR TEXTTURN_SIGN_PASSWORD_FILE)
  message(FATAL_ERROR "signing takes both TEXTTURN_SIGN_PKCS12 and TEXTTURN_SIGN_PASSWORD_FILE")
else()
  message(STATUS "textturn.exe in the zip is unsigned (no TEXTTURN_SIGN_PKCS12)")
endif()

# The same bytes from every clean build of one commit: the zip's times come
# from SOURCE_DATE_EPOCH, else from the last commit, else from the fixed
# date that CONTRIBUTING.md states (a tree without git history).
set(textturn_epoch 1798156800) # 2026-12-25 00:00 UTC
find_package(Git QUIET)
if(GIT_FOUND)
  # A configure follows every commit, so that the name and the time stay the
  # last commit's: HEAD, the branch it names, and HEAD's log, which every
  # commit adds to even where the branch lives in packed-refs, in the files
  # git names for them (a worktree keeps its HEAD apart).
  execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE branch
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(git_names --git-path HEAD --git-path logs/HEAD --git-path packed-refs)
  if(branch)
    list(APPEND git_names --git-path ${branch})
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute ${git_names}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_files
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" git_files "${git_files}")
  foreach(file IN LISTS git_files)
    if(EXISTS ${file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(textturn_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE commit_time
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE no_history)
    if(NOT no_history AND commit_time MATCHES "^[0-9]+$")
      set(textturn_epoch ${commit_time})
    endif()
  endif()
endif()
# The zip's bytes are those of the Python 3 and the zlib of the release
# recipe: Debian's own /usr/bin/python3, whatever comes first on the PATH.
find_program(TEXTTURN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TEXTTURN_PYTHON)
  find_program(TEXTTURN_PYTHON python3 REQUIRED)
  message(WARNING "no /usr/bin/python3: the zip is written by ${TEXTTURN_PYTHON}, whose zlib may "
                  "give other bytes than a release's")
endif()
set(CPACK_TEXTTURN_EPOCH ${textturn_epoch})
set(CPACK_TEXTTURN_PYTHON ${TEXTTURN_PYTHON})
set(CPACK_TEXTTURN_SOURCE ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/release_zip.cmake)
include(CPack)

# cmake --build build-windows --target zip: the zip and its checksum, or, when
# the packaging fails, neither; its last line says whether the zip is signed,
# by whom, and what it was built from.
add_custom_target(zip
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DNAME=${textturn_zip_name}
    -DCPACK=${CMAKE_CPACK_COMMAND} -DSTAGE=${CMAKE_BINARY_DIR}/_CPack_Packages/${CPACK_SYSTEM_NAME}/ZIP
    -P ${PROJECT_SOURCE_DIR}/cmake/package_zip.cmake
  DEPENDS textturn
  USES_TERMINAL)
