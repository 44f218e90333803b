# ISA-L (Debian's libisal): its autotools build, static only. For MinGW its configure
# assembles with yasm whatever else is installed.
cd "$FUENTE"
./autogen.sh
./configure --host="$TRIPLE" --prefix="$PREFIJO" --libdir="$PREFIJO/lib" \
  --disable-shared --enable-static CC="$TRIPLE-gcc-posix"
make -j "$JOBS"
make install
