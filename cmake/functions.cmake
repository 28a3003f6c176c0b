# The few functions that the rest of the build is written in.

# foyer_glob(VARIABLE FOLDER...): the C++ sources below the folders.
function(foyer_glob variable)
  list(TRANSFORM ARGN REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/\\1/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# foyer_subfolders(VARIABLE FOLDER): the names of the folders in a folder.
function(foyer_subfolders variable folder)
  set(base ${PROJECT_SOURCE_DIR}/${folder})
  file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${base} ${base}/*/*.cpp)
  list(TRANSFORM sources REPLACE "/.*" "")
  list(REMOVE_DUPLICATES sources)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# foyer_library(NAME SOURCE...): code that runs in firmware, held to its rules on the host too.
function(foyer_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC foyer_options)
  target_compile_options(${name} PRIVATE ${FOYER_FREESTANDING})
endfunction()

# foyer_image(NAME [DRIVER] ENTRY FUNCTION SOURCES ... LIBRARIES ...): NAME.efi, an application
# or a boot-service driver.
function(foyer_image name)
  cmake_parse_arguments(PARSE_ARGV 1 image DRIVER ENTRY "SOURCES;LIBRARIES")
  add_executable(${name} ${image_SOURCES})
  set_target_properties(${name} PROPERTIES SUFFIX .efi LINKER_LANGUAGE CXX)
  target_link_libraries(${name} PRIVATE ${image_LIBRARIES} foyer_platform)
  target_link_options(${name} PRIVATE -entry:${image_ENTRY}
    -subsystem:$<IF:$<BOOL:${image_DRIVER}>,efi_boot_service_driver,efi_application>)
endfunction()

# foyer_setting(NAME TYPE DEFAULT DESCRIPTION): a build setting. -DFOYER_SOME_NAME=value overrides
# it, and code reads it as kSomeName. TYPE is a C++ integer type, "text" or "wide_text".
function(foyer_setting name type default description)
  if(NOT DEFINED FOYER_${name})
    set(FOYER_${name} "${default}")
    set(FOYER_${name} "${default}" PARENT_SCOPE)
  endif()

  set(constant k)
  string(REGEX MATCHALL "[A-Z0-9]+" words ${name})
  foreach(word IN LISTS words)
    string(SUBSTRING ${word} 0 1 initial)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOLOWER "${rest}" rest)
    string(APPEND constant ${initial}${rest})
  endforeach()

  if(type STREQUAL text)
    set(definition "char ${constant}[] = \"${FOYER_${name}}\"")
  elseif(type STREQUAL wide_text)
    set(definition "char16_t ${constant}[] = u\"${FOYER_${name}}\"")
  else()
    set(definition "${type} ${constant} = ${FOYER_${name}}")
  endif()
  set_property(GLOBAL APPEND_STRING PROPERTY FOYER_SETTINGS
               "\n// ${description}\ninline constexpr ${definition};\n")
endfunction()

function(foyer_write_settings header)
  get_property(settings GLOBAL PROPERTY FOYER_SETTINGS)
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT
       "// Generated from cmake/settings.cmake.\n#pragma once\n\n#include <cstdint>\n@settings@")
endfunction()
