# Shared by the Windows build scripts: where things live and how a host package is installed.
# Sourced, not run.

# Built dependencies live outside the checkout so that every clone on the machine shares
# them; each library in a folder named after its source version and the hash of its recipe.
KESTRAVO_WINDOWS_CACHE="${KESTRAVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestravo-windows}"
TRIPLE=x86_64-w64-mingw32
SCRIPTS_WINDOWS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOBS="${JOBS:-$(nproc)}"

source "$SCRIPTS_WINDOWS/../instalar_paquetes.sh"

# Source entries for the archive the machine already installs from, so that apt-get source
# fetches the very sources of the Linux build's libraries.
agregar_fuentes() {
  local destino=/etc/apt/sources.list.d/kestravo-fuentes.sources
  [ -f "$destino" ] && return 0
  local contenido="" f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qE '^Types:.*\bdeb\b' "$f" || continue
    contenido+="$(sed -E 's/^Types:.*/Types: deb-src/' "$f")"$'\n\n'
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    local lineas
    lineas="$(grep -E '^deb ' "$f" | sed -E 's/^deb /deb-src /' || true)"
    [ -n "$lineas" ] || continue
    local origen="${destino%.sources}.list"
    printf '%s\n' "$lineas" | como_root tee -a "$origen" >/dev/null
  done
  if [ -n "$contenido" ]; then
    printf '%s' "$contenido" | como_root tee "$destino" >/dev/null
  else
    como_root touch "$destino"
  fi
  como_root apt-get update -qq
}

# The version apt-get source takes for a source package.
version_fuente() {
  apt-get source --print-uris --only-source "$1" 2>/dev/null |
    sed -nE "s/.*'[^']*\.dsc' ${1}_([^ ]+)\.dsc .*/\1/p" | head -n 1
}

# A Wine prefix of our own, made once, without the Mono and Gecko installers that would
# otherwise be offered on its first start.
preparar_wine() {
  export WINEPREFIX="${WINEPREFIX:-$KESTRAVO_WINDOWS_CACHE/wine}"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparando Wine en $WINEPREFIX..." >&2
    wineboot --init >&2 2>/dev/null || true
    wineserver --wait || true
  fi
}
