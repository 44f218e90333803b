# instalar_paquetes PAQUETE...: installs the Debian packages of the list that are missing,
# with sudo when not run as root. Sourced, not run.

como_root() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

instalar_paquetes() {
  local faltan=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      faltan+=("$p")
    fi
  done
  [ ${#faltan[@]} -eq 0 ] && return 0
  echo "Instalando paquetes que faltan: ${faltan[*]}"
  como_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive como_root apt-get install -y -qq --no-install-recommends \
    "${faltan[@]}"
}
