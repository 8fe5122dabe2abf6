# textturn.bat, the file the host's external-command menu starts, made from
# cmake/textturn.bat.in with VERSION in its first line. configure_file keeps
# each line's bytes, Shift-JIS as the host reads them, and ends it with
# CR LF; tests/batch_test.py reads the result as the host does.
#   textturn_batch_file(OUTPUT VERSION)
function(textturn_batch_file output VERSION)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/textturn.bat.in ${output} @ONLY NEWLINE_STYLE CRLF)
endfunction()
