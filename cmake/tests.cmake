# Test programs, found by folder: tests/README.md tells where each kind goes.
# A program may stand in for a higher layer by defining its upcalls: the first definition wins.

if(FOYER_MACHINE STREQUAL firmware)
  foyer_subfolders(applications tests/apps)
  foreach(name IN LISTS applications)
    foyer_glob(sources tests/apps/${name})
    foyer_image(${name}_app ENTRY TestMain SOURCES ${sources} LIBRARIES foyer_driver foyer_board)
    set_target_properties(${name}_app PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY apps)
    add_dependencies(${name}_app generated_headers)
    target_link_options(${name}_app PRIVATE -force:multiple)
  endforeach()
  return()
endif()

enable_testing()
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PEERS REQUIRED IMPORTED_TARGET cairo pixman-1 libjpeg zlib)

# The in-process UEFI and the fixtures that tests, fuzz targets and benchmarks share.
foyer_glob(sources tests/firmware tests/support)
add_library(foyer_host STATIC ${sources})
add_dependencies(foyer_host generated_headers board_volume)
target_link_libraries(foyer_host PUBLIC foyer_driver foyer_board GTest::gmock PkgConfig::PEERS)
target_link_libraries(foyer_host PRIVATE bearssl)
# Relative to the build folder, where the programs run, so that checkouts share a compiler cache.
target_compile_definitions(foyer_host PUBLIC FOYER_SOURCE_DIR="../..")
if(FOYER_MACHINE STREQUAL fuzz)
  # The fuzzers search the driver: coverage of the simulated machine would only slow them down,
  # a full-screen Blt being a loop over every pixel.
  target_compile_options(foyer_host PRIVATE -fno-sanitize=fuzzer-no-link)
endif()

# A reset abandons the stack with references to the driver's globals still on it, so the programs
# that see those globals must not destroy them at exit either.
set(keep_globals -fno-c++-static-destructors)
set_source_files_properties(tests/support/setup_test.cpp PROPERTIES COMPILE_OPTIONS ${keep_globals})

function(foyer_host_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE foyer_host)
  target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
endfunction()

if(FOYER_MACHINE STREQUAL bench)
  find_package(benchmark REQUIRED)
  foyer_glob(sources bench)
  foreach(source IN LISTS sources)
    cmake_path(GET source STEM name)
    foyer_host_program(${name} ${source})
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
  endforeach()
  # FreeType exports its functions whatever the compiler is told, and cairo's text needs the system's.
  find_library(system_freetype freetype REQUIRED)
  target_link_options(gfx_bench PRIVATE LINKER:--exclude-libs=libfreetype.a)
  target_link_libraries(freetype INTERFACE ${system_freetype})
  return()
endif()

foyer_glob(sources tests/fuzz)
foreach(source IN LISTS sources)
  cmake_path(GET source STEM target)
  string(REGEX REPLACE _fuzz$ "" name ${target})
  foyer_host_program(${target} ${source})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  file(GLOB seeds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/seeds/${name}/*)
  add_test(NAME FuzzSeeds.${name} COMMAND ${target} -runs=1 ${seeds})
endforeach()

if(FOYER_MACHINE STREQUAL host)
  add_library(foyer_test_main STATIC tests/host/main.cpp)
  target_link_libraries(foyer_test_main PRIVATE GTest::gtest)
  foyer_subfolders(areas tests/host)
  foreach(area IN LISTS areas)
    foyer_glob(sources tests/host/${area})
    foyer_host_program(${area}_tests ${sources})
    target_compile_options(${area}_tests PRIVATE -O0 ${keep_globals})
    target_link_libraries(${area}_tests PRIVATE foyer_test_main)
    # The driver has global state, so each test gets a process of its own; tests/host/main.cpp
    # does the same for a run of several tests.
    gtest_discover_tests(${area}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 1200 LABELS ${area})
  endforeach()
endif()
