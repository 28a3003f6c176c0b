# The third-party libraries, compiled from Debian's sources for every machine: Debian's binaries
# use the red zone and cannot run in firmware. tools/fetch_sources.sh puts the sources in place.
set(deps ${PROJECT_SOURCE_DIR}/build/deps)

function(third_party_library name folder)
  list(TRANSFORM ARGN PREPEND ${folder}/ OUTPUT_VARIABLE sources)
  add_library(${name} STATIC ${sources})
  # Hidden, or they would stand in for the system's copies in the libraries that tests compare with.
  target_compile_options(${name} PRIVATE -O2 -w -fvisibility=hidden)
endfunction()

third_party_library(freetype ${deps}/freetype/src
  base/ftbase.c base/ftbitmap.c base/ftdebug.c base/ftglyph.c base/ftinit.c base/ftstroke.c
  base/ftsystem.c sfnt/sfnt.c smooth/smooth.c truetype/truetype.c)
target_include_directories(freetype SYSTEM PUBLIC
  ${CMAKE_CURRENT_LIST_DIR}/include ${deps}/freetype/include)
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY PUBLIC
  FT_CONFIG_OPTIONS_H=<freetype_options.h> FT_CONFIG_MODULES_H=<freetype_modules.h>)

third_party_library(zlib ${deps}/zlib adler32.c crc32.c inffast.c inflate.c inftrees.c zutil.c)
target_include_directories(zlib SYSTEM PUBLIC ${deps}/zlib)
target_compile_definitions(zlib PUBLIC Z_SOLO Z_PREFIX)

third_party_library(png ${deps}/libpng1.6
  png.c pngerror.c pngget.c pngmem.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c)
target_include_directories(png SYSTEM PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include ${deps}/libpng1.6)
target_link_libraries(png PRIVATE zlib)

# Copied, so that the cross compiler sees nothing else of the host's include folder.
set(installed ${FOYER_GENERATED}/third_party)
file(COPY /usr/include/lzma/LzmaDec.c /usr/include/lzma/LzmaDec.h /usr/include/lzma/Types.h
          /usr/include/uthash.h DESTINATION ${installed})
third_party_library(lzma ${installed} LzmaDec.c)
target_include_directories(lzma SYSTEM PUBLIC ${installed})
