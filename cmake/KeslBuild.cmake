# Build-wide helpers.
#
#   kesl_links_qt(<out var> <lib>...)  whether these libraries bring in Qt, directly or through the
#                                      libraries they link
#   kesl_autogen_only_where_qt()       AUTOMOC/AUTOUIC off for every target that links no Qt or has
#                                      nothing for moc (called once, at the end of the top-level
#                                      CMakeLists.txt)
#   kesl_build_paths(<target> HEADER <name.h> [PUBLIC] <NAME> <value>...)
#                                      the build tree's paths a target needs, out of its objects

# Whether a target links Qt, directly or through the libraries it links.
function(kesl_links_qt out)
  set(found FALSE)
  set(seen)
  set(queue ${ARGN})
  while(queue AND NOT found)
    list(POP_FRONT queue lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "Qt5::" OR lib MATCHES "libQt5")
      set(found TRUE)
    elseif(TARGET ${lib} AND NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      get_target_property(type ${lib} TYPE)
      set(props INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
      endif()
      foreach(prop ${props})
        get_target_property(deps ${lib} ${prop})
        if(deps)
          list(APPEND queue ${deps})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_kesl_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _kesl_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# CMAKE_AUTOMOC is on for the whole tree, and CMake then gives every target a moc step and a
# mocs_compilation unit, also the storage engine and its tests that have no Qt at all. Each is two
# build steps for nothing, and the moc step waits for every library the target links, so the
# target's own sources start late.
function(kesl_autogen_only_where_qt)
  _kesl_targets_below("${CMAKE_SOURCE_DIR}" targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(automoc ${t} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(NOT libs)
      set(libs)
    endif()
    kesl_links_qt(with_qt ${libs})
    if(NOT with_qt)
      set_target_properties(${t} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    else()
      _kesl_needs_moc(${t} needs)
      if(NOT needs)
        set_target_properties(${t} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
      endif()
    endif()
  endforeach()
endfunction()

# Whether moc has work in a target: one of its sources, or a header of the same name beside one
# (the files AUTOMOC reads), declares a meta-object or includes moc output. A Qt test or a suite's
# shared main often has nothing for moc, and its moc step costs a second of a fresh build for nothing.
# A source not there at configure time (generated) counts as needing moc.
function(_kesl_needs_moc t out)
  get_target_property(srcs ${t} SOURCES)
  get_target_property(src_dir ${t} SOURCE_DIR)
  set(needs FALSE)
  foreach(src ${srcs})
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx|h|hpp)$")
      continue()
    endif()
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${src_dir}")
    get_source_file_property(skip "${path}" TARGET_DIRECTORY ${t} SKIP_AUTOGEN)
    if(skip)
      continue()
    endif()
    if(NOT EXISTS "${path}")
      set(needs TRUE)
      break()
    endif()
    get_filename_component(base "${path}" NAME_WLE)
    get_filename_component(dir "${path}" DIRECTORY)
    foreach(f "${path}" "${dir}/${base}.h" "${dir}/${base}.hpp")
      if(EXISTS "${f}")
        file(STRINGS "${f}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|moc[_.]" LIMIT_COUNT 1)
        if(hits)
          set(needs TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(needs)
      break()
    endif()
  endforeach()
  set(${out} ${needs} PARENT_SCOPE)
endfunction()

# The paths of the build tree a test or benchmark needs (helper programs, plug-ins, source folders of
# its documents, the screenshot folder) differ in every checkout. Passed as -D definitions they would
# make every object of the target differ too, and a fresh clone could take none of them from the
# compiler cache. Here they go into one generated source of the target, a few bytes of data; the
# generated header <name.h> declares them and defines each <NAME> as that array (a const char[], not a
# literal: QString::fromUtf8(NAME), std::string(NAME) + "/x"). Values may hold generator expressions.
# PUBLIC: the targets that link this one see the header too (one definition, in this target).
function(kesl_build_paths target)
  cmake_parse_arguments(A "PUBLIC" "HEADER" "" ${ARGN})
  list(LENGTH A_UNPARSED_ARGUMENTS n)
  math(EXPR odd "${n} % 2")
  if(NOT A_HEADER OR n EQUAL 0 OR odd)
    message(FATAL_ERROR "kesl_build_paths(${target} HEADER <name.h> [PUBLIC] <NAME> <value>...)")
  endif()
  # One target may have several headers (a suite's folder and its own paths, say).
  get_filename_component(base "${A_HEADER}" NAME_WE)
  string(MAKE_C_IDENTIFIER "kesl_paths_${target}_${base}" ns)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_paths")
  set(decl "// Generated by kesl_build_paths(): the build tree's paths of ${target}.\n#pragma once\n\nnamespace ${ns} {\n")
  set(macros "")
  set(defs "namespace ${ns} {\n")
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET A_UNPARSED_ARGUMENTS ${i} name)
    list(GET A_UNPARSED_ARGUMENTS ${j} value)
    string(APPEND decl "extern const char ${name}[];\n")
    string(APPEND macros "#define ${name} (${ns}::${name})\n")
    string(APPEND defs "extern const char ${name}[] = \"${value}\";\n")
  endforeach()
  string(APPEND decl "} // namespace ${ns}\n\n${macros}")
  string(APPEND defs "} // namespace ${ns}\n")
  file(CONFIGURE OUTPUT "${dir}/${A_HEADER}" CONTENT "${decl}" @ONLY)
  file(GENERATE OUTPUT "${dir}/${base}.cpp" CONTENT "${defs}")
  target_sources(${target} PRIVATE "${dir}/${base}.cpp")
  set_source_files_properties("${dir}/${base}.cpp" PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
  if(A_PUBLIC)
    target_include_directories(${target} PUBLIC "${dir}")
  else()
    target_include_directories(${target} PRIVATE "${dir}")
  endif()
endfunction()

# In the sanitizer build the test programs' own code is compiled without optimisation. Their sources
# are test bodies and fixtures (the code under test sits in the libraries, optimised as in the
# product), and optimising them under the sanitizers' instrumentation is most of that build's
# compile time: a large test source compiles in a fifth to a half of the time, and the sanitizers
# still check every access (none is optimised away).
function(kesl_sanitizer_tests_unoptimised)
  _kesl_targets_below("${CMAKE_SOURCE_DIR}" targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} RUNTIME_OUTPUT_DIRECTORY)
    if(type STREQUAL "EXECUTABLE" AND dir STREQUAL "${CMAKE_BINARY_DIR}/tests-bin")
      target_compile_options(${t} PRIVATE -O0)
    endif()
  endforeach()
endfunction()
