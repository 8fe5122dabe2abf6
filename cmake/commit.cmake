# The commit a Windows build is made from, read at every build: commit.h for
# the version resource of textturn.exe and package/COMMIT.txt for the zip,
# each written only when it changes. A tree whose files differ from the
# commit (a tracked file changed, or a file git does not ignore added) says
# so, for such a build is no build of that commit; a tree git does not know
# as its own names no commit.
#   cmake -DGIT=... -DSOURCE=... -DBINARY=... -DVERSION=... -P cmake/commit.cmake
# (the target textturn_commit, on which textturn.exe depends).
set(commit unknown)
if(GIT)
  execute_process(COMMAND ${GIT} rev-parse HEAD --show-toplevel WORKING_DIRECTORY ${SOURCE}
    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE no_git)
  file(REAL_PATH ${SOURCE} source)
  # A source tree unpacked inside another repository is not that one's commit.
  if(NOT no_git AND head MATCHES "^([0-9a-f]+)\n(.*)$" AND CMAKE_MATCH_2 STREQUAL source)
    set(commit ${CMAKE_MATCH_1})
    # The build folder's own files are no change, where it lies in the tree.
    set(build_files)
    file(RELATIVE_PATH binary ${source} ${BINARY})
    if(NOT binary MATCHES "^\\.\\./" AND NOT binary STREQUAL "")
      set(build_files ":(exclude)${binary}")
    endif()
    # No lock on the index, so that a git command of the user's at the same
    # time is not refused.
    execute_process(COMMAND ${GIT} --no-optional-locks status --porcelain -- . ${build_files}
      WORKING_DIRECTORY ${SOURCE} OUTPUT_VARIABLE changes ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT changes STREQUAL "")
      string(APPEND commit " with uncommitted changes")
    endif()
  endif()
endif()

file(CONFIGURE OUTPUT ${BINARY}/commit.h
     CONTENT "#define TEXTTURN_BUILT_FROM \"Built from commit ${commit}\"\n")
string(ASCII 239 187 191 bom)
file(CONFIGURE OUTPUT ${BINARY}/package/COMMIT.txt
     CONTENT "${bom}textturn ${VERSION}, built from commit ${commit}\n" NEWLINE_STYLE CRLF)
