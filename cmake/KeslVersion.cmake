# The program's version as its code sees it: the project's version from project(... VERSION ...),
# with the commit when built from a git checkout ("2.0.0+1a2b3c4d").
#
#   include(cmake/KeslVersion.cmake)  (from the top-level list) defines the interface library
#                                     kesl_version: link it and include "KeslVersion.h" for
#                                     KESL_VERSION ("2.0.0") and KESL_VERSION_TEXT.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUT=... -P KeslVersion.cmake   writes the header; run at
#                                     every build, it rewrites the header only when the text changes,
#                                     so a new commit rebuilds only what shows the version.
if(CMAKE_SCRIPT_MODE_FILE)
  set(_text "${VERSION}")
  find_program(_git git)
  if(_git AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND ${_git} -C "${SOURCE_DIR}" rev-parse --short=8 HEAD
                    OUTPUT_VARIABLE _commit RESULT_VARIABLE _rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_rc EQUAL 0 AND _commit MATCHES "^[0-9a-f]+$")
      set(_text "${VERSION}+${_commit}")
    endif()
  endif()
  file(CONFIGURE OUTPUT "${OUT}" CONTENT [[
// Written at build time by cmake/KeslVersion.cmake.
#pragma once
#define KESL_VERSION "@VERSION@"
#define KESL_VERSION_TEXT "@_text@"
]] @ONLY)
  return()
endif()

set(_kesl_version_dir ${CMAKE_BINARY_DIR}/generated/version)
add_custom_target(kesl_version_header
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUT=${_kesl_version_dir}/KeslVersion.h -P ${CMAKE_CURRENT_LIST_FILE}
  BYPRODUCTS ${_kesl_version_dir}/KeslVersion.h
  COMMENT "Version of the build")
add_library(kesl_version INTERFACE)
target_include_directories(kesl_version INTERFACE ${_kesl_version_dir})
add_dependencies(kesl_version kesl_version_header)
