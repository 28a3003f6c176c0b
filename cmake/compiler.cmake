# Compiler options for each machine.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)

find_program(CCACHE ccache)
if(CCACHE)
  # With relative paths, several checkouts share one cache.
  set(launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# What all of our own code is compiled with.
add_library(foyer_options INTERFACE)
target_include_directories(foyer_options INTERFACE ${PROJECT_SOURCE_DIR} ${FOYER_GENERATED})
target_compile_options(foyer_options INTERFACE
  -Wall -Wextra -Werror -Wimplicit-fallthrough -Wold-style-cast -Wvla
  -Wno-missing-field-initializers -fno-strict-aliasing -fno-math-errno)

# Firmware runs neither static constructors nor static destructors, and cannot unwind.
set(FOYER_FREESTANDING -fno-exceptions -fno-threadsafe-statics -fno-c++-static-destructors
                       -Wglobal-constructors)

if(FOYER_MACHINE STREQUAL firmware)
  add_compile_options(-O2)
  include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/platform/x64/libc)
  target_compile_options(foyer_options INTERFACE
    ${FOYER_FREESTANDING} -fno-rtti -Wframe-larger-than=20480)
  return()
endif()

add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-fuse-ld=lld-16 -Wl,--gc-sections)
if(FOYER_MACHINE STREQUAL bench)
  add_compile_options(-O2)
  return()
endif()

set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
add_compile_options(-O1 -gline-tables-only -fno-omit-frame-pointer)
add_link_options(${sanitizers})
target_compile_options(foyer_options INTERFACE ${sanitizers})
target_compile_definitions(foyer_options INTERFACE _GLIBCXX_ASSERTIONS)
if(FOYER_MACHINE STREQUAL fuzz)
  add_compile_options(-fsanitize=address,fuzzer-no-link)
endif()
