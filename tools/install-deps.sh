#!/usr/bin/env bash
# Installs with apt-get only the Debian packages that are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  qt6-base-dev qt6-translations-l10n libgl-dev libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libsqlite3-dev
  fonts-wqy-microhei xvfb xauth imagemagick xdotool locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q </dev/null
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi
# The number rules' tables also run under the Chinese locale; make it where it is missing.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 </dev/null || echo "install-deps: could not make the zh_CN.UTF-8 locale" >&2
fi
