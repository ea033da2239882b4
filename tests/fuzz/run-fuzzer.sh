#!/bin/sh
# run-fuzzer.sh <fuzzer> <seed corpus folder> <work folder> <seconds>
# Runs a libFuzzer target for a bounded time on a fresh copy of the seed corpus, so that the
# repository's corpus stays as it is. Exits non-zero on any crash, leak or sanitizer finding.
set -u

fuzzer=$1
seeds=$2
work=$3
seconds=$4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
cp "$seeds"/* "$work/corpus/"

# The fuzz build aborts on a framework assertion, so an input that reaches one is a crash like any other.
"$fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
          -artifact_prefix="$work/findings/" "$work/corpus" > "$work/fuzz.log" 2>&1
status=$?

tail -n 200 "$work/fuzz.log"
echo "full log: $work/fuzz.log"
exit $status
