# libdeflate has no CMake build; its Makefile names the static library for Windows
# libdeflatestatic.lib.
make -C "$FUENTE" -j "$JOBS" CC="$TRIPLE-gcc-posix" AR="$TRIPLE-ar" libdeflatestatic.lib
mkdir -p "$PREFIJO/include" "$PREFIJO/lib/pkgconfig"
cp "$FUENTE/libdeflate.h" "$PREFIJO/include/"
cp "$FUENTE/libdeflatestatic.lib" "$PREFIJO/lib/libdeflate.a"
cat > "$PREFIJO/lib/pkgconfig/libdeflate.pc" <<PC
prefix=$PREFIJO
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: libdeflate
Description: Fast implementation of DEFLATE, zlib, and gzip
Version: $VERSION_ORIGEN
Libs: -L\${libdir} -ldeflate
Cflags: -I\${includedir}
PC
