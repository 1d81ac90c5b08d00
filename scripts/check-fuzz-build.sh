#!/usr/bin/env bash
# Checks that the fuzz build of docs/fuzzing.md compiles with clang, at a fraction of what that
# build costs: configured as it is (clang, -DPRAXEL_FUZZERS=ON), every source the harnesses and
# MakeFuzzSeeds are built from is compiled through all of the compiler's checks, but no code is
# generated and nothing is linked or run (-fsyntax-only). Each source is checked on its own, as
# that build compiles it: an error that batches of sources would hide or make is found as it is.
#   scripts/check-fuzz-build.sh [folder for the check's configuration, default build-fuzz-check]
# JOBS sets how many compilers run at once (default: one a core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-fuzz-check}
start=$(date +%s)
mkdir -p "$out"
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRAXEL_FUZZERS=ON >"$out/configure.log" 2>&1 || { cat "$out/configure.log"; exit 1; }
# The executables written to fuzz/ are the harnesses and the seed maker.
targets=$(ninja -C "$out" -t targets all | sed -n 's|^\(fuzz/[A-Za-z]*\): .*LINKER.*|\1|p')
[ -n "$targets" ] || { echo "check-fuzz-build: no harness in $out" >&2; exit 1; }
# shellcheck disable=SC2086
ninja -C "$out" -t inputs $targets | grep -E '\.(c|cc|cpp)$' > "$out/fuzz-sources.txt"
python3 - "$out" "${JOBS:-$(nproc)}" <<'PY'
import concurrent.futures, json, os, shlex, subprocess, sys
out = sys.argv[1]
wanted = {os.path.normpath(os.path.join(out, line.strip())) for line in open(os.path.join(out, "fuzz-sources.txt"))}
# One command a source: a source that another target compiles too (a test) is checked once.
commands = {}
for e in json.load(open(os.path.join(out, "compile_commands.json"))):
    path = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if path in wanted:
        commands.setdefault(path, e)
commands = list(commands.values())
if len(commands) != len(wanted):
    sys.exit("check-fuzz-build: %d sources, %d compile commands" % (len(wanted), len(commands)))
def check(entry):
    args = shlex.split(entry["command"])
    at = args.index("-o")
    args = args[:at] + args[at + 2:] + ["-fsyntax-only"]
    run = subprocess.run(args, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], run.returncode, run.stderr
failed = 0
with concurrent.futures.ThreadPoolExecutor(int(sys.argv[2])) as pool:
    for name, code, errors in pool.map(check, commands):
        if code:
            failed += 1
            print(errors, file=sys.stderr)
print("check-fuzz-build: %d units checked, %d failed" % (len(commands), failed))
sys.exit(1 if failed else 0)
PY
echo "check-fuzz-build: $(($(date +%s) - start)) s"
