# Qt for Windows: the Core, Gui, Widgets and Test modules with the Windows
# platform plugin, the GIF reader and the native style. From Debian
# bookworm's source package, built with the host's Qt tools of the same
# version (moc, rcc, uic). Sourced by scripts/deps/build.

qt_source=(qt6-base bookworm)

qt_key() {
  dpkg-query -W -f='${Package} ${Version}\n' qt6-base-dev-tools
  cat "$MARSHVEIL_ROOT/cmake/mingw-w64.cmake"
}

qt_build() {
  local target=$1 src=$2 prefix=$3
  [ "$target" = win64 ] || { echo "qt: only built for win64" >&2; return 1; }
  win64_compilers
  "$src/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
    -release -shared -nomake examples -nomake tests -nomake benchmarks \
    -no-pkg-config -no-opengl -no-dbus -no-icu -no-zstd -no-feature-vulkan \
    -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent \
    -no-feature-printsupport -no-feature-androiddeployqt -no-feature-jpeg -no-feature-ico \
    -no-feature-tabletevent -no-feature-direct2d1_1 \
    -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -qt-doubleconversion \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$MARSHVEIL_ROOT/cmake/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/cmake
  cmake --build . --parallel "$JOBS"
  cmake --install .
}
