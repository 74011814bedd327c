# OpenSSL's libcrypto for Windows (bin/libcrypto-3-x64.dll with its import
# library and headers): SQLCipher's cipher, and the key derivation of the
# program. From Debian bookworm's source package. Sourced by
# scripts/deps/build.

openssl_source=(openssl bookworm)

openssl_build() {
  local target=$1 src=$2 prefix=$3
  [ "$target" = win64 ] || { echo "openssl: only built for win64" >&2; return 1; }
  win64_compilers
  cd "$src"
  # No TLS, sockets or engines: SQLCipher needs ciphers, HMAC, PBKDF2 and
  # random bytes.
  ./Configure mingw64 --prefix="$prefix" --libdir=lib shared no-tests no-engine no-module \
    no-legacy no-ui-console no-ssl no-tls no-dtls no-sock no-srp no-psk no-ct no-ocsp \
    no-cms no-ts no-comp no-async
  make -j"$JOBS" build_generated
  make -j"$JOBS" libcrypto-3-x64.dll
  mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
  cp libcrypto-3-x64.dll "$prefix/bin/"
  cp libcrypto.dll.a "$prefix/lib/"
  cp -r include/openssl "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/libcrypto.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: OpenSSL-libcrypto
Description: OpenSSL cryptography library
Version: $(. ./VERSION.dat && echo "$MAJOR.$MINOR.$PATCH")
Libs: -L\${libdir} -lcrypto
Cflags: -I\${includedir}
PC
}
