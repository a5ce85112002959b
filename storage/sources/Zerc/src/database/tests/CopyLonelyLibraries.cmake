# Copies every shared library of BIN_DIR except the database module into DEST_DIR: a process that finds
# libZerc there (LD_LIBRARY_PATH) cannot find the module.
file(REMOVE_RECURSE "${DEST_DIR}")
file(MAKE_DIRECTORY "${DEST_DIR}")
file(GLOB libs "${BIN_DIR}/*.so" "${BIN_DIR}/*.so.*")
foreach(lib ${libs})
  get_filename_component(name "${lib}" NAME)
  if(NOT name MATCHES "^libQUERNA_SQLite")
    file(COPY "${lib}" DESTINATION "${DEST_DIR}")
  endif()
endforeach()
