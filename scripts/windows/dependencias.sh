#!/usr/bin/env bash
# Builds the Windows program's libraries from Debian's own source packages, statically,
# with MinGW-w64, into a cache outside the checkout, once per machine: each library lands
# in a folder named after its source version and the hash of its recipe, so a new Debian
# version or a changed recipe builds again and nothing else does.
#
#   dependencias.sh          the libraries of the core and the tests
#   dependencias.sh --qt     also Qt (qtbase), for the desktop program: about 40 minutes cold
#
# Prints the prefixes, ';'-separated, on standard output; everything else goes to stderr.
set -euo pipefail
source "$(dirname "$0")/comun.sh"

bibliotecas=(libdeflate libisal expat libzip libxlsxwriter googletest)
if [ "${1:-}" = --qt ]; then bibliotecas+=(qt6-base); fi

# Building a library needs the machine's host packages and Debian's source entries.
"$SCRIPTS_WINDOWS/paquetes.sh" >&2
agregar_fuentes >&2

prefijos=()

cmake_cruzado() {
  local fuente="$1"
  shift
  cmake -S "$fuente" -B "$OBRA" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$SCRIPTS_WINDOWS/mingw-w64.cmake" \
    -DKESTRAVO_WINDOWS_PREFIXES="$(IFS=';'; echo "${prefijos[*]}")" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIJO" -DCMAKE_INSTALL_LIBDIR=lib \
    "$@"
}

cmake_instalar() {
  cmake --build "$OBRA" --parallel "$JOBS"
  cmake --install "$OBRA"
}

# Unpacks source package $1 at version $2 (with Debian's patches applied) into $3.
traer_fuente() {
  local paquete="$1" version="$2" destino="$3" bajada
  bajada="$(mktemp -d "$KESTRAVO_WINDOWS_CACHE/bajada.XXXXXX")"
  if ! (cd "$bajada" && apt-get source -qq "$paquete=$version" >/dev/null 2>&1); then
    rm -rf "$bajada"
    return 1
  fi
  rm -rf "$destino"
  mv "$(find "$bajada" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$destino"
  rm -rf "$bajada"
}

construir() {
  local paquete="$1" receta="$SCRIPTS_WINDOWS/recetas/$1.sh" huella version
  huella="$(cat "$receta" "$SCRIPTS_WINDOWS/mingw-w64.cmake" | sha256sum | cut -c1-12)"
  # Newest first; a version the archive lists but no longer serves is skipped.
  for version in $(apt-cache showsrc --only-source "$paquete" | sed -n 's/^Version: //p' |
                   sort -u -r -V); do
    PREFIJO="$KESTRAVO_WINDOWS_CACHE/$paquete-$version-$huella"
    if [ -f "$PREFIJO/.listo" ]; then
      prefijos+=("$PREFIJO")
      return 0
    fi
    FUENTE="$KESTRAVO_WINDOWS_CACHE/fuentes/$paquete-$version"
    if ! traer_fuente "$paquete" "$version" "$FUENTE"; then
      echo "No se pudo descargar $paquete $version; se prueba una versión anterior." >&2
      continue
    fi
    OBRA="$KESTRAVO_WINDOWS_CACHE/obra/$paquete-$version-$huella"
    VERSION_ORIGEN="${version%%-*}"
    rm -rf "$PREFIJO" "$OBRA"
    mkdir -p "$PREFIJO" "$OBRA"
    echo "Construyendo $paquete $version para Windows..." >&2
    local inicio=$SECONDS
    (
      set -euo pipefail
      export FUENTE OBRA PREFIJO VERSION_ORIGEN TRIPLE JOBS
      source "$receta"
    ) >&2
    echo "$paquete $version: $((SECONDS - inicio)) s" >&2
    touch "$PREFIJO/.listo"
    rm -rf "$OBRA" "$FUENTE"
    prefijos+=("$PREFIJO")
    return 0
  done
  echo "No se pudo obtener el código fuente de $paquete." >&2
  return 1
}

mkdir -p "$KESTRAVO_WINDOWS_CACHE/fuentes" "$KESTRAVO_WINDOWS_CACHE/obra"
for b in "${bibliotecas[@]}"; do
  construir "$b"
done
(IFS=';'; echo "${prefijos[*]}")
