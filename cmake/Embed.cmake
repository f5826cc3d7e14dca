# tumo_embed(<out.cpp> <symbol-prefix> <file>...): compiles files into a C++ source as byte
# arrays, one `const unsigned char <prefix>_<NAME>[]` and `<prefix>_<NAME>_size` per file, NAME
# being the file's base name without extension.
function(tumo_embed out prefix)
  set(inputs ${ARGN})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DPREFIX=${prefix} "-DINPUTS=${inputs}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedRun.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/EmbedRun.cmake
    COMMENT "Embedding ${prefix} resources"
    VERBATIM)
endfunction()
