#!/usr/bin/env bash
# Installs the Debian 12 packages the plug-in needs: `build` for building it, `test` for building and
# running every test as well. Packages already present are skipped; nothing is fetched from elsewhere.
set -euo pipefail

build_packages=(
    g++ cmake ninja-build pkg-config git
    juce-modules-source
)

test_packages=(
    "${build_packages[@]}"
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    xvfb xauth
    ardour
)

case "${1:-}" in
    build) wanted=("${build_packages[@]}") ;;
    test)  wanted=("${test_packages[@]}") ;;
    *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# sudo starts its command with a clean environment, so the front end is handed through `env`.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo "${as_root[@]}")
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
