# giflib for Windows (lib/libgif.a and gif_lib.h): the GIF writer of the
# map generator, which the Windows build runs under Wine. From Debian
# bookworm's source package. Sourced by scripts/deps/build.

giflib_source=(giflib bookworm)

giflib_build() {
  local target=$1 src=$2 prefix=$3
  [ "$target" = win64 ] || { echo "giflib: only built for win64" >&2; return 1; }
  win64_compilers
  local objects=() file
  for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    $CC -O2 -c "$src/$file.c" -o "$file.o"
    objects+=("$file.o")
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  $AR rcs "$prefix/lib/libgif.a" "${objects[@]}"
  cp "$src/gif_lib.h" "$prefix/include/"
}
