#!/usr/bin/env bash
# Runs the fuzz targets on their seeds and prints for each: executions, executions per second,
# coverage (libFuzzer's features and covered edges) and crashes found.
#
#   fuzz/run.sh [--only NAME] [--jobs N] [--keep-going] [--corpus DIR] [--artifacts DIR] [--build DIR] SECONDS
#
#   --only NAME       run one target (unzip, zipupdate, zipdirectory, regtext, dospath, jpegfile, md3,
#                     shaderscript, gameimage, psdwriter, gameload), not all
#   --jobs N          run N targets side by side (default 1: one after another), each for SECONDS
#   --keep-going      go on after a crash, leak, hang or memory blow-up (libFuzzer's fork mode), for
#                     long runs; otherwise a target stops at its first one
#   --corpus DIR      grow the corpus in DIR/<name> and keep it; otherwise in a temporary folder
#   --artifacts DIR   where crashing inputs go (DIR/<name>-crash-...); otherwise a temporary folder
#                     that is kept, and printed, when something was found
#   --build DIR       the folder of the fuzz_* programs (default build-fuzz/fuzz), e.g. a copy that
#                     a long run uses while the tree is rebuilt
#
# Build first: cmake --preset fuzz && cmake --build --preset fuzz. The seeds are only read: fuzz/seeds/
# <name>, the shared ZIP corpus (../shared/zip-corpus, where present) for the archive targets, the
# registry fixtures for the registry text, OpenArena's railgun made a pak (build/fuzz/seeds-openarena,
# left by the test game_railgunload, where present) for the whole load. Limits: 10 s per input, 512 MiB of
# memory (the whole load, whose budget alone is 384 MiB: 2048 MiB, no single allocation past 512).
# Exit status: 0 when no target found anything, 1 when one did, 2 on a usage or build problem.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz/fuzz"

only="" jobs=1 keep_going=0 corpus_root="" artifacts=""
while [ $# -gt 1 ]; do
  case "$1" in
    --only) only=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --keep-going) keep_going=1; shift ;;
    --corpus) corpus_root=$2; shift 2 ;;
    --artifacts) artifacts=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "fuzz/run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz/run.sh [--only NAME] [--jobs N] [--keep-going] [--corpus DIR] [--artifacts DIR] [--build DIR] SECONDS" >&2
  exit 2
fi

# Each target's seed folders, besides fuzz/seeds/<name>.
shared_zips="$root/../shared/zip-corpus"
seeds_of() {
  case "$1" in
    unzip | zipupdate | zipdirectory) [ -d "$shared_zips" ] && echo "$shared_zips" ;;
    regtext) echo "$root/tests/fixtures/registry" ;;
    gameload) [ -d "$root/build/fuzz/seeds-openarena" ] && echo "$root/build/fuzz/seeds-openarena" ;;
  esac
  return 0
}

targets=()
for exe in "$build"/fuzz_*; do
  [ -x "$exe" ] || continue
  name=${exe##*/fuzz_}
  [ -z "$only" ] || [ "$only" = "$name" ] && targets+=("$name")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz/run.sh: no fuzz target${only:+ named $only} in $build; build the fuzz preset first" >&2
  exit 2
fi

# AddressSanitizer's quarantine of freed memory would count against the 512 MiB by itself.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"

work=$(mktemp -d "${TMPDIR:-/tmp}/svrail-fuzz-run-XXXXXX")
keep_artifacts=0
if [ -z "$artifacts" ]; then artifacts="$work/artifacts"; else keep_artifacts=1; fi
mkdir -p "$artifacts"
cleanup() {
  if [ "$keep_artifacts" = 1 ]; then
    find "$work" -mindepth 1 -maxdepth 1 ! -name artifacts -exec rm -rf {} +
    [ "$artifacts" = "$work/artifacts" ] || rm -rf "$work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# One target's run; its log is $work/<name>.log and its exit status $work/<name>.status.
fuzz_one() {
  local name=$1 corpus seeds extra args status
  corpus="${corpus_root:+$corpus_root/$name}"
  corpus="${corpus:-$work/corpus-$name}"
  mkdir -p "$corpus"
  seeds=("$root/fuzz/seeds/$name")
  while read -r extra; do [ -n "$extra" ] && seeds+=("$extra"); done < <(seeds_of "$name")
  rss=512
  [ "$name" = gameload ] && rss=2048
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss" -malloc_limit_mb=512 -print_final_stats=1
        -artifact_prefix="$artifacts/$name-")
  [ "$keep_going" = 0 ] || args+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  # The scratch folders of the targets go below the run's own folder.
  set +e
  TMPDIR="$work" "$build/fuzz_$name" "${args[@]}" "$corpus" "${seeds[@]}" >"$work/$name.log" 2>&1
  status=$?
  set -e
  echo "$status" >"$work/$name.status"
}

running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
wait

found=0 clean=0 dirty=0
for name in "${targets[@]}"; do
  log="$work/$name.log"
  status=$(cat "$work/$name.status" 2>/dev/null || echo 2)

  # The last status line holds the coverage: "#N ... cov: E ft: F ..." (fork mode: "#N: cov: ...").
  status_line=$(grep -aE '^#[0-9]+:?[[:space:]].*cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
  runs=$(grep -aoE 'stat::number_of_executed_units: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+$' || true)
  [ -n "$runs" ] || runs=$(sed -nE 's/^#([0-9]+):?[[:space:]].*/\1/p' <<<"$status_line")
  per_second=$(grep -aoE 'stat::average_exec_per_sec: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+$' || true)
  [ -n "$per_second" ] || per_second=$(( ${runs:-0} / (seconds > 0 ? seconds : 1) ))
  edges=$(grep -oE 'cov: [0-9]+' <<<"$status_line" | grep -oE '[0-9]+' || echo 0)
  features=$(grep -oE 'ft: [0-9]+' <<<"$status_line" | grep -oE '[0-9]+' || echo 0)
  crashes=$(find "$artifacts" -maxdepth 1 -name "$name-*" -type f | wc -l)
  printf '%-10s %10s executions  %7s exec/s  %6s features  %5s edges  %s crashes\n' \
    "$name" "${runs:-0}" "$per_second" "$features" "$edges" "$crashes"
  if [ "$crashes" -gt 0 ] || { [ "$status" -ne 0 ] && [ "$keep_going" = 0 ]; }; then
    found=1
    dirty=$((dirty + 1))
    keep_artifacts=1
    echo "--- $name: exit $status; the end of its log:"
    grep -avE '^#[0-9]+' "$log" | tail -n 40
    echo "--- inputs kept in $artifacts:"
    find "$artifacts" -maxdepth 1 -name "$name-*" -type f
  else
    clean=$((clean + 1))
  fi
done
echo "fuzz: $clean passed, $dirty failed"
exit "$found"
