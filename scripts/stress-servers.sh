#!/usr/bin/env bash
# Runs the tests that start servers (WebDAV, FTP, HTTP, the integration
# scripts) many times, side by side and under load, to bring out races that
# fail now and then: the main and the sanitizer builds at the same time, each
# test repeated until it fails, JOBS tests at once per build. Prints every
# failure with the build it came from and exits 1 when there was one.
# Nothing is retried: a test that fails once is reported.
#
# usage: scripts/stress-servers.sh [REPEAT [JOBS [PATTERN]]]
#   REPEAT   runs of each test at most (default 20)
#   JOBS     tests at once in each build (default: half the processors)
#   PATTERN  ctest -R pattern (default: the server-backed tests)
# BUILDS="build build-asan" names the build folders (those not built are
# skipped); each keeps its log in BUILD/stress.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
repeat=${1:-20}
jobs=${2:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}
pattern=${3:-'Remote|Ftp|FTP|Dav|DAV|TestServer|integration'}
builds=${BUILDS:-build build-asan}

run_build() {
  local build=$1 log=$1/stress.log
  # The sanitizer build runs as "make test-asan" runs it.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build" --repeat "until-fail:$repeat" -j "$jobs" -R "$pattern" \
    --output-on-failure --timeout 600 > "$log" 2>&1 || true
}

started=()
cd "$root"
begin=$(date +%s)
for build in $builds; do
  if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "$build: not built, skipped"
    continue
  fi
  run_build "$build" &
  started+=("$build:$!")
done
[ ${#started[@]} -gt 0 ] || { echo "no build to run" >&2; exit 2; }

failed=0
for entry in "${started[@]}"; do
  build=${entry%%:*}
  wait "${entry##*:}" || true
  log=$build/stress.log
  # "NN% tests passed, F tests failed out of T", then one line per failure.
  summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary (see $log)")
  echo "$build: $summary"
  failures=$(sed -n '/^The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true)
  if [ -n "$failures" ] || ! grep -qE '^100% tests passed' "$log"; then
    failed=1
    [ -z "$failures" ] || sed 's/^[[:space:]]*/  FAILED /' <<< "$failures"
  fi
done
echo "each test up to $repeat runs, $jobs at once per build, builds side by side: $(($(date +%s) - begin)) s"
exit $failed
