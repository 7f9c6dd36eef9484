# One static library per source folder. Sources are found by glob so that a new
# file in a module needs no CMake edit; CONFIGURE_DEPENDS re-globs on build.
#
#   runner_add_module(NAME platform_core DIR core DEPS ... )
#
# DIR is relative to the calling CMakeLists.txt. Headers are included by their
# path below src/ ("platform/core/scene.h").
function(runner_add_module)
  cmake_parse_arguments(MOD "" "NAME;DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${MOD_DIR}/*.cpp")
  if(sources)
    add_library(${MOD_NAME} STATIC ${sources})
    target_include_directories(${MOD_NAME} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${MOD_NAME} PUBLIC ${MOD_DEPS} PRIVATE ${MOD_PRIVATE_DEPS})
    runner_apply_warnings(${MOD_NAME})
  else()
    add_library(${MOD_NAME} INTERFACE)
    target_include_directories(${MOD_NAME} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${MOD_NAME} INTERFACE ${MOD_DEPS})
  endif()
endfunction()

# The suites of the tsan preset: the server (its HTTP threads and background
# jobs), its storage, the game's store and the HTTP client.
set(RUNNER_TSAN_SUITES test_server_api test_server_storage test_platform_store test_platform_net)

# One GoogleTest executable per test folder, each test case registered with CTest.
# main() is test_support's (tests/support/test_main.cpp): it fails a test on an
# error logged that the test did not expect.
#
#   runner_add_tests(NAME test_platform_core DIR platform/core LIBS platform_core [LABELS scenario slow])
#
# LABELS are CTest labels (`ctest -L unit`): `unit` (the default) for suites
# that stay in their process, `scenario` for suites that drive the real runner
# or a runner-server child process, and `slow` for suites that take minutes.
function(runner_add_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # The ThreadSanitizer build has the suites whose code runs threads of its own.
  if(RUNNER_TSAN AND NOT T_NAME IN_LIST RUNNER_TSAN_SUITES)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock)
  runner_apply_warnings(${T_NAME})
  target_compile_definitions(${T_NAME} PRIVATE
    RUNNER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    RUNNER_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RUNNER_SOURCE_DIR=${PROJECT_SOURCE_DIR};RUNNER_BINARY_DIR=${PROJECT_BINARY_DIR}"
               LABELS "${T_LABELS}")
endfunction()
