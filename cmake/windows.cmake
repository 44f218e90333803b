# What the Windows build adds: static programs (no DLL beside them), and each program's
# resources: its manifest, its version information and, for the desktop program, its icon.

add_link_options(-static -static-libgcc -static-libstdc++)
# Only static archives, whatever toolchain file came first (Qt's resets the suffixes): the
# MinGW folder holds zlib's import library beside its archive.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Resources of `target`, written `nombre`.exe: `manifiesto` from resources/windows/, and
# `icono` when given.
function(kestravo_recursos_windows target nombre descripcion manifiesto)
  set(KESTRAVO_RC_NOMBRE ${nombre})
  set(KESTRAVO_RC_DESCRIPCION ${descripcion})
  set(carpeta ${CMAKE_SOURCE_DIR}/resources/windows)
  configure_file(${carpeta}/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
  set(rc "#include <winuser.h>\n")
  string(APPEND rc "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${carpeta}/${manifiesto}\"\n")
  if(ARGC GREATER 4)
    string(APPEND rc "IDI_ICON1 ICON \"${ARGV4}\"\n")
  endif()
  string(APPEND rc "#include \"${target}_version.rc\"\n")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc CONTENT "${rc}")
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
