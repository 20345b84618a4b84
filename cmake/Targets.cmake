# Shared warning set for every target of the project.
add_library(marigold_warnings INTERFACE)
target_compile_options(marigold_warnings INTERFACE -Wall -Wextra)

# Adds every sub-folder of DIR that has its own CMakeLists.txt, in name order.
function(marigold_add_subdirectories dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    return()
  endif()
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# marigold_library(NAME SOURCES... DEPS ...): one library target per folder.
# Headers are included by their path from the repository root ("platform/core/Node.h").
function(marigold_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE marigold_warnings)
  marigold_register_library(${name})
endfunction()

# Records a library of the project (and the folder it is made from) for the layer check.
function(marigold_register_library name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${name} PROPERTY MARIGOLD_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY MARIGOLD_LIBRARIES ${name})
endfunction()

# marigold_test(NAME SOURCES... DEPS ...): one GoogleTest program, registered with CTest.
function(marigold_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock marigold_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Tests find the repository through MARIGOLD_SOURCE_DIR: __FILE__ may be relative to whichever
  # folder the compiler ran in, which differs between generators.
  target_compile_definitions(${name} PRIVATE MARIGOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # tests/support/TestMain.cpp sets the offscreen drivers and MARIGOLD_BUILD_DIR.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# marigold_bench(NAME SOURCES... DEPS ...): one Google Benchmark program (not run by CTest).
function(marigold_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark marigold_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
