# The code-signing certificate's checks, made when CMake configures the
# Windows build and again when CPack signs: the files are there, the password
# opens the PKCS#12 file, and the certificate is valid now. The password file
# may end in LF or CR LF and begin with a byte order mark, as Notepad may
# save it; the password goes to openssl
# through the environment of this process alone, never a command line, a
# log, the build tree or the cache.
# A check that fails calls textturn_signing_failed(WHY...), which the caller
# defines.
#   textturn_check_signer(PKCS12 PASSWORD_FILE OPENSSL CERTIFICATE_OUT)
function(textturn_check_signer pkcs12 password_file openssl certificate_out)
  foreach(file IN ITEMS ${pkcs12} ${password_file})
    if(NOT EXISTS ${file} OR IS_DIRECTORY ${file})
      textturn_signing_failed("signing: no such file: ${file}")
    endif()
  endforeach()
  file(READ ${password_file} password)
  string(REGEX REPLACE "\r?\n.*$" "" password "${password}")
  # Notepad may begin the file with a UTF-8 byte order mark, which
  # osslsigncode takes off as well.
  string(ASCII 239 187 191 bom)
  string(FIND "${password}" "${bom}" at)
  if(at EQUAL 0)
    string(SUBSTRING "${password}" 3 -1 password)
  endif()
  set(ENV{TEXTTURN_SIGN_PASSWORD} "${password}")
  unset(password)
  execute_process(
    COMMAND ${openssl} pkcs12 -in ${pkcs12} -nokeys -clcerts -passin env:TEXTTURN_SIGN_PASSWORD
    OUTPUT_VARIABLE certificate ERROR_VARIABLE why RESULT_VARIABLE failed)
  unset(ENV{TEXTTURN_SIGN_PASSWORD})
  if(failed)
    textturn_signing_failed("signing: the password in ${password_file} does not open ${pkcs12}, "
                        "or that is no PKCS#12 file: ${why}")
  endif()
  file(WRITE ${certificate_out} "${certificate}")
  # osslsigncode signs with an expired certificate without complaint.
  execute_process(COMMAND ${openssl} x509 -in ${certificate_out} -noout -checkend 0
    OUTPUT_QUIET RESULT_VARIABLE expired)
  if(expired)
    textturn_signing_failed("signing: the certificate in ${pkcs12} has expired")
  endif()
  execute_process(COMMAND ${openssl} x509 -in ${certificate_out} -noout -startdate
    OUTPUT_VARIABLE start OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^notBefore=" "" start "${start}")
  execute_process(COMMAND date -u -d "${start}" +%s OUTPUT_VARIABLE start_s
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(TIMESTAMP now_s "%s" UTC)
  if(start_s GREATER now_s)
    textturn_signing_failed("signing: the certificate in ${pkcs12} is not yet valid (from ${start})")
  endif()
endfunction()

# Who signs: the subject of the certificate in CERTIFICATE (PEM) and its
# SHA-256 fingerprint, as tools/confirm_release.sh prints them and takes the
# fingerprint with --signer.
#   textturn_signer_name(OPENSSL CERTIFICATE OUT_VAR)
function(textturn_signer_name openssl certificate out)
  execute_process(COMMAND ${openssl} x509 -in ${certificate} -noout -subject
    OUTPUT_VARIABLE subject OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${openssl} x509 -in ${certificate} -noout -fingerprint -sha256
    OUTPUT_VARIABLE fingerprint OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^subject=" "" subject "${subject}")
  string(REGEX REPLACE "^.*=" "" fingerprint "${fingerprint}")
  set(${out} "${subject} (SHA-256 ${fingerprint})" PARENT_SCOPE)
endfunction()
