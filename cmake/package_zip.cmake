# The zip of the Windows build, by cpack, such that a packaging that fails
# leaves no zip and no checksum anywhere in the build folder: CPack writes
# its own unsigned zip under _CPack_Packages even when signing failed. The
# last line says whether the zip is signed and by whom, and what it was
# built from, with a warning where that is a tree with uncommitted changes.
#   cmake -DBUILD_DIR=... -DNAME=... -DCPACK=... -DSTAGE=... -P cmake/package_zip.cmake
# (the target `zip` of the Windows build; STAGE is CPack's folder for it).
execute_process(COMMAND ${CPACK} -G ZIP WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE failed)
if(failed)
  file(GLOB_RECURSE left LIST_DIRECTORIES true ${BUILD_DIR}/_CPack_Packages/${NAME}.zip*)
  file(REMOVE_RECURSE ${left} ${BUILD_DIR}/${NAME}.zip ${BUILD_DIR}/${NAME}.zip.sha256)
  message(FATAL_ERROR "packaging failed (see above); no zip is left in ${BUILD_DIR}")
endif()

set(signed "UNSIGNED")
if(EXISTS ${STAGE}/signer.txt)
  file(READ ${STAGE}/signer.txt signer)
  set(signed "SIGNED by ${signer}")
endif()
file(STRINGS ${STAGE}/${NAME}/COMMIT.txt built_from REGEX "built from commit")
string(REGEX REPLACE "^.*, (built from commit .*)$" "\\1" built_from "${built_from}")
set(line "${BUILD_DIR}/${NAME}.zip: ${signed}, ${built_from}")
if(built_from MATCHES "uncommitted")
  set(line "WARNING: ${line}: no release, for no commit holds what it was built from")
endif()
message(NOTICE "${line}")
