# Run by ctest (through the include file TestEntries.cmake makes): lists the tests of `program` and writes
# `entries`, the CTest entries of `target`: each whole play (a test of a suite named ...PlayTest) an entry of
# its own, each suite of tests in the real browser (named Browser...Test, ...BrowserTest or PageWindowTest) an
# entry of its own, the other tests shared out over at most `shards` entries (GoogleTest's sharding: test i of
# the list runs in entry i modulo the count, so the slow tests of a suite land in different entries).
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

execute_process(COMMAND "${program}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result
  ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${program} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# A whole play takes about a minute, a share of the other tests less; the sanitized build takes about three
# times as long.
if(sanitized)
  set(play_timeout 1800)
  set(timeout 900)
else()
  set(play_timeout 600)
  set(timeout 300)
endif()
set(environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

set(script "")
# Adds the entry `name`, whose program runs with `arguments`, with further properties (CTest's syntax). Its output
# names each test as it starts, so that an entry ended at its time limit tells which test ran on.
function(add_entry name arguments properties)
  string(APPEND script "add_test([==[${target}:${name}]==] [==[${program}]==] ${arguments})\n"
    "set_tests_properties([==[${target}:${name}]==] PROPERTIES ${properties})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(others 0)
set(browser_suites "")
foreach(line IN LISTS lines)
  # "Suite." (a typed suite adds "  # TypeParam = ..."), then its tests indented ("  Test", a parameterised
  # one adds "  # GetParam() = ...").
  string(REGEX REPLACE " +#.*" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  (.+)$")
    set(test "${suite}.${CMAKE_MATCH_1}")
    if(suite MATCHES "PlayTest$")
      # A play runs the game beside a browser and a store, two cores' work; a play that skips shows as
      # skipped.
      add_entry("${test}" "[==[--gtest_filter=${test}]==]" "ENVIRONMENT \"${environment}\" TIMEOUT ${play_timeout} \
LABELS play PROCESSORS 2 SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
    elseif(suite MATCHES "^Browser|BrowserTest$|^PageWindowTest$")
      if(NOT suite IN_LIST browser_suites)
        list(APPEND browser_suites "${suite}")
        set(tests_of_${suite} 0)
      endif()
      math(EXPR tests_of_${suite} "${tests_of_${suite}} + 1")
    else()
      math(EXPR others "${others} + 1")
    endif()
  endif()
endforeach()

# A suite in the real browser starts one browser for its tests; the browser, its pages and the test that serves
# them keep about two cores busy, so that ctest runs no more of them at once than the machine has cores for. Its
# time limit grows with its tests, as each waits for pages that a busy machine slows down.
set(apart "*PlayTest.*")
foreach(suite IN LISTS browser_suites)
  math(EXPR suite_timeout "${timeout} * (${tests_of_${suite}} + 1) / 2")
  math(EXPR longest "${timeout} * 3")
  if(suite_timeout LESS timeout)
    set(suite_timeout ${timeout})
  elseif(suite_timeout GREATER longest)
    set(suite_timeout ${longest})
  endif()
  # The busy machine's suite makes a processor busy on purpose and reads the waits it causes: beside other
  # suites their browsers' waits are mixed in, and its spinners slow their pages.
  set(alone "")
  if(suite STREQUAL "BrowserBusyMachineTest")
    set(alone " RUN_SERIAL TRUE")
  endif()
  add_entry("${suite}" "[==[--gtest_filter=${suite}.*]==]" "ENVIRONMENT \"${environment}\" TIMEOUT ${suite_timeout} \
LABELS browser PROCESSORS 2${alone}")
  string(APPEND apart ":${suite}.*")
endforeach()

# A share of a dozen tests or more: a process of its own costs more than most tests.
math(EXPR most "(${others} + 11) / 12")
if(most LESS shards)
  set(shards ${most})
endif()
set(index 0)
while(index LESS shards)
  math(EXPR index "${index} + 1")
  math(EXPR shard "${index} - 1")
  add_entry("${index}-of-${shards}" "[==[--gtest_filter=-${apart}]==]" "ENVIRONMENT \"${environment};\
GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}\" TIMEOUT ${timeout}")
endwhile()
file(WRITE "${entries}" "${script}")
cmake_policy(POP)
