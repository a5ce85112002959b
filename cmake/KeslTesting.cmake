# Test registration helpers. Every test carries two labels: the top-level folder it belongs to
# (host, logging, models, plugins, storage, container, qml, platform) and its kind
# (unit, qml, gui, slow, fuzz, bench). scripts/test runs everything but "bench".
#
#   kesl_add_gtest(NAME <name> FOLDER <folder> SOURCES ... [LIBS ...] [KIND unit|slow] [ENV ...])
#   kesl_add_qttest(NAME <name> FOLDER <folder> SOURCES ... [LIBS ...] [KIND unit|gui|slow] [ENV ...])
#   kesl_label_test(<ctest name> FOLDER <folder> KIND <kind> [ENV ...])
#
# Tests of kind "gui" need a display (scripts/test runs ctest under xvfb-run); every other Qt test
# runs on the offscreen platform.
#
# A test that cannot run here skips (GTEST_SKIP / QSKIP) with a reason that starts with one of
#   "missing tool: "     a program it drives is not installed (scripts/setup installs them all)
#   "missing display: "  it needs a display
#   "needs root: "       it mounts, or acts as another user
# ctest then reports it skipped instead of passed, and scripts/test lists it by reason. Skips that
# are part of a test's design (a scenario run in another process) carry none of these.

function(kesl_label_test test)
  cmake_parse_arguments(A "QT" "FOLDER;KIND" "ENV" ${ARGN})
  if(NOT A_KIND)
    set(A_KIND unit)
  endif()
  set(env ${A_ENV})
  if(NOT A_KIND STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # Qt keeps process-lifetime allocations that LeakSanitizer reports; leaks are checked in the
  # code without Qt.
  if(A_QT)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")
  else()
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0")
  endif()
  list(APPEND env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set_tests_properties(${test} PROPERTIES LABELS "${A_FOLDER};${A_KIND}" ENVIRONMENT "${env}"
                                          SKIP_REGULAR_EXPRESSION "missing tool: ;missing display: ;needs root: ")
  if(A_KIND STREQUAL "bench")
    set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
  endif()
  # Windows of tests on the one shared display overlap, and a screenshot of a covered window reads the
  # other window's pixels: tests that draw on the display take turns (offscreen ones run beside them).
  if(A_KIND STREQUAL "gui")
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK kesl_display)
  endif()
endfunction()

function(kesl_add_gtest)
  cmake_parse_arguments(A "" "NAME;FOLDER;KIND;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests-bin")
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${A_NAME} COMMAND ${A_NAME})
  kesl_label_test(${A_NAME} FOLDER ${A_FOLDER} KIND ${A_KIND} ENV ${A_ENV})
  if(A_TIMEOUT)
    set_tests_properties(${A_NAME} PROPERTIES TIMEOUT ${A_TIMEOUT})
  endif()
endfunction()

function(kesl_add_qttest)
  cmake_parse_arguments(A "" "NAME;FOLDER;KIND;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests-bin"
                                             AUTOMOC ON)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} Qt5::Test)
  add_test(NAME ${A_NAME} COMMAND ${A_NAME})
  kesl_label_test(${A_NAME} QT FOLDER ${A_FOLDER} KIND ${A_KIND} ENV ${A_ENV})
  if(A_TIMEOUT)
    set_tests_properties(${A_NAME} PROPERTIES TIMEOUT ${A_TIMEOUT})
  endif()
endfunction()

# A libFuzzer target, built only with KESL_FUZZ (clang). Its smoke run replays the seed corpus and
# fuzzes for a few seconds; labels <folder>;fuzz.
function(kesl_add_fuzzer)
  cmake_parse_arguments(A "" "NAME;FOLDER;CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT KESL_FUZZ)
    return()
  endif()
  if(NOT A_SECONDS)
    set(A_SECONDS 10)
  endif()
  # KESL_FUZZ_SECONDS caps every run (scripts/test keeps the smoke runs short).
  if(KESL_FUZZ_SECONDS AND A_SECONDS GREATER KESL_FUZZ_SECONDS)
    set(A_SECONDS ${KESL_FUZZ_SECONDS})
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz-bin")
  target_compile_options(${A_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer)
  set(args -max_total_time=${A_SECONDS} -rss_limit_mb=2048)
  if(A_CORPUS)
    set(work "${CMAKE_BINARY_DIR}/fuzz-work/${A_NAME}")
    file(MAKE_DIRECTORY "${work}")
    list(APPEND args "${work}" "${A_CORPUS}")
  endif()
  add_test(NAME ${A_NAME} COMMAND ${A_NAME} ${args})
  kesl_label_test(${A_NAME} FOLDER ${A_FOLDER} KIND fuzz)
endfunction()

# Benchmarks: built always, never run by scripts/test (label bench).
function(kesl_add_bench)
  cmake_parse_arguments(A "" "NAME;FOLDER" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench-bin")
  # bench/BenchPairs.h: interleaved rounds, medians and the ratio of medians shared by every benchmark.
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
  add_test(NAME ${A_NAME} COMMAND ${A_NAME} ${A_ARGS})
  kesl_label_test(${A_NAME} FOLDER ${A_FOLDER} KIND bench)
endfunction()
