# praxel_add_test(<name> LABEL unit|gui SOURCES ... [LIBS ...] [SHARDS <n>])
# One test binary is one CTest test: gui binaries start wx once for all their cases, each on a
# virtual screen of its own. A long unit binary may run as <n> CTest tests (<name>_1of<n> ...),
# each a share of its cases: on two cores the shares run side by side, and none nears the time
# limit that the whole binary would on a loaded machine.
find_package(GTest REQUIRED)

# The longest tests start first, the longest of all first: on two cores a long one started last
# runs alone at the end. (After a first run CTest orders by the times it measured; a fresh clone,
# CI's, has none.) Longest first, as measured on two cores.
set(PRAXEL_LONG_TESTS engine_analysis_tests studio_batch_view_tests studio_element_pages_tests studio_image_view_tests
  studio_frame_tests studio_image_tools_mouse studio_program_test studio_text_element_pages_tests studio_training_mouse
  studio_objects_tree_view_tests GeneratedPagesTest SampleInvoicesTest)

# praxel_test_cost(<binary> [<test>]): a test of a binary of the list above (the binary's own
# test where none is named) gets a cost by the binary's place in it.
function(praxel_test_cost name)
  set(test ${name})
  if(ARGC GREATER 1)
    set(test ${ARGV1})
  endif()
  list(FIND PRAXEL_LONG_TESTS ${name} place)
  if(place GREATER -1)
    math(EXPR cost "1000 - 10 * ${place}")
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endif()
endfunction()

function(praxel_add_test name)
  cmake_parse_arguments(T "" "LABEL;SHARDS" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_SHARDS OR T_LABEL STREQUAL "gui")
    set(T_SHARDS 1)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_LIBS MATCHES "gtest_main|praxel_gui_test_main")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Every test gets its own settings folder so it never touches the user's real settings (nor,
  # running side by side, another share's).
  set(environment "PRAXEL_BIN_DIR=${PRAXEL_BIN_DIR};PRAXEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_LABEL STREQUAL "gui")
    # Each gui binary gets a virtual screen of its own, with a window manager as a desktop has:
    # parallel tests never see each other's windows. ARGS are handed to the binary (a filter, say).
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/run-on-own-display.sh
      $<TARGET_FILE:${name}> --gtest_brief=1 ${T_ARGS})
    set(tests ${name})
  elseif(T_SHARDS EQUAL 1)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set(tests ${name})
  else()
    set(tests "")
    math(EXPR last "${T_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(shard ${name}_${number}of${T_SHARDS})
      add_test(NAME ${shard} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${shard} PROPERTIES ENVIRONMENT
        "PRAXEL_SETTINGS_DIR=${CMAKE_BINARY_DIR}/test-settings/${shard};${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND tests ${shard})
    endforeach()
  endif()
  foreach(test ${tests})
    if(T_SHARDS EQUAL 1)
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "PRAXEL_SETTINGS_DIR=${CMAKE_BINARY_DIR}/test-settings/${name};${environment}")
    endif()
    set_tests_properties(${test} PROPERTIES LABELS ${T_LABEL} TIMEOUT 600)
    praxel_test_cost(${name} ${test})
  endforeach()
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
