#!/usr/bin/env bash
# Installs the Debian 12 packages Peekshot builds and runs with, skipping those already present.
# Runs apt-get as root, or through sudo when invoked by another user.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev librecast-dev libglm-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl1 libgles-dev
  libopenal-dev libstb-dev fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev libcli11-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool ccache graphviz
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
echo "install-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
