# Static qtbase with Core, Gui and Widgets only, the windows platform plugin, the
# windowsvista style and the ico image plugin; the host tools come from Debian's
# qt6-base-dev-tools through -qt-host-path. Debian's tarball lacks the wintab headers, hence
# no tablet events; DirectWrite's font database needs direct2d in 6.4.
mkdir -p "$OBRA"
cd "$OBRA"
"$FUENTE/configure" -prefix "$PREFIJO" \
  -xplatform win32-g++ -device-option CROSS_COMPILE=$TRIPLE- \
  -release -static -static-runtime -qt-host-path /usr \
  -nomake examples -nomake tests -no-pch \
  -no-feature-tabletevent -no-feature-sql -no-feature-network -no-feature-xml \
  -no-feature-printsupport -no-feature-concurrent -no-feature-testlib \
  -no-feature-jpeg -no-feature-gif \
  -no-opengl -no-feature-vulkan -no-dbus -direct2d \
  -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion \
  -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DZLIB_LIBRARY=/usr/$TRIPLE/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$TRIPLE/include \
  -DCMAKE_TOOLCHAIN_FILE="$SCRIPTS_WINDOWS/mingw-w64.cmake"
cmake --build . --parallel "$JOBS"
cmake --install .
