cmake_cruzado "$FUENTE" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_WINDOWS_CRYPTO=ON \
  -DZLIB_LIBRARY=/usr/$TRIPLE/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$TRIPLE/include
cmake_instalar
# A static libzip: its users must not import it from a DLL, and need what it links.
sed -i -E -e 's/^(Cflags:.*)$/\1 -DZIP_STATIC/' \
  -e 's/^Libs:.*$/Libs: -L${libdir} -lzip -lbcrypt -ladvapi32 -lz/' \
  -e '/^Libs.private:/d' "$PREFIJO/lib/pkgconfig/libzip.pc"
