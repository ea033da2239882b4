#!/usr/bin/env bash
# Builds the plug-in in Release and installs it for the current user: the bundle into ~/.vst3 and the
# factory presets into the preset folder, beside an empty folder for the user's own presets.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

"$root/scripts/install-dependencies.sh" build

# The "release" workflow in CMakePresets.json builds the bundle alone, without the tests (and so
# without GoogleTest), in build/release.
cmake --workflow --preset release
build="$root/build/release"

bundle="$build/KorvelinQuindle4_artefacts/Release/VST3/KorvelinQuindle4.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/KorvelinQuindle4.vst3"
cp -R "$bundle" "$HOME/.vst3/"

presets="$HOME/.local/share/Korvelin/Quindle v4/Presets"
mkdir -p "$presets/Factory" "$presets/User"
if compgen -G "$root/presets/Factory/*.kq" > /dev/null; then
    cp "$root"/presets/Factory/*.kq "$presets/Factory/"
fi

echo "Installed $HOME/.vst3/KorvelinQuindle4.vst3"
echo "Factory presets in $presets/Factory"
