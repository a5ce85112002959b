# Test registration helpers. Every test carries two labels: the top-level folder it belongs to
# (host, logging, models, plugins, storage, container, qml, platform) and its kind
# (unit, qml, gui, slow, fuzz, bench). scripts/test runs everything but "bench".
#
#   kesl_add_gtest(NAME <name> FOLDER <folder> SOURCES ... [LIBS ...] [KIND unit|slow] [ENV ...])
#   kesl_add_qttest(NAME <name> FOLDER <folder> SOURCES ... [LIBS ...] [KIND unit|gui|slow] [ENV ...])
#   kesl_label_test(<ctest name> FOLDER <folder> KIND <kind> [OWN_DISPLAY] [ENV ...])
#
# Tests of kind "gui" need a display; every other Qt test runs on the offscreen platform. The gui
# tests of kesl_add_qttest each start an X server of their own (cmake/own-display.sh, 1920 x 1080 x
# 24 with Mesa), so they run side by side; a gui test registered by hand runs on the display of the
# run (scripts/test runs ctest under xvfb-run) and takes turns with the others there, unless it
# says OWN_DISPLAY.
#
# A test that cannot run here skips (GTEST_SKIP / QSKIP) with a reason that starts with one of
#   "missing tool: "     a program it drives is not installed (scripts/setup installs them all)
#   "missing display: "  it needs a display
#   "needs root: "       it mounts, or acts as another user
# ctest then reports it skipped instead of passed, and scripts/test lists it by reason. Skips that
# are part of a test's design (a scenario run in another process) carry none of these.

include(${CMAKE_CURRENT_LIST_DIR}/KeslTestCosts.cmake)

function(kesl_label_test test)
  cmake_parse_arguments(A "QT;OWN_DISPLAY" "FOLDER;KIND" "ENV" ${ARGN})
  if(NOT A_KIND)
    set(A_KIND unit)
  endif()
  set(env ${A_ENV})
  if(NOT A_KIND STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # Qt keeps process-lifetime allocations that LeakSanitizer reports; leaks are checked in the
  # code without Qt (and in every fuzz target, see kesl_add_fuzzer).
  # A Qt program churns through small allocations, and the default quarantine (256 MB of freed memory
  # kept poisoned) leaves it touching fresh pages all the time: 32 MB still catches a use shortly
  # after a free, and halves the time of a QML suite under the sanitizers (a third of the memory).
  # The programs a test starts (servers, the client) inherit it.
  # Freed memory that leaves the quarantine stays with the process instead of going back to the system
  # every few seconds, to be faulted in again at the next allocations (a sixth of a QML suite's time);
  # it changes nothing of what is checked.
  if(env MATCHES "(^|;)ASAN_OPTIONS=")
    # the caller's own
  elseif(A_QT)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1")
  else()
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_release_to_os_interval_ms=-1")
  endif()
  list(APPEND env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set_tests_properties(${test} PROPERTIES LABELS "${A_FOLDER};${A_KIND}" ENVIRONMENT "${env}"
                                          SKIP_REGULAR_EXPRESSION "missing tool: ;missing display: ;needs root: ")
  if(A_KIND STREQUAL "bench")
    set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
  endif()
  # Slow tests first (cmake/KeslTestCosts.cmake); a slow test not measured yet counts as a minute.
  list(FIND KESL_TEST_COSTS "${test}" at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET KESL_TEST_COSTS ${at} cost)
    set_tests_properties(${test} PROPERTIES COST ${cost})
  elseif(A_KIND STREQUAL "slow")
    set_tests_properties(${test} PROPERTIES COST 60)
  endif()
  # Windows of tests on the one shared display overlap, and a screenshot of a covered window reads the
  # other window's pixels: tests that draw on the display take turns (offscreen ones run beside them).
  if(A_KIND STREQUAL "gui" AND NOT A_OWN_DISPLAY)
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK kesl_display)
  endif()
endfunction()

# kesl_add_own_display_test(<ctest name> "<Xvfb screen arguments>" <command...>): a test that runs on
# an X server of its own; label it with kesl_label_test(... OWN_DISPLAY).
# KESL_TEST_WRAPPER, when a folder sets it, is a command that the tests added there (and below) run
# through: qml/tests sets its output check (product QML warnings fail the run).
function(kesl_add_own_display_test name screen)
  add_test(NAME ${name} COMMAND sh "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/own-display.sh" "${screen}" ${KESL_TEST_WRAPPER}
           ${ARGN})
endfunction()

# SHARDS <suffix> <gtest filter> ...: a long program runs as several ctest entries, <name>_<suffix>
# each with its filter, so that ctest spreads them over the cores instead of one entry holding up the
# end of a pass. The filters together must name every test of the program.
function(kesl_add_gtest)
  cmake_parse_arguments(A "" "NAME;FOLDER;KIND;TIMEOUT" "SOURCES;LIBS;ENV;SHARDS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests-bin")
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  set(tests)
  if(A_SHARDS)
    while(A_SHARDS)
      list(POP_FRONT A_SHARDS suffix filter)
      add_test(NAME ${A_NAME}_${suffix} COMMAND ${A_NAME} --gtest_filter=${filter})
      list(APPEND tests ${A_NAME}_${suffix})
    endwhile()
  else()
    add_test(NAME ${A_NAME} COMMAND ${A_NAME})
    set(tests ${A_NAME})
  endif()
  foreach(t IN LISTS tests)
    kesl_label_test(${t} FOLDER ${A_FOLDER} KIND ${A_KIND} ENV ${A_ENV})
    if(A_TIMEOUT)
      set_tests_properties(${t} PROPERTIES TIMEOUT ${A_TIMEOUT})
    endif()
  endforeach()
endfunction()

function(kesl_add_qttest)
  cmake_parse_arguments(A "" "NAME;FOLDER;KIND;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests-bin"
                                             AUTOMOC ON)
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} Qt5::Test)
  if(A_KIND STREQUAL "gui")
    kesl_add_own_display_test(${A_NAME} "-screen 0 1920x1080x24" $<TARGET_FILE:${A_NAME}>)
    kesl_label_test(${A_NAME} QT OWN_DISPLAY FOLDER ${A_FOLDER} KIND ${A_KIND} ENV ${A_ENV})
  else()
    add_test(NAME ${A_NAME} COMMAND ${KESL_TEST_WRAPPER} $<TARGET_FILE:${A_NAME}>)
    kesl_label_test(${A_NAME} QT FOLDER ${A_FOLDER} KIND ${A_KIND} ENV ${A_ENV})
  endif()
  if(A_TIMEOUT)
    set_tests_properties(${A_NAME} PROPERTIES TIMEOUT ${A_TIMEOUT})
  endif()
endfunction()

# A libFuzzer target, built only with KESL_FUZZ (clang). Its smoke run replays the seed corpus and
# then fuzzes for a few seconds with the fixed seed KESL_FUZZ_SEED, so that a run that passed passes
# again with the same tree (a loaded machine only tries fewer of the same inputs). Inputs it finds go
# to an emptied work folder, fuzz-work/<name>, and a failing input to fuzz-artifacts/<name>-*.
# Longer runs by hand, with a new random seed each time (what they find joins the seed corpus):
#   build-asan/fuzz-bin/<name> -max_total_time=600 <empty work folder> <corpus folder>
# with the environment that `ctest -N -V -R <name>` shows; -DKESL_FUZZ_SEED=0 makes the smoke runs
# random too.
# Labels <folder>;fuzz.
#
# UNDER_TEST <lib>...: the libraries whose code the target exercises. libFuzzer steers by the edges it
# sees covered, and only code compiled with -fsanitize=fuzzer-no-link has any: the target links an
# instrumented copy of each (<lib>_fuzzcov, see _kesl_fuzz_copy) instead of the library, so that the
# rest of the sanitizer build and its tests keep the plain library. Sources given with SOURCES are
# instrumented as the target's own.
set(KESL_FUZZ_SEED 1 CACHE STRING "Seed of the fuzz smoke runs (0: a new random seed each run)")
set(KESL_LSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/lsan-qt.supp")

function(kesl_add_fuzzer)
  cmake_parse_arguments(A "" "NAME;FOLDER;CORPUS;SECONDS" "SOURCES;LIBS;UNDER_TEST" ${ARGN})
  if(NOT KESL_FUZZ OR NOT BUILD_TESTING)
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
  foreach(lib IN LISTS A_UNDER_TEST)
    _kesl_fuzz_copy(${lib} "${A_UNDER_TEST}" ${A_FOLDER})
  endforeach()
  # Each copy once: one that another copy of the list links already (whole, say) is not linked again.
  foreach(lib IN LISTS A_UNDER_TEST)
    set(through FALSE)
    foreach(other IN LISTS A_UNDER_TEST)
      get_target_property(links ${other}_fuzzcov LINK_LIBRARIES)
      if(NOT other STREQUAL lib AND links MATCHES "(^|[;,:])${lib}_fuzzcov(>|;|$)")
        set(through TRUE)
      endif()
    endforeach()
    if(NOT through)
      target_link_libraries(${A_NAME} PRIVATE ${lib}_fuzzcov)
    endif()
  endforeach()
  set(work "${CMAKE_BINARY_DIR}/fuzz-work/${A_NAME}")
  set(artifacts "${CMAKE_BINARY_DIR}/fuzz-artifacts")
  file(MAKE_DIRECTORY "${artifacts}")
  set(args -seed=${KESL_FUZZ_SEED} -max_total_time=${A_SECONDS} -rss_limit_mb=2048
           -artifact_prefix=${artifacts}/${A_NAME}-)
  # The work folder comes first: libFuzzer writes what it finds into the first folder, never into
  # the corpus of the source tree.
  set(folders "${work}")
  if(A_CORPUS)
    list(APPEND folders "${A_CORPUS}")
  endif()
  # Leaks are checked in every fuzz target, Qt's included. The suppressions name Qt's own known leaks
  # only. Qt is built without frame pointers: in a target that links it, allocation stacks are
  # unwound in full so that a Qt frame below our code can be named at all, and deep enough that a
  # leak made inside a deeply nested parse still shows the parser's entry point (30 frames, the
  # default, stop inside the recursion).
  set(asan "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0")
  kesl_links_qt(with_qt ${A_LIBS} ${A_UNDER_TEST})
  if(with_qt)
    string(APPEND asan ":fast_unwind_on_malloc=0:malloc_context_size=250")
  endif()
  add_test(NAME ${A_NAME}
           COMMAND sh "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fuzz-smoke.sh" "${work}" $<TARGET_FILE:${A_NAME}>
                   ${args} ${folders})
  kesl_label_test(${A_NAME} FOLDER ${A_FOLDER} KIND fuzz
                  ENV "${asan}" "LSAN_OPTIONS=suppressions=${KESL_LSAN_SUPPRESSIONS}:print_suppressions=0")
  set_tests_properties(${A_NAME} PROPERTIES COST ${A_SECONDS})
endfunction()

# The instrumented copy of a library under test (UNDER_TEST of kesl_add_fuzzer), <lib>_fuzzcov: the
# library's sources with its compile and link settings as they stand when the first fuzz target that
# names it is added (after the library is complete), built with -fsanitize=fuzzer-no-link. A copy is a
# static library whatever the original is. In its links, a library under test of the same fuzz target,
# or one that has a copy already, is replaced by its copy, so that a target never holds both.
function(_kesl_fuzz_copy lib under folder)
  if(TARGET ${lib}_fuzzcov)
    return()
  endif()
  if(NOT TARGET ${lib})
    message(FATAL_ERROR "fuzz code under test: no library ${lib}")
  endif()
  get_target_property(srcs ${lib} SOURCES)
  get_target_property(dir ${lib} SOURCE_DIR)
  set(sources)
  foreach(s IN LISTS srcs)
    if(NOT s MATCHES "^\\$<")
      get_filename_component(s "${s}" ABSOLUTE BASE_DIR "${dir}")
    endif()
    list(APPEND sources "${s}")
  endforeach()
  add_library(${lib}_fuzzcov STATIC EXCLUDE_FROM_ALL ${sources})
  foreach(prop INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES AUTOMOC AUTOUIC AUTORCC
               INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS
               INTERFACE_COMPILE_OPTIONS CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
    get_target_property(value ${lib} ${prop})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_property(TARGET ${lib}_fuzzcov PROPERTY ${prop} "${value}")
    endif()
  endforeach()
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${lib} ${prop})
    if(NOT value)
      set(value)
    endif()
    set(links_${prop})
    foreach(l IN LISTS value)
      # A name, or the name in $<LINK_ONLY:...> or $<LINK_LIBRARY:<feature>,...>.
      set(name "${l}")
      if(l MATCHES "^\\$<[A-Z_]+:([A-Z_]+,)?([^$<>,]+)>$")
        set(name "${CMAKE_MATCH_2}")
      endif()
      if(name IN_LIST under OR TARGET ${name}_fuzzcov)
        string(REPLACE "${name}" "${name}_fuzzcov" l "${l}")
      endif()
      list(APPEND links_${prop} "${l}")
    endforeach()
  endforeach()
  # A shared original keeps its private links to itself: the static copy hands them all on.
  set_property(TARGET ${lib}_fuzzcov PROPERTY LINK_LIBRARIES "${links_LINK_LIBRARIES}")
  set_property(TARGET ${lib}_fuzzcov PROPERTY INTERFACE_LINK_LIBRARIES
               "${links_INTERFACE_LINK_LIBRARIES};${links_LINK_LIBRARIES}")
  target_compile_options(${lib}_fuzzcov PRIVATE -fsanitize=fuzzer-no-link)
  # Every object of the copy that holds code carries the fuzzer's edge counters.
  add_test(NAME ${lib}_fuzzcov_instrumented
           COMMAND sh "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fuzz-instrumented.sh" $<TARGET_FILE:${lib}_fuzzcov>)
  kesl_label_test(${lib}_fuzzcov_instrumented FOLDER ${folder} KIND fuzz)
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

# kesl_qttest_shards(<target> <source> <count> FOLDER <f> KIND <k> [TIMEOUT <s>] [ENV <v>...] [ALONE <case>...]): a Qt Test
# program whose cases each start programs of their own (seconds each) runs as <count> ctest entries,
# <target>_1 .. <target>_<count>, each on an X server of its own: one entry of all the cases would
# hold up the end of a test pass alone, and outgrow its time limit as cases are added. The test
# functions declared under "private slots:" in <source> are dealt out in turn (init, cleanup and
# the _data functions stay with the framework); a case added to the source joins a shard at the next
# configure, which the source triggers. Each case named after ALONE runs as an entry of its own,
# <target>_<case> (a long case that would hold up a shard), with the same folder, kind, time limit
# and environment.
function(kesl_qttest_shards target source count)
  cmake_parse_arguments(A "" "FOLDER;KIND;TIMEOUT" "ENV;ALONE" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(READ "${source}" text)
  if(NOT text MATCHES "private slots:(.*)\nprivate:")
    message(FATAL_ERROR "kesl_qttest_shards: no \"private slots:\" section followed by \"private:\" in ${source}")
  endif()
  string(REGEX MATCHALL "void [A-Za-z0-9_]+\\(\\)" declarations "${CMAKE_MATCH_1}")
  set(i 0)
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "void ([A-Za-z0-9_]+)\\(\\)" "\\1" function "${declaration}")
    if(function MATCHES "^(init|cleanup|initTestCase|cleanupTestCase)$" OR function MATCHES "_data$")
      continue()
    endif()
    if(function IN_LIST A_ALONE)
      list(APPEND alone ${function})
      continue()
    endif()
    math(EXPR shard "${i} % ${count} + 1")
    list(APPEND functions_${shard} ${function})
    math(EXPR i "${i} + 1")
  endforeach()
  foreach(function IN LISTS A_ALONE)
    if(NOT function IN_LIST alone)
      message(FATAL_ERROR "kesl_qttest_shards: ALONE names ${function}, which ${source} does not declare")
    endif()
    set(functions_${function} ${function})
  endforeach()
  set(entries)
  foreach(n RANGE 1 ${count})
    list(APPEND entries ${n})
  endforeach()
  list(APPEND entries ${A_ALONE})
  foreach(shard IN LISTS entries)
    if(NOT functions_${shard})
      continue()
    endif()
    kesl_add_own_display_test(${target}_${shard} "-screen 0 1920x1080x24" $<TARGET_FILE:${target}> ${functions_${shard}})
    kesl_label_test(${target}_${shard} QT OWN_DISPLAY FOLDER ${A_FOLDER} KIND ${A_KIND} ENV ${A_ENV})
    if(A_TIMEOUT)
      set_tests_properties(${target}_${shard} PROPERTIES TIMEOUT ${A_TIMEOUT})
    endif()
  endforeach()
endfunction()
