# CTest entries of a GoogleTest executable, so that `ctest -j` spreads its tests over the cores: each whole
# play (a test of a suite named ...PlayTest, up to a minute) is an entry of its own, named
# `<executable>:<suite>.<test>` and labelled "play"; the other tests are shared out over a few entries,
# `<executable>:<n>-of-<count>`. The executable is asked for its tests when ctest starts
# after a build changed it, so a new test needs no CMake change.
# Half as many shares as cores: the three large executables' shares and the plays together fill the cores,
# and a suite's shared set-up (a browser, a store) is made in fewer processes.
include(ProcessorCount)
ProcessorCount(cores)
math(EXPR QUORVENT_TEST_SHARDS "${cores} / 2")
if(QUORVENT_TEST_SHARDS LESS 2)
  set(QUORVENT_TEST_SHARDS 2)
endif()

function(quorvent_test_entries target)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(GENERATE OUTPUT "${base}_entries_include.cmake" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(entries [==[${base}_entries.cmake]==])
if(EXISTS \"\${program}\")
  if(NOT EXISTS \"\${entries}\" OR NOT \"\${entries}\" IS_NEWER_THAN \"\${program}\" OR
     NOT \"\${entries}\" IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/TestEntriesWrite.cmake]==] OR
     NOT \"\${entries}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    set(target [==[${target}]==])
    set(shards ${QUORVENT_TEST_SHARDS})
    set(sanitized [==[${QUORVENT_SANITIZE}]==])
    include([==[${PROJECT_SOURCE_DIR}/cmake/TestEntriesWrite.cmake]==])
  endif()
  include(\"\${entries}\")
else()
  add_test(${target}:not-built ${target}:not-built)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_entries_include.cmake")
endfunction()
