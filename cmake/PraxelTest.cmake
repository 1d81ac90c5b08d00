# praxel_add_test(<name> LABEL unit|gui SOURCES ... [LIBS ...])
# One test binary is one CTest test: gui binaries start wx once for all their cases, each on a
# virtual screen of its own.
find_package(GTest REQUIRED)

# The longest tests start first, the longest of all first: on two cores a long one started last
# runs alone at the end. (After a first run CTest orders by the times it measured; a fresh clone,
# CI's, has none.) Longest first, as measured on two cores.
set(PRAXEL_LONG_TESTS engine_analysis_tests studio_batch_view_tests studio_element_pages_tests studio_image_view_tests
  studio_frame_tests studio_image_tools_mouse studio_program_test studio_text_element_pages_tests studio_training_mouse
  studio_objects_tree_view_tests GeneratedPagesTest SampleInvoicesTest)

# praxel_test_cost(<test>): a test of the list above gets a cost by its place in it.
function(praxel_test_cost name)
  list(FIND PRAXEL_LONG_TESTS ${name} place)
  if(place GREATER -1)
    math(EXPR cost "1000 - 10 * ${place}")
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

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
  praxel_test_cost(${name})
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
