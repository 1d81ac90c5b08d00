# Unity builds: each target's C++ sources are compiled a few at a time as one unit, so that the
# headers they share (the standard library, the toolkit, gtest, our own) are parsed and their
# templates instantiated once per batch instead of once per file. This roughly halves a cold build.
#
# CMake's own unity build writes the included sources with absolute paths, which makes every batch
# a compiler-cache miss in a clone in another folder (CI's). These batches include their sources
# by paths relative to the batch file, so a fresh clone is served from the cache like any other
# unit.
#
# A file that cannot share a unit with its neighbours (a name that clashes in the anonymous
# namespace, a macro it defines) is better mended than left out; left out it is by naming it in
# PRAXEL_UNITY_EXCLUDE (paths relative to the source root).
option(PRAXEL_UNITY_BUILD "Compile sources in batches (unity builds)" ON)
set(PRAXEL_UNITY_BATCH_SIZE 8 CACHE STRING "Source files in one unity unit")
# Sources that declare a name of their own that a neighbour declares too, and a test library's
# main(), which a test with a main of its own must not link with its neighbours.
set(PRAXEL_UNITY_EXCLUDE
  engine/analysis/LayoutObjects.cpp
  engine/matcher/TableSearch.cpp
  engine/model/CTemplate.cpp
  engine/project/TemplateGenerator.cpp
  platform/ostra/DisplayServer.cpp
  platform/ostra/testing/GuiTestMain.cpp
  studio/Dialogs/Editors/CPrerecognitionAreaDialog.cpp
  studio/Dialogs/Editors/CSelectElementTypeDlg.cpp
  studio/Dialogs/Elements/CDateGeneralPP.cpp
  studio/Dialogs/Elements/CLetterChainGeneralPP.cpp
  studio/Dialogs/Elements/CPropertiesDialogWithErrors.cpp
  studio/Dialogs/Elements/CStaticTextGeneralPP.cpp
  studio/Dialogs/Elements/CTelephoneGeneralPP.cpp
  studio/Dialogs/Elements/CTextChainGeneralPP.cpp
  studio/Dialogs/Files/CExportPageImagesDialog.cpp
  studio/Dialogs/Relations/RelationEditor.cpp
  studio/Dialogs/Relations/Relations.cpp
  studio/Dialogs/Relations/RelationsList.cpp
  studio/Dialogs/Relations/SearchConstraintsProperties.cpp
  studio/Dialogs/Tables/TableBlockProperties.cpp
  studio/Dialogs/Training/CChooseRelationOffsetsDialog.cpp
  studio/Dialogs/Training/RelationTrainingDialogs.cpp
  studio/Layout/CBoxPresentation.cpp
  studio/Layout/CDraftLayout.cpp
  studio/Layout/CHypothesesLayout.cpp
  studio/Project/CDraftPresentation.cpp
  studio/Project/CTemplateAdjusterTraining.cpp
  studio/Project/ObjectsTreeRules.cpp
  studio/Project/TrainingDrafts.cpp
  studio/Shared/CAdoRecordset.cpp
  studio/Views/CElementBrowserView.cpp
  studio/Views/CImageView.cpp
  studio/Views/CListItemView.cpp
  studio/Views/CObjectsTreeView.cpp
  studio/Views/CTrainingView.cpp
  tests/engine/analysis/FieldPageAnalysisTest.cpp
  tests/engine/matcher/LayoutExpressionsTest.cpp
  tests/engine/project/DraftSetTest.cpp
  tests/platform/ostra/TabLayoutTest.cpp
  tests/platform/ostra/TabStripLayoutTest.cpp
  tests/studio/DraftPresentationTest.cpp
  tests/studio/ObjectsTreeCommandsTest.cpp
  tests/studio/TemplateGenerationTest.cpp
  tests/studio/TrainingDraftsTest.cpp
  tools/PageGenerator/FieldPages.cpp
  tools/PageGenerator/FormPages.cpp
  tools/PageGenerator/SamplePages.cpp
)

function(praxel_unity_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(sourceDir ${target} SOURCE_DIR)
  get_target_property(binaryDir ${target} BINARY_DIR)
  if(NOT sources)
    return()
  endif()
  set(kept)
  set(batchable)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND kept ${source})
      continue()
    endif()
    if(IS_ABSOLUTE ${source})
      set(path ${source})
    else()
      set(path ${sourceDir}/${source})
    endif()
    cmake_path(NORMAL_PATH path)
    file(RELATIVE_PATH fromRoot ${CMAKE_SOURCE_DIR} ${path})
    get_property(ownDefinitions SOURCE ${path} DIRECTORY ${sourceDir} PROPERTY COMPILE_DEFINITIONS)
    get_property(ownOptions SOURCE ${path} DIRECTORY ${sourceDir} PROPERTY COMPILE_OPTIONS)
    # Generated sources, sources with settings of their own and excluded ones are compiled as
    # they are.
    if(fromRoot MATCHES "^\\.\\." OR path MATCHES "^${CMAKE_BINARY_DIR}/" OR fromRoot IN_LIST PRAXEL_UNITY_EXCLUDE
       OR ownDefinitions OR ownOptions)
      list(APPEND kept ${source})
    else()
      list(APPEND batchable ${path})
    endif()
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  set(unityDir ${binaryDir}/unity/${target})
  set(index 0)
  set(inBatch 0)
  set(content "")
  set(batchSources)
  set(units)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET batchable ${i} path)
    file(RELATIVE_PATH relative ${unityDir} ${path})
    string(APPEND content "#include \"${relative}\"\n")
    list(APPEND batchSources ${path})
    math(EXPR inBatch "${inBatch} + 1")
    if(inBatch EQUAL PRAXEL_UNITY_BATCH_SIZE OR i EQUAL last)
      if(inBatch EQUAL 1)
        list(APPEND units ${batchSources})
      else()
        set(unit ${unityDir}/unit_${index}.cpp)
        # Written only when it changes, so a new configure does not rebuild every batch.
        file(CONFIGURE OUTPUT ${unit} CONTENT "// Generated: compiles these sources as one unit.\n${content}" @ONLY)
        list(APPEND units ${unit})
      endif()
      math(EXPR index "${index} + 1")
      set(inBatch 0)
      set(content "")
      set(batchSources)
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${units})
endfunction()

# Every target defined in the directory and the directories below it.
function(praxel_unity_directory dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    praxel_unity_target(${target})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    praxel_unity_directory(${subdir})
  endforeach()
endfunction()
