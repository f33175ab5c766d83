# Project-wide build settings and the helpers every subsystem uses.

option(LEXIKULO_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(LEXIKULO_WERROR "Treat warnings in our code as errors" OFF)
option(LEXIKULO_FUZZ "Build the libFuzzer drivers, with the sanitizers (needs clang)" OFF)
option(LEXIKULO_TESTS "Build the tests and benchmarks (needs the test packages)" OFF)
option(LEXIKULO_SHUFFLE "Also run the game's test programs whole, in shuffled order" OFF)

set(LEXIKULO_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wimplicit-fallthrough)
if(LEXIKULO_WERROR)
  list(APPEND LEXIKULO_WARNINGS -Werror)
endif()

# The fuzz build instruments every library for coverage, under the
# sanitizers, so that libFuzzer is guided through the readers themselves and
# not only through the drivers (tests/fuzz/CMakeLists.txt names the few it
# leaves out, and why).
if(LEXIKULO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LEXIKULO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzzers)
endif()

if(LEXIKULO_SANITIZE OR LEXIKULO_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every subdirectory of the current directory that has a
# CMakeLists.txt (the areas of tests/, tools/ and bench/).
function(lexikulo_add_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Test hooks (the DOS layer's injected faults, the headless machine's check
# before each press) are linked only into targets that set the property
# LEXIKULO_TEST_HOOKS: the tests, their fuzz drivers and the programs the
# tests start. Every other program, and so the game directory and the media
# of every build, gets the layer's hook-free stubs.
# lexikulo_test_hooks(LIBRARY HOOKS STUBS) lets LIBRARY choose per program.
function(lexikulo_test_hooks library hooks stubs)
  target_link_libraries(${library} PUBLIC
    $<IF:$<BOOL:$<TARGET_PROPERTY:LEXIKULO_TEST_HOOKS>>,${hooks},${stubs}>)
endfunction()

# lexikulo_library(NAME SOURCES... [LIBS libs...])
function(lexikulo_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${LEXIKULO_WARNINGS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# lexikulo_program(NAME SOURCES... [LIBS libs...]) — lands in build/bin.
function(lexikulo_program name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${LEXIKULO_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()

# lexikulo_test(NAME SOURCES... [SHUFFLED] [LIBS libs...] [TEST_PROPERTIES key value...])
# — a GoogleTest executable registered with ctest, each test with the given
# ctest properties; tests run in a fresh scratch directory of their own.
# ctest runs each test in a process of its own; with SHUFFLED and
# LEXIKULO_SHUFFLE the whole program also runs once as "shuffled.NAME", its
# tests in an order of gtest's choosing (the seed is printed; run again with
# GTEST_RANDOM_SEED=N), so that no test depends on another's leftovers.
include(GoogleTest)
function(lexikulo_test name)
  cmake_parse_arguments(ARG "SHUFFLED" "" "LIBS;TEST_PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${LEXIKULO_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock lexikulo_test_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           LEXIKULO_TEST_HOOKS ON)
  # The program's name prefixes its tests, so that names stay unique in ctest.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES ${ARG_TEST_PROPERTIES})
  if(ARG_SHUFFLED AND LEXIKULO_SHUFFLE)
    add_test(NAME shuffled.${name} COMMAND ${name} --gtest_shuffle
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
endfunction()

# lexikulo_test_program(NAME SOURCES... [LIBS libs...]) — a program that
# tests start as a child process; it lands in build/tests and has the test
# hooks (DOS_FAULTS among them).
function(lexikulo_test_program name)
  lexikulo_program(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           LEXIKULO_TEST_HOOKS ON)
endfunction()

# lexikulo_fuzz(NAME SOURCES... [LIBS libs...] [DEPENDS targets...] [DEFINES defs...])
# — SOURCES define LLVMFuzzerTestOneInput. Always builds NAME, which replays
# the inputs of tests/fuzz/corpus/NAME and tests/fuzz/findings/NAME (the
# ctest fuzz.NAME); with LEXIKULO_FUZZ also the libFuzzer binary
# fuzz/NAME-libfuzzer, one of the target fuzzers that scripts/fuzz runs.
function(lexikulo_fuzz name)
  cmake_parse_arguments(ARG "" "" "LIBS;DEPENDS;DEFINES" ${ARGN})
  set(inputs ${CMAKE_SOURCE_DIR}/tests/fuzz)
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${inputs}/replay.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME fuzz.${name}
    COMMAND ${name} ${inputs}/corpus/${name} ${inputs}/findings/${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(targets ${name})
  if(LEXIKULO_FUZZ)
    add_executable(${name}-libfuzzer ${ARG_UNPARSED_ARGUMENTS})
    # The driver's own checks are no coverage to be guided by.
    target_compile_options(${name}-libfuzzer PRIVATE -fno-sanitize=fuzzer-no-link)
    target_link_options(${name}-libfuzzer PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name}-libfuzzer PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${name}-libfuzzer)
    list(APPEND targets ${name}-libfuzzer)
  endif()
  foreach(target IN LISTS targets)
    target_compile_options(${target} PRIVATE ${LEXIKULO_WARNINGS})
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES LEXIKULO_TEST_HOOKS ON)
    if(ARG_DEPENDS)
      add_dependencies(${target} ${ARG_DEPENDS})
    endif()
  endforeach()
endfunction()

# lexikulo_bench(NAME SOURCES... [LIBS libs...]) — Google Benchmark, built
# but never run by ctest (speed targets live in benchmarks, not in tests).
# Benchmarks measure the programs' own code, so they get no test hooks.
function(lexikulo_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${LEXIKULO_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} bench_support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
