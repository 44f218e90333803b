#!/usr/bin/env bash
# Installs the host packages the Windows build and its tests need, only those missing.
set -euo pipefail
source "$(dirname "$0")/comun.sh"
instalar_paquetes \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  mingw-w64-x86-64-dev libz-mingw-w64-dev \
  cmake ninja-build pkg-config dpkg-dev yasm autoconf automake libtool \
  qt6-base-dev qt6-base-dev-tools \
  wine wine64 nsis zip xvfb xauth
