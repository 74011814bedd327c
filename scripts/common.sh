# Shared by scripts/setup, scripts/windows and the scripts of scripts/win64
# and scripts/deps: Debian packages, locales, the project's own apt
# configuration for source packages, and the cache of libraries built from
# them. Sourced, not run.

MARSHVEIL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The target of the Windows build, as the toolchain file names it.
WIN64_TRIPLE=$(sed -n 's/^set(MARSHVEIL_MINGW_TRIPLE \(.*\))$/\1/p' \
  "$MARSHVEIL_ROOT/cmake/mingw-w64.cmake")

# Makes the Windows compilers and tools the ones builds find (CC, CXX, ...).
win64_compilers() {
  export CC=$WIN64_TRIPLE-gcc-posix CXX=$WIN64_TRIPLE-g++-posix
  export AR=$WIN64_TRIPLE-ar RANLIB=$WIN64_TRIPLE-ranlib STRIP=$WIN64_TRIPLE-strip
  export RC=$WIN64_TRIPLE-windres
}

# The build folder of a preset of CMakePresets.json: build/ for `default`,
# build-NAME/ for the others.
mv_preset_folder() {
  if [ "$1" = default ]; then
    echo "$MARSHVEIL_ROOT/build"
  else
    echo "$MARSHVEIL_ROOT/build-$1"
  fi
}

# The cmake options that put ccache in front of the compiler, when it is
# installed (none otherwise), for a configure with a preset.
mv_launcher_options() {
  if command -v ccache >/dev/null 2>&1; then
    echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}

# Where built libraries, fetched sources and the apt lists are kept.
mv_cache_root() { echo "${MARSHVEIL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marshveil}"; }

# Runs a command as root: through sudo when not root already.
mv_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Installs the Debian packages named, when any is missing.
mv_install() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  mv_as_root apt-get update
  mv_as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# Generates the locale NAME (as de_DE.UTF-8) when the system lacks it.
mv_ensure_locale() {
  local name=$1 short
  short=$(sed 's/\.UTF-8$/.utf8/' <<<"$name")
  if locale -a 2>/dev/null | grep -qix "$short"; then
    return 0
  fi
  echo "Generating the $name locale"
  if grep -q "^# *$name UTF-8" /etc/locale.gen; then
    mv_as_root sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$name UTF-8" /etc/locale.gen; then
    echo "$name UTF-8" | mv_as_root tee -a /etc/locale.gen >/dev/null
  fi
  mv_as_root locale-gen >/dev/null
}

# --- Source packages through an apt configuration of the project's own -----
# The system's apt configuration is never changed: the deb-src entries, the
# lists they bring and apt's download cache live under the cache folder.

# The suites whose source packages the builds take: the Windows libraries
# come from bookworm, SQLCipher from trixie.
MV_APT_SUITES=(bookworm trixie)

mv_apt_folder() { echo "$(mv_cache_root)/apt"; }

# apt-get with the project's configuration: its sources only, its lists.
mv_apt_get() {
  local folder
  folder=$(mv_apt_folder)
  apt-get -o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$folder/sources.list.d" \
    -o Dir::State::Lists="$folder/lists" -o Dir::Cache="$folder/cache" \
    -o APT::Sandbox::User="$(id -un)" "$@"
}

# Writes the project's deb-src entries (the archive the system's bookworm
# packages come from) and reads their lists when they are new or changed.
mv_apt_ready() {
  local folder uri entry
  folder=$(mv_apt_folder)
  uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null |
    awk '$2 == "bookworm" { print $1; exit }')
  entry="# Source packages for Marshveil's own builds (scripts/common.sh).
Types: deb-src
URIs: ${uri:-http://deb.debian.org/debian/}
Suites: ${MV_APT_SUITES[*]}
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  mkdir -p "$folder/sources.list.d" "$folder/lists/partial" "$folder/cache/archives/partial"
  if [ "$(cat "$folder/sources.list.d/marshveil.sources" 2>/dev/null)" != "$entry" ]; then
    printf '%s\n' "$entry" >"$folder/sources.list.d/marshveil.sources"
    rm -f "$folder/lists/updated"
  fi
  if [ ! -e "$folder/lists/updated" ]; then
    echo "Reading the source lists of ${MV_APT_SUITES[*]} into $folder" >&2
    mv_apt_get update >"$folder/update.log" 2>&1 ||
      { cat "$folder/update.log" >&2; return 1; }
    if grep -q '^\(W\|E\): ' "$folder/update.log"; then
      cat "$folder/update.log" >&2
      return 1
    fi
    touch "$folder/lists/updated"
  fi
}

# Fetches the source packages named as NAME/SUITE into FOLDER (the .dsc,
# tarballs and Debian changes, unpacked later) and prints a line
# "NAME VERSION" for each. A version the lists name but the archive no
# longer has (a point release moved on) reads the lists once more.
mv_fetch_sources() {
  local folder=$1
  shift
  mv_apt_ready
  mkdir -p "$folder"
  local attempt selected
  for attempt in 1 2; do
    selected=$(cd "$folder" &&
      mv_apt_get source --download-only "$@" 2>&1 | tee "$folder/fetch.log" |
      sed -n "s/^Selected version '\(.*\)' ([a-z]*) for \(.*\)$/\2 \1/p") || true
    if [ "$(grep -c . <<<"$selected")" -eq $# ] && ! grep -q '^E:' "$folder/fetch.log"; then
      echo "$selected"
      return 0
    fi
    rm -f "$(mv_apt_folder)/lists/updated"
    ((attempt == 2)) || mv_apt_ready
  done
  cat "$folder/fetch.log" >&2
  echo "fetching the source packages $* failed" >&2
  return 1
}

# Unpacks the source package NAME at VERSION from the FOLDER of fetched
# sources into DIR (Debian's patches applied).
mv_unpack_source() {
  local folder=$1 name=$2 version=$3 dir=$4
  local dsc="$folder/${name}_${version#*:}.dsc"
  [ -f "$dsc" ] || { echo "no $dsc" >&2; return 1; }
  rm -rf "$dir"
  dpkg-source --no-check -x "$dsc" "$dir" >"$dir.unpack.log" 2>&1 ||
    { cat "$dir.unpack.log" >&2; return 1; }
}

# The first 16 hex digits of the SHA-256 of standard input: a cache key.
mv_key() { sha256sum | cut -c1-16; }

# Runs a build step with its output in LOG; on failure shows the log's end
# and fails.
mv_logged() {
  local log=$1
  shift
  local status=0
  ( set -euo pipefail; "$@" ) >"$log" 2>&1 || status=$?
  if ((status)); then
    tail -n 60 "$log" >&2
    echo "failed; the whole log is $log" >&2
  fi
  return $status
}
