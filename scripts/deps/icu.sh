# ICU for Windows (bin/icu*.dll, headers, pkg-config files) with only the
# data the program looks up (scripts/win64/icu-data.txt): the Chinese
# collation. From Debian bookworm's source package: a native build of its
# tools first, then the cross build. Sourced by scripts/deps/build.

icu_source=(icu bookworm)

icu_key() {
  cat "$MARSHVEIL_ROOT/scripts/win64/icu-data.txt"
}

icu_build() {
  local target=$1 src=$2/source prefix=$3
  [ "$target" = win64 ] || { echo "icu: only built for win64" >&2; return 1; }
  local common=(--disable-tests --disable-samples --disable-extras --disable-icuio
                --disable-layoutex)
  local build=$PWD
  # The native build provides the tools the cross build runs.
  mkdir -p native && cd native
  "$src/configure" "${common[@]}" --with-data-packaging=archive --disable-static
  # With the data archive already in the host's byte order, ICU's data
  # makefile writes its list into data/out/tmp without making the folder.
  mkdir -p data/out/tmp
  make -j"$JOBS"

  # Keep only the data items the program looks up.
  local icupkg="$build/native/bin/icupkg" dat
  dat=$(ls "$src"/data/in/icudt*l.dat)
  export LD_LIBRARY_PATH="$build/native/lib"
  "$icupkg" -l "$dat" | sort >"$build/icu-items-all.txt"
  grep -v '^[[:space:]]*\(#\|$\)' "$MARSHVEIL_ROOT/scripts/win64/icu-data.txt" \
    >"$build/icu-keep-patterns.txt"
  grep -x -f "$build/icu-keep-patterns.txt" "$build/icu-items-all.txt" >"$build/icu-items-kept.txt"
  grep -v -x -F -f "$build/icu-items-kept.txt" "$build/icu-items-all.txt" \
    >"$build/icu-items-removed.txt"
  # icupkg names the items after the package file: keep its name.
  mkdir -p filtered
  "$icupkg" -r "$build/icu-items-removed.txt" "$dat" "filtered/$(basename "$dat")"
  cp "filtered/$(basename "$dat")" "$dat"
  unset LD_LIBRARY_PATH
  echo "ICU data items kept:"
  cat "$build/icu-items-kept.txt"

  mkdir -p "$build/cross" && cd "$build/cross"
  win64_compilers
  "$src/configure" "${common[@]}" --host="$WIN64_TRIPLE" --build="$(gcc -dumpmachine)" \
    --with-cross-build="$build/native" --prefix="$prefix" --disable-tools \
    --enable-shared --disable-static --with-data-packaging=library
  make -j"$JOBS"
  make install
}
