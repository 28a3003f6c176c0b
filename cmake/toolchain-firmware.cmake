# Cross-compiles PE32+ images for UEFI: MinGW's headers, none of its libraries.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

foreach(language C CXX ASM)
  set(CMAKE_${language}_COMPILER_TARGET x86_64-w64-windows-gnu)
  # Interrupts run on our stack, so there is no red zone; nobody unwinds or probes it either.
  set(CMAKE_${language}_FLAGS_INIT "-mno-red-zone -mno-stack-arg-probe -fno-stack-protector \
-fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections -fdata-sections -D_CRTIMP=")
endforeach()

set(cxx_headers /usr/lib/gcc/x86_64-w64-mingw32/12-win32/include/c++)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${cxx_headers} ${cxx_headers}/x86_64-w64-mingw32)

# A linker warning fails the build, as a compiler warning does.
set(CMAKE_CXX_LINK_EXECUTABLE "lld-link-16 -lldmingw -machine:x64 -WX -nodefaultlib -opt:ref,icf -brepro \
-map:<TARGET>.map <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES> -out:<TARGET>")
