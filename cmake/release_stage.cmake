# CPack's step between staging and zipping: removes the zip and checksum of
# an earlier packaging, so that a packaging that fails leaves none; strips
# the staged textturn.exe with no time in its header (SOURCE_DATE_EPOCH=0
# makes strip write 0), then signs that stripped copy when a certificate is
# given; a strip after the signature would drop it without a word. Who
# signed goes to signer.txt beside the staged folder, for the zip target's
# last line.
set(signer_record ${CPACK_TOPLEVEL_DIRECTORY}/signer.txt)
file(REMOVE_RECURSE ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip
     ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip.sha256
     ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip
     ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip.sha256 ${signer_record})
set(exe ${CPACK_TEMPORARY_DIRECTORY}/textturn.exe)
# A failure here leaves no zip anywhere in the build folder, whichever
# target (zip, or CPack's own package) started the packaging. CPack goes on
# to compress the staged files after a script that failed, so the place of
# its zip is taken by a folder first: it can write no zip there.
macro(fail why)
  file(GLOB_RECURSE left ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/*.zip
       ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/*.zip.sha256)
  if(left)
    file(REMOVE ${left})
  endif()
  file(MAKE_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
  message(FATAL_ERROR "${why}; no zip is left in ${CPACK_PACKAGE_DIRECTORY}")
endmacro()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
  ${CPACK_TEXTTURN_STRIP} ${exe} RESULT_VARIABLE failed)
if(failed)
  fail("could not strip ${exe}")
endif()
if(NOT CPACK_TEXTTURN_SIGN_PKCS12)
  return()
endif()

# The checks of configure once more, for time has passed since.
function(textturn_signing_failed)
  string(CONCAT why ${ARGV})
  fail("${why}")
endfunction()
include(${CPACK_TEXTTURN_SOURCE}/cmake/signing.cmake)
textturn_check_signer(${CPACK_TEXTTURN_SIGN_PKCS12} ${CPACK_TEXTTURN_SIGN_PASSWORD_FILE}
                      ${CPACK_TEXTTURN_OPENSSL} ${CPACK_TOPLEVEL_DIRECTORY}/certificate.pem)

set(stamp)
if(CPACK_TEXTTURN_SIGN_TIMESTAMP_URL)
  set(stamp -ts ${CPACK_TEXTTURN_SIGN_TIMESTAMP_URL})
endif()
execute_process(
  COMMAND ${CPACK_TEXTTURN_OSSLSIGNCODE} sign -pkcs12 ${CPACK_TEXTTURN_SIGN_PKCS12}
    -readpass ${CPACK_TEXTTURN_SIGN_PASSWORD_FILE} -h sha256 -n textturn ${stamp}
    -in ${exe} -out ${exe}.signed
  OUTPUT_VARIABLE out ERROR_VARIABLE why RESULT_VARIABLE failed)
if(failed)
  fail("signing: osslsigncode failed: ${out}${why}")
endif()
file(RENAME ${exe}.signed ${exe})
textturn_signer_name(${CPACK_TEXTTURN_OPENSSL} ${CPACK_TOPLEVEL_DIRECTORY}/certificate.pem signer)
file(WRITE ${signer_record} "${signer}")
message(STATUS "signed ${exe} by ${signer}")
