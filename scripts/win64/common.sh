# Shared by the Windows build scripts: where things live, and package installs.
# Sourced, not run.

# The Debian source packages the Windows dependencies are built from.
WIN64_SOURCE_PACKAGES=(qt6-base icu openssl sqlcipher giflib)

win64_cache_root() { echo "${MARSHVEIL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marshveil}"; }

# Installs the Debian packages named, when any is missing.
win64_install() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]})) || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Adds deb-src entries for Debian bookworm when apt has none: a file of its
# own beside the existing entries, with the same archives and keyrings.
win64_ensure_deb_src() {
  if apt-get indextargets 'Created-By: Sources' 2>/dev/null | grep -q .; then
    return 0
  fi
  local sudo="" list=/etc/apt/sources.list.d/marshveil-deb-src.sources
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  local entries
  entries=$(
    # deb822 files: every enabled "deb" stanza of bookworm, as deb-src.
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] && [ "$file" != "$list" ] || continue
      awk -v RS= -v ORS='\n\n' '
        /(^|\n)Suites:[^\n]*bookworm/ && /(^|\n)Types:[^\n]*deb([ \t]|$|\n)/ &&
        !/(^|\n)Enabled:[ \t]*no/ {
          sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
        }' "$file"
    done
    # One-line lists: "deb [options] URI bookworm... components".
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$file" ] || continue
      awk '$1 == "deb" && / bookworm/ {
        $1 = ""; options = ""
        if ($2 ~ /^\[/) { while ($2 !~ /\]$/) { options = options " " $2; $2 = ""; $0 = $0 }
                          options = options " " $2; $2 = "" }
        $0 = $0; uri = $1; suite = $2; $1 = ""; $2 = ""
        sub(/^ +/, ""); gsub(/[][]/, "", options); sub(/^ +/, "", options)
        print "Types: deb-src"; print "URIs: " uri; print "Suites: " suite
        print "Components: " $0
        n = split(options, kv, " ")
        for (i = 1; i <= n; i++) if (kv[i] ~ /^signed-by=/) print "Signed-By: " substr(kv[i], 11)
        print ""
      }' "$file"
    done)
  if [ -z "$entries" ]; then
    echo "No Debian bookworm entry found in apt's sources to add deb-src beside" >&2
    return 1
  fi
  echo "Adding Debian source entries: $list"
  printf '# Source packages for the Windows build of Marshveil (scripts/windows).\n%s\n' \
    "$entries" | $sudo tee "$list" >/dev/null
  $sudo apt-get update
}

# Sets up Wine for the build's Windows programs: the prefix (made on first
# use) and quiet logs.
win64_wine_prefix() {
  export WINEPREFIX=${WINEPREFIX:-$(win64_cache_root)/wine}
  export WINEDEBUG=${WINEDEBUG:--all}
  # No Mono or Gecko: nothing here is .NET or HTML, and they cannot be fetched.
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
      flock 9
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Making the Wine prefix $WINEPREFIX" >&2
        wineboot --init >/dev/null 2>&1 || true
        # Every Chinese Windows has SimSun (宋体): here the host's song
        # typeface stands in for it under both names.
        local name
        for name in SimSun 宋体; do
          wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" /t REG_SZ \
            /d 'AR PL UMing CN' /f >/dev/null 2>&1 || true
        done
        wineserver --wait
      fi
    ) 9>"$WINEPREFIX.lock"
  fi
}

# The Wine prefix, and the DLL search path of the build's programs: the
# dependency folder DEPS and the compiler's runtime DLLs.
win64_wine_environment() {
  local deps=${1:-}
  win64_wine_prefix
  local dirs=() dir path=""
  [ -n "$deps" ] && dirs+=("$deps/bin" "$deps/lib")
  while read -r dir; do dirs+=("$dir"); done < <(win64_runtime_dirs)
  for dir in "${dirs[@]}"; do
    path+="${path:+;}Z:${dir//\//\\}"
  done
  export WINEPATH="$path"
}

# The folders of the compiler's runtime DLLs (libstdc++, libgcc, winpthread).
win64_runtime_dirs() {
  local triple=x86_64-w64-mingw32 file
  for file in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    dirname "$(readlink -f "$($triple-g++-posix -print-file-name="$file")")"
  done | sort -u
}

# A folder of the host's CJK fonts, for Qt's offscreen platform on Windows,
# which reads the fonts of one folder (QT_QPA_FONTDIR).
win64_font_folder() {
  local folder
  folder="$(win64_cache_root)/fonts"
  mkdir -p "$folder"
  local font
  for font in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
              /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc \
              /usr/share/fonts/truetype/arphic/uming.ttc \
              /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
    [ -f "$font" ] && ln -sfn "$font" "$folder/"
  done
  echo "$folder"
}

# The zh_CN.UTF-8 locale: Wine takes its Windows locale (and so the system
# code page, 936) from it, and needs a UTF-8 locale for Chinese file names.
win64_ensure_locale() {
  if locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
    return 0
  fi
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Making the zh_CN.UTF-8 locale"
  if grep -q '^# *zh_CN.UTF-8 UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  elif ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen
}

# Fetches the source packages (from bookworm itself, not its updates, so
# that the versions change only with a point release) into FOLDER, and
# prints each package's name and version.
win64_fetch_sources() {
  local folder=$1 selected
  mkdir -p "$folder"
  selected=$(cd "$folder" &&
    apt-get source --download-only "${WIN64_SOURCE_PACKAGES[@]/%//bookworm}" 2>&1 |
    tee "$folder/fetch.log" |
    sed -n "s/^Selected version '\(.*\)' (bookworm) for \(.*\)$/\2 \1/p") || true
  if [ "$(grep -c . <<<"$selected")" -ne "${#WIN64_SOURCE_PACKAGES[@]}" ] ||
     grep -q '^E:' "$folder/fetch.log"; then
    cat "$folder/fetch.log" >&2
    echo "fetching the source packages failed" >&2
    return 1
  fi
  echo "$selected"
}

# The key of a dependency build: the source versions (SELECTED), the
# compilers, the host's Qt tools and the build recipe.
win64_deps_key() {
  local repo
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  {
    echo "$1"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
    gcc --version | head -n 1
    dpkg-query -W -f='${Version}\n' qt6-base-dev-tools
    cd "$repo" && cat scripts/win64/build-deps scripts/win64/icu-data.txt cmake/mingw-w64.cmake
  } | sha256sum | cut -c1-16
}
