#!/usr/bin/env bash
# run_fuzzer.sh FUZZER SEEDS WORK SECONDS: runs a libFuzzer target on its
# seed corpus for a few seconds. New inputs go to WORK, never into the
# repository's seeds; a crash leaves its input in WORK and fails the test.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
# Each run starts from the seeds alone, so runs stay alike.
rm -rf "$work/new"
mkdir -p "$work/new"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$seeds"
