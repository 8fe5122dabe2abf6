# CPack's last step for the zip: writes it anew from the staged folder, the
# same bytes from every build of one commit (tools/release_zip.py), and its
# checksum beside it. The time is SOURCE_DATE_EPOCH's when it is set, and
# otherwise the last commit's, read when CMake ran.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  set(epoch ${CPACK_TEXTTURN_EPOCH})
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${CPACK_TEXTTURN_PYTHON} ${CPACK_TEXTTURN_SOURCE}/tools/release_zip.py
      ${CPACK_TEMPORARY_DIRECTORY} ${zip} ${epoch}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "release_zip.py could not write ${zip}")
  endif()
endforeach()
