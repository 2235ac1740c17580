#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only those that are missing.
set -euo pipefail

packages=(cmake g++ pkg-config clang-format libgtest-dev libspdlog-dev libfmt-dev
          libbullet-dev nlohmann-json3-dev libcli11-dev libenet-dev
          libsdl2-dev libimgui-dev libstb-dev libgl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
          clang-14 libclang-rt-14-dev libbenchmark-dev libmimalloc-dev libabsl-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
