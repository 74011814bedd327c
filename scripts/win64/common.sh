# Shared by the Windows build scripts: Wine, and where the program's DLLs
# are found. Sourced, not run; brings scripts/common.sh along.

source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"

# Sets up Wine for the build's Windows programs: the prefix (made on first
# use) and quiet logs.
win64_wine_prefix() {
  export WINEPREFIX=${WINEPREFIX:-$(mv_cache_root)/wine}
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
  local file
  for file in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    dirname "$(readlink -f "$("$WIN64_TRIPLE-g++-posix" -print-file-name="$file")")"
  done | sort -u
}

# A folder of the host's CJK fonts, for Qt's offscreen platform on Windows,
# which reads the fonts of one folder (QT_QPA_FONTDIR).
win64_font_folder() {
  local folder
  folder="$(mv_cache_root)/fonts"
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
