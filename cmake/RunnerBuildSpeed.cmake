# What makes a clean build fast: ccache when it is installed, and precompiled
# headers for the headers almost every file pays for (the JSON library costs
# about 2 s of a translation unit's time, gtest and gmock about as much again,
# and a unit averages some 63,000 lines after preprocessing, most of them the
# standard library's).
#
#   runner_apply_build_speedups()   at the end of the top-level CMakeLists.txt:
#                                   gives every target of the project its PCH.
#
# RUNNER_PCH=OFF builds without precompiled headers (to check that every file
# includes what it uses).

option(RUNNER_PCH "Precompiled headers for the standard library, JSON and GoogleTest" ON)
option(RUNNER_CCACHE "Use ccache as the compiler launcher when it is installed" ON)

# ccache. A precompiled header is included by -include, so ccache can hash it,
# but it cannot see __TIME__ or #defines behind it: the sloppiness below is
# what ccache's manual asks for with PCH. The header's own compile goes through
# ccache too, so a fresh build folder gets the very same .gch bytes from the
# cache and the files that use it hit as well (GCC does not write a .gch
# byte-for-byte the same twice).
if(RUNNER_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(RUNNER_CCACHE_PROGRAM ccache)
  if(RUNNER_CCACHE_PROGRAM)
    set(launcher "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "${RUNNER_CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

# The standard headers that most files include (counted over src/ and tests/).
set(RUNNER_PCH_STL
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set>
  <sstream> <stdexcept> <string> <string_view> <thread> <unordered_map> <utility> <vector>)
set(RUNNER_PCH_TEST_HEADERS <nlohmann/json.hpp> <gtest/gtest.h> <gmock/gmock.h>)

# A target with fewer sources than this gains less from a PCH than the PCH costs.
set(RUNNER_PCH_MIN_SOURCES 3)

# Every build-system target below `dir`, recursively.
function(runner_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    runner_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# True when one of the target's sources, or a header next to one, includes the JSON library.
function(runner_uses_json target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(dirs "")
  foreach(src IN LISTS sources)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${source_dir}/${src}")
    endif()
    get_filename_component(d "${src}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(GLOB files "${d}/*.cpp" "${d}/*.h")
    foreach(f IN LISTS files)
      file(STRINGS "${f}" hit REGEX "#include <nlohmann/json")
      if(hit)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(runner_apply_build_speedups)
  if(NOT RUNNER_PCH)
    return()
  endif()
  # GCC silently parses the headers again when a PCH does not fit the flags of a
  # file; this makes it say so (and fail the warnings-as-errors build).
  set(pch_check $<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)

  # One PCH for every test executable and the test support library: they share
  # their flags, so the header is compiled once and reused.
  if(RUNNER_BUILD_TESTS)
    file(WRITE "${PROJECT_BINARY_DIR}/runner_test_pch.cpp" "// The test suites' shared precompiled header.\n")
    add_library(runner_test_pch STATIC "${PROJECT_BINARY_DIR}/runner_test_pch.cpp")
    target_link_libraries(runner_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
    # No compile definitions: GCC refuses a PCH whose -D flags differ from the
    # file's, unless the macro is one the headers never use (the suites' own
    # RUNNER_SOURCE_DIR and RUNNER_BINARY_DIR).
    runner_apply_warnings(runner_test_pch)
    target_precompile_headers(runner_test_pch PRIVATE ${RUNNER_PCH_STL} ${RUNNER_PCH_TEST_HEADERS})
    target_compile_options(runner_test_pch PRIVATE ${pch_check})
  endif()

  runner_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" OR target STREQUAL "runner_test_pch")
      continue()
    endif()
    get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own_pch OR reused)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS RUNNER_PCH_MIN_SOURCES)
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(RUNNER_BUILD_TESTS AND (target MATCHES "^test_" OR "GTest::gtest" IN_LIST libs))
      target_precompile_headers(${target} REUSE_FROM runner_test_pch)
    else()
      runner_uses_json(${target} json)
      if(json)
        target_precompile_headers(${target} PRIVATE ${RUNNER_PCH_STL} <nlohmann/json.hpp>)
      else()
        target_precompile_headers(${target} PRIVATE ${RUNNER_PCH_STL})
      endif()
    endif()
    target_compile_options(${target} PRIVATE ${pch_check})
  endforeach()
endfunction()

# A unity build compiles a batch of .cpp files as one, so GCC sees each of them
# as an included file and warns about anonymous-namespace types used by other
# types (test fixtures, coroutine frames), a warning meant for headers.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND RUNNER_WARNING_FLAGS -Wno-subobject-linkage)
endif()
