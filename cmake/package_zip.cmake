# The zip of the Windows build, by cpack, such that a packaging that fails
# leaves no zip and no checksum anywhere in the build folder: CPack writes
# its own unsigned zip under _CPack_Packages even when signing failed.
#   cmake -DBUILD_DIR=... -DNAME=... -DCPACK=... -P cmake/package_zip.cmake
# (the target `zip` of the Windows build).
execute_process(COMMAND ${CPACK} -G ZIP WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE failed)
if(failed)
  file(GLOB_RECURSE left LIST_DIRECTORIES true ${BUILD_DIR}/_CPack_Packages/${NAME}.zip*)
  file(REMOVE_RECURSE ${left} ${BUILD_DIR}/${NAME}.zip ${BUILD_DIR}/${NAME}.zip.sha256)
  message(FATAL_ERROR "packaging failed (see above); no zip is left in ${BUILD_DIR}")
endif()
