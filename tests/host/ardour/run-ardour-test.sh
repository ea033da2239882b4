#!/bin/bash
# Hosts the built VST3 bundle in Ardour 7 without a GUI or sound hardware.
#
#   run-ardour-test.sh <absolute path of KorvelinQuindle4.vst3> <directory of hosts-plugin.lua>
#
# Ardour keeps its plug-in cache, scan log and configuration under the user's home, so the run
# gets a throw-away home: it neither depends on nor disturbs the real one, for root in CI and
# for a developer alike.
set -euo pipefail

fail() {
    echo "ARDOUR HOST TEST FAILED: $*" >&2
    exit 1
}

[[ $# -eq 2 ]] || fail "usage: $0 <bundle.vst3> <script dir>"
bundle=$1
script_dir=$2
script=$script_dir/hosts-plugin.lua
ardour_libs=/usr/lib/ardour7
scanner=$ardour_libs/ardour-vst3-scanner

[[ -d $bundle ]] || fail "no plug-in bundle at $bundle (build the KorvelinQuindle4_VST3 target first)"
[[ -f $script ]] || fail "missing $script"
command -v ardour7-lua >/dev/null || fail "ardour7-lua not found (install the Debian package 'ardour')"
[[ -x $scanner ]] || fail "$scanner not found (install the Debian package 'ardour')"
command -v timeout >/dev/null || fail "timeout(1) not found"

work=$(mktemp -d "${TMPDIR:-/tmp}/quindle-ardour.XXXXXX")
trap 'rm -rf "$work"' EXIT

export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CACHE_HOME=$HOME/.cache
export XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
# Nothing from the caller's desktop or audio setup may leak into the run.
unset DISPLAY WAYLAND_DISPLAY JACK_DEFAULT_SERVER JACK_PROMISCUOUS_SERVER ARDOUR_VST3_PATH VST3_PATH
# Lua formats and parses numbers with the C locale's decimal point only.
export LC_ALL=C

# A copy, so a rebuild while the test runs cannot pull the module from under Ardour. Ardour
# ignores a cache entry unless the module is older than the cache file, and the scanner stamps
# the cache with a whole-second time, so a module written in the same second as the scan would
# silently not be found: date the copy back.
installed=$HOME/.vst3/$(basename "$bundle")
cp -R "$bundle" "$installed"
find "$installed" -exec touch -h -d @946684800 {} +

# The headless session never scans by itself; it only reads the scanner's cache, whose file
# name is a hash of the bundle path exactly as spelled here, so the path must be absolute.
echo "== scanning $installed"
if ! scan_log=$(LD_LIBRARY_PATH=$ardour_libs timeout -k 10 60 "$scanner" -f "$installed" 2>&1); then
    echo "$scan_log"
    fail "the VST3 scanner failed on the bundle"
fi
echo "$scan_log"
shopt -s nullglob
caches=("$XDG_CACHE_HOME"/ardour7/vst/*.v3i)
shopt -u nullglob
[[ ${#caches[@]} -eq 1 ]] || fail "the scanner wrote ${#caches[@]} cache files, expected 1"
grep -q '<VST3Info ' "${caches[0]}" || fail "the scanner found no plug-in class in the bundle: $(cat "${caches[0]}")"

echo "== hosting in Ardour"
log=$work/ardour.log
set +e
timeout -k 10 120 ardour7-lua "$script" "$work/session" </dev/null 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
if [[ $status -eq 124 || $status -eq 137 ]]; then
    fail "Ardour did not finish within 120 s"
fi
# A clean exit alone could also come from a script that stopped early without an error; insist
# on the script reaching its end as well.
[[ $status -eq 0 ]] || fail "ardour7-lua exited with status $status (see the output above)"
grep -q '^ARDOUR HOST TEST PASSED$' "$log" || fail "the Lua script did not run to completion"
