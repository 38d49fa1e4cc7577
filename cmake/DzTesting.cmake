# dz_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [COST <seconds>] [ENV <VAR=value>...])
#
# Builds one GoogleTest executable and registers each of its tests with ctest, so that
# `ctest -j` runs them in parallel. QT tests get a main() that owns a QApplication and run
# on the offscreen platform (on a display of 1280 x 1024 unless ENV gives DZ_TEST_SCREEN).
# COST tells ctest about how long each test takes, so that the long ones start first even in
# a fresh build folder that holds no times of earlier runs.
if(DZ_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

set(DZ_LSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/lsan.supp")

function(dz_add_test name)
  cmake_parse_arguments(T "QT" "COST" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${name} PRIVATE dz_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(env
    "QT_QPA_PLATFORM=offscreen"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${DZ_LSAN_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    ${T_ENV})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  # The environment is set once ctest has read the discovered tests: gtest_discover_tests
  # splits a list given through PROPERTIES, so ENVIRONMENT would get only its first entry.
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  set(cost "")
  if(T_COST)
    set(cost " COST ${T_COST}")
  endif()
  file(WRITE "${env_script}"
    "if(DEFINED ${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==]${cost})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
endfunction()
