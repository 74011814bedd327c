# SQLCipher, the encrypted SQLite that reads info.mvd: a static library
# (lib/libsqlcipher.a, include/sqlcipher/sqlite3.h, lib/pkgconfig/sqlcipher.pc)
# for the program and the data tool, on Linux and on Windows alike.
#
# From Debian trixie's source package (SQLCipher 4.6.1, SQLite 3.46.1): the
# one-file amalgamation is generated on this machine (it needs tclsh) and
# compiled for the target with OpenSSL's libcrypto as its cipher: the
# system's on Linux, the OpenSSL recipe's on Windows. Sourced by
# scripts/deps/build.

sqlcipher_source=(sqlcipher trixie)

sqlcipher_builds_on() {
  [ "$1" = win64 ] && echo openssl
  return 0
}

sqlcipher_key() {
  # The headers of the system's libcrypto are compiled in on Linux.
  [ "$1" = linux ] && dpkg-query -W -f='${Package} ${Version}\n' libssl-dev
  tclsh <<<'puts [info patchlevel]'
}

# What the program needs and nothing more. SQLCipher's settings: a codec,
# temporary tables in memory, OpenSSL, and no log of its own on standard
# error (a failure reaches the program as an error code and text). No
# extension loading, JSON, full-text search or R-tree, and a schema's
# functions are not trusted: a database file from a stranger finds no code
# there to reach. Memory statistics stay on for the heap limit of the
# program's connections; a column's declared collation can be asked for
# (the program keeps a table in memory only when it is its own). The key is in every copy of the program, so
# keeping SQLCipher's buffers out of swap (mlock, a system call and a split
# memory map for each buffer of each connection) protects nothing.
sqlcipher_options=(
  -DSQLITE_HAS_CODEC -DSQLCIPHER_CRYPTO_OPENSSL -DSQLITE_TEMP_STORE=2
  -DSQLCIPHER_OMIT_DEFAULT_LOGGING -DOMIT_MEMLOCK
  -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_MEMSTATUS=1
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_JSON -DSQLITE_TRUSTED_SCHEMA=0
  -DSQLITE_SECURE_DELETE -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_COLUMN_METADATA
)

sqlcipher_build() {
  local target=$1 src=$2 prefix=$3
  # The amalgamation sqlite3.c and sqlite3.h, made by the build machine's
  # compiler and tclsh whatever the target.
  mkdir -p amalgamation
  (cd amalgamation && "$src/configure" --disable-tcl --with-crypto-lib=none \
     --disable-readline --disable-shared >configure.log &&
   make -j"$JOBS" sqlite3.c sqlite3.h >make.log)

  local cc cflags=(-O2 -fno-strict-aliasing "${sqlcipher_options[@]}") libs
  case $target in
    linux)
      cc=gcc
      cflags+=(-fPIC -DHAVE_USLEEP=1)
      libs="-lsqlcipher -lm"
      ;;
    win64)
      cc=$WIN64_TRIPLE-gcc-posix
      cflags+=(-I"$DEPS_openssl/include")
      libs="-lsqlcipher"
      ;;
  esac
  "$cc" "${cflags[@]}" -c amalgamation/sqlite3.c -o sqlite3.o
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/sqlcipher"
  local ar=ar
  [ "$target" = win64 ] && ar=$WIN64_TRIPLE-ar
  "$ar" rcs "$prefix/lib/libsqlcipher.a" sqlite3.o
  cp amalgamation/sqlite3.h "$src/src/sqlite3ext.h" "$prefix/include/sqlcipher/"
  cat >"$prefix/lib/pkgconfig/sqlcipher.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLCipher
Description: SQL database engine with encryption (static)
Version: $(cat "$src/VERSION")
Requires: libcrypto
Libs: -L\${libdir} $libs
Cflags: -I\${includedir} -DSQLITE_HAS_CODEC
EOF
}
