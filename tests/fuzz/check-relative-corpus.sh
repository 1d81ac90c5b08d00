#!/usr/bin/env bash
# Checks that a libFuzzer harness runs a corpus named by a relative folder, as docs/fuzzing.md
# shows, even though the harness runs its inputs in a folder of its own: the seeds are read and
# run, the inputs asked for are made, and new ones are kept in the corpus folder.
#   tests/fuzz/check-relative-corpus.sh HARNESS SEED...
set -euo pipefail
harness=$1
shift
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/corpus"
n=0
for seed in "$@"; do
  n=$((n + 1))
  printf '%b' "$seed" > "$folder/corpus/seed-$n"
done
cd "$folder"
ASAN_OPTIONS=detect_leaks=0 "$harness" corpus -runs=300 -detect_leaks=0 -seed=1 > run.log 2>&1 || { tail -20 run.log; exit 1; }
grep -q 'INITED cov:' run.log || { tail -20 run.log; echo "check-relative-corpus: the seeds were not run" >&2; exit 1; }
grep -q 'Done 300 runs' run.log || { tail -20 run.log; echo "check-relative-corpus: the runs were not made" >&2; exit 1; }
kept=$(find corpus -type f | wc -l)
[ "$kept" -gt "$n" ] || { echo "check-relative-corpus: nothing new was kept in corpus/" >&2; exit 1; }
echo "check-relative-corpus: $kept inputs in corpus/"
