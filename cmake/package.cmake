# The distributable zip of the Windows build: textturn.exe and its usage text,
# the text with CR LF line ends for the host's editors.
#   cd build-windows && cpack -G ZIP
install(TARGETS textturn RUNTIME DESTINATION .)
configure_file(docs/USAGE-windows.txt USAGE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/USAGE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME textturn)
set(CPACK_PACKAGE_FILE_NAME textturn-windows-x64)
set(CPACK_STRIP_FILES ON)
include(CPack)
