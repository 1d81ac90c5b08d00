# praxel_add_engine_module(<name> SOURCES ... [LIBS ...])
# An engine module is built twice from one set of sources:
#   <name>_impl  a static (PIC) library that tests link directly;
#   <name>       the loadable module "<name>.so" beside the program, which the studio reaches only
#                through the object factory. Whole-archive linking keeps the modules' self-registering
#                creators. Every module is listed in the global property PRAXEL_ENGINE_MODULES so that
#                the profiler step can write the module profile.
function(praxel_add_engine_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_impl STATIC ${M_SOURCES})
  target_link_libraries(${name}_impl PUBLIC teppaobj engine_interfaces ${M_LIBS})
  target_include_directories(${name}_impl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  # CMake wants at least one source of a target's own: an empty generated file.
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_module.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// The module's code comes from ${name}_impl.\n")
  endif()
  add_library(${name} MODULE ${stub})
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_impl>")
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY PRAXEL_ENGINE_MODULES ${name})
endfunction()
