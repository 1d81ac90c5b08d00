# praxel_add_test(<name> LABEL unit|gui SOURCES ... [LIBS ...])
# One test binary is one CTest test: gui binaries start wx once for all their cases, each on a
# virtual screen of its own.
find_package(GTest REQUIRED)

# The longest test binaries start first: on two cores a long one started last runs alone at the
# end. (After a first run CTest orders by the times it measured; a fresh clone has none.)
set(PRAXEL_LONG_TESTS studio_image_view_tests studio_element_pages_tests studio_frame_tests SampleInvoicesTest)

function(praxel_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_LIBS MATCHES "gtest_main|praxel_gui_test_main")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(T_LABEL STREQUAL "gui")
    # Each gui binary gets a virtual screen of its own: parallel tests never see each other's windows.
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/run-on-own-display.sh
      $<TARGET_FILE:${name}> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  # Every test gets its own settings folder so it never touches the user's real settings.
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    ENVIRONMENT "PRAXEL_SETTINGS_DIR=${CMAKE_BINARY_DIR}/test-settings/${name};PRAXEL_BIN_DIR=${PRAXEL_BIN_DIR};PRAXEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600)
  if(name IN_LIST PRAXEL_LONG_TESTS)
    set_tests_properties(${name} PROPERTIES COST 1000)
  endif()
endfunction()

# praxel_build_file_definitions(<target> <MACRO> <path> [<MACRO> <path>]...): each MACRO becomes
# the path of a file the build makes (a path in the build folder, target file expressions
# allowed), found when the program runs (tests/support/BuildFiles.h). The build folder's own path
# is kept out of the compile lines: a clone in another folder (CI's) is then served by the
# compiler cache.
function(praxel_build_file_definitions target)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs macro path)
    target_compile_definitions(${target} PRIVATE
      "${macro}=PraxelBuildFile(\"$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>\")")
  endwhile()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE -include support/BuildFiles.h)
endfunction()
