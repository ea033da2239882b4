#!/bin/sh
# run-fuzzer.sh <fuzzer> <seed corpus folder> <parent of the work folder> <seconds>
# Runs a libFuzzer target for a bounded time on a fresh copy of the seed corpus, so that the
# repository's corpus stays as it is. Exits non-zero on any crash, leak or sanitizer finding.
# Each run works in a folder of its own, made in one step; a clean run removes it, a failed run
# keeps it with its findings and log.
set -u

fuzzer=$1
seeds=$2
parent=$3
seconds=$4

mkdir -p "$parent"
work=$(mktemp -d "$parent/run.XXXXXX") || exit 1
mkdir "$work/corpus" "$work/findings"
cp "$seeds"/* "$work/corpus/"

# The fuzz build aborts on a framework assertion, so an input that reaches one is a crash like any other.
"$fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
          -artifact_prefix="$work/findings/" "$work/corpus" > "$work/fuzz.log" 2>&1
status=$?

tail -n 200 "$work/fuzz.log"

if [ $status -eq 0 ]; then
    rm -rf "$work"
else
    echo "findings and full log kept in $work"
fi

exit $status
