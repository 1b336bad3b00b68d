# The date of the commit being built in git's `--date` format, or of configuring in string(TIMESTAMP)'s format
# (UTC) outside a git checkout: what the build writes stays the same when it is configured again.
function(quorvent_commit_date variable git_format timestamp_format)
  execute_process(COMMAND git log -1 --format=%cd --date=${git_format} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0 OR NOT date)
    string(TIMESTAMP date "${timestamp_format}" UTC)
  endif()
  set(${variable} "${date}" PARENT_SCOPE)
endfunction()
