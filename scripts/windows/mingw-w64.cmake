# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads, so that
# std::thread and std::async work). Used for the dependencies and for the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The prefixes of the dependencies built by scripts/windows/dependencias.sh, ';'-separated.
set(KESTRAVO_WINDOWS_PREFIXES "$ENV{KESTRAVO_WINDOWS_PREFIXES}" CACHE STRING
    "Prefixes of the Windows dependencies")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRAVO_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${KESTRAVO_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Only static archives: the programs must run without DLLs beside them.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# pkg-config sees only the Windows prefixes, never the machine's own libraries.
set(pkgconfig_dirs "")
foreach(prefix IN LISTS KESTRAVO_WINDOWS_PREFIXES)
  list(APPEND pkgconfig_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pkgconfig_dirs "${pkgconfig_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkgconfig_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# Tests and other built programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
