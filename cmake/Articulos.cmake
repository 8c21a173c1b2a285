# One static library per source folder, one test binary per library.
#
# The precompiled headers are built once for all the libraries and once for
# all the tests (each one weighs well over a hundred megabytes; one per
# target filled the disk of a small build machine).  Every library and every
# test reuses the one of its kind through articulos_shared_pch.

# The tests' own code is compiled with light optimisation: it is mostly
# window driving and fixtures, and at full optimisation it took the larger
# part of a first build.  The libraries and programs under test keep the
# build type's flags.  (The test PCH host shares the setting, or GCC would
# refuse the precompiled header.)
function(articulos_test_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
endfunction()

function(articulos_shared_pch target kind)
  set(_host articulos_pch_${kind})
  if(NOT TARGET ${_host})
    add_library(${_host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    set_target_properties(${_host} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_definitions(${_host} PRIVATE QT_NO_KEYWORDS)
    if(kind STREQUAL "test")
      articulos_test_optimisation(${_host})
      target_link_libraries(${_host} PRIVATE Qt6::Core GTest::gtest)
      target_precompile_headers(${_host} PRIVATE <gtest/gtest.h> <QString> <QVariant>)
    else()
      target_link_libraries(${_host} PRIVATE Qt6::Core)
      target_precompile_headers(${_host} PRIVATE
          <QString> <QStringList> <QVariant> <vector> <memory>)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_host})
  if(kind STREQUAL "test")
    articulos_test_optimisation(${target})
  endif()
endfunction()

# The libraries compile their sources in batches (one translation unit per
# batch), so the Qt headers and the precompiled header are read once per
# batch instead of once per file: the first build takes about a third of
# the processor time.  ARTICULOS_UNITY=OFF compiles file by file.
function(articulos_unity target)
  # data and platform go into the loadable SQLite extension too, which takes
  # only the objects it needs: a batch would bring in the static objects of
  # every file beside them, and they outlive the unloaded extension.
  if(ARTICULOS_UNITY AND NOT target MATCHES "^(data|platform)$")
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

function(articulos_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src})
  articulos_unity(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  articulos_shared_pch(${name} lib)
endfunction()

function(articulos_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  articulos_shared_pch(test_${name} test)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()
