# The distributable zip of the Windows build, named with the version: the
# .exe, its usage text in English and in Japanese, the licence, the change
# log and the picture of three turns (turn.svg), every text in UTF-8 with a BOM and CR LF line ends, as Notepad reads
# them. Beside it, its SHA-256 in the form sha256sum -c reads.
#   cd build-windows && cpack -G ZIP
install(TARGETS textturn RUNTIME DESTINATION .)

string(ASCII 239 187 191 textturn_bom)
function(textturn_text source name)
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
# The picture of three turns, for any browser.
install(FILES docs/turn.svg DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME textturn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME textturn-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
include(CPack)
