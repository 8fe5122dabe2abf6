# CPack's step between staging and zipping: strips the staged textturn.exe
# with no time in its header (SOURCE_DATE_EPOCH=0 makes strip write 0), then
# signs that stripped copy when a certificate is given; a strip after the
# signature would drop it without a word.
set(exe ${CPACK_TEMPORARY_DIRECTORY}/textturn.exe)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
  ${CPACK_TEXTTURN_STRIP} ${exe} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not strip ${exe}")
endif()
if(NOT CPACK_TEXTTURN_SIGN_PKCS12)
  return()
endif()

foreach(file IN ITEMS ${CPACK_TEXTTURN_SIGN_PKCS12} ${CPACK_TEXTTURN_SIGN_PASSWORD_FILE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "signing: no such file: ${file}")
  endif()
endforeach()
# osslsigncode signs with an expired certificate without complaint: its
# dates are checked first. Both tools read the password from its file.
execute_process(
  COMMAND ${CPACK_TEXTTURN_OPENSSL} pkcs12 -in ${CPACK_TEXTTURN_SIGN_PKCS12} -nokeys -clcerts
    -passin file:${CPACK_TEXTTURN_SIGN_PASSWORD_FILE}
  OUTPUT_VARIABLE certificate ERROR_VARIABLE why RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "signing: cannot open ${CPACK_TEXTTURN_SIGN_PKCS12} (a wrong password?): ${why}")
endif()
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/certificate.pem "${certificate}")
execute_process(
  COMMAND ${CPACK_TEXTTURN_OPENSSL} x509 -in ${CPACK_TOPLEVEL_DIRECTORY}/certificate.pem -noout
    -checkend 0
  OUTPUT_QUIET RESULT_VARIABLE expired)
execute_process(
  COMMAND ${CPACK_TEXTTURN_OPENSSL} x509 -in ${CPACK_TOPLEVEL_DIRECTORY}/certificate.pem -noout
    -startdate
  OUTPUT_VARIABLE start OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "^notBefore=" "" start "${start}")
execute_process(COMMAND date -u -d "${start}" +%s OUTPUT_VARIABLE start_s
  OUTPUT_STRIP_TRAILING_WHITESPACE)
string(TIMESTAMP now_s "%s" UTC)
if(expired)
  message(FATAL_ERROR "signing: the certificate in ${CPACK_TEXTTURN_SIGN_PKCS12} has expired")
endif()
if(start_s GREATER now_s)
  message(FATAL_ERROR "signing: the certificate in ${CPACK_TEXTTURN_SIGN_PKCS12} is not yet valid")
endif()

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
  message(FATAL_ERROR "signing: osslsigncode failed: ${out}${why}")
endif()
file(RENAME ${exe}.signed ${exe})
message(STATUS "signed ${exe}")
