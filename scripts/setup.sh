#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
source "$(dirname "$0")/instalar_paquetes.sh"

packages=(
  build-essential cmake make pkg-config ccache
  libzip-dev libexpat1-dev libxlsxwriter-dev libdeflate-dev libisal-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev
  # The only fonts the desktop tests see (tests/app/fuentes_de_prueba.cpp): whatever else
  # a machine has, their widths stay the same.
  fonts-dejavu-core fonts-noto-color-emoji
  unzip time
)

# `setup.sh fuzz`: also the compiler and runtime of the fuzz targets; `setup.sh guia`: also
# what builds the accountants' guide (pandoc joins its pages, jq reads the converter's JSON,
# and the pictures of the program ask for Arial, which Liberation Sans stands in for with the
# same metrics on every machine).
case "${1:-}" in
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  guia) packages+=(pandoc jq fonts-liberation2) ;;
esac

instalar_paquetes "${packages[@]}"
