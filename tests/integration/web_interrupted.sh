#!/usr/bin/env bash
# publish --web stopped on the way: SIGINT, SIGTERM and SIGHUP while the page
# is built remove the run's hidden copy; SIGKILL at each step (while
# building, just before the swap, between the swap and the removal of the
# earlier page, and in the middle of the file-by-file way for systems that
# cannot exchange two folders) leaves FOLDER in place, and the next run
# leaves no hidden copy. A test-only variable makes the tool stop itself
# (SIGSTOP) at the named step, so each signal arrives exactly there.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir

for picture in sunrise.jpg meadow.jpg hills.jpg title.png; do
  cp "$SW_SOURCE_DIR/examples/pictures/$picture" "pictures-$picture"
done
cat > show.json <<JSON
{"records": [
  {"kind": 1, "duration": 2000, "text": "$work/pictures-sunrise.jpg"}, {"kind": 24, "duration": 1000},
  {"kind": 1, "duration": 2000, "text": "$work/pictures-meadow.jpg"}, {"kind": 24, "duration": 1000},
  {"kind": 1, "duration": 2000, "text": "$work/pictures-hills.jpg"}, {"kind": 24, "duration": 1000},
  {"kind": 4, "duration": 2000, "text": "$work/pictures-title.png"}
]}
JSON
"$SW_CLI" create show.rps show.json
"$SW_CLI" publish show.rps --web page > /dev/null
find page | sort > page.files

hidden() { find . -maxdepth 1 -name '.page.*' | sort; }
# The page is whole: the same files as the first run wrote, each picture
# the same bytes as its source.
check_page() {
  [ -d page ] || sw_fail "$1: page is missing"
  find page | sort | cmp -s - page.files || sw_fail "$1: the page holds $(find page | sort | tr '\n' ' ')"
  for picture in sunrise.jpg meadow.jpg hills.jpg title.png; do
    cmp -s "page/image/pictures-$picture" "pictures-$picture" || sw_fail "$1: image/pictures-$picture differs"
  done
}

# Starts a run that stops itself at step $1 (more variables in the rest) and
# waits until it has stopped; $pid is the run.
start_stopped() {
  local step=$1
  shift
  env SLIDEWRIGHT_TEST_STOP_AT="$step" "$@" "$SW_CLI" publish show.rps --web page > run.out 2> run.err &
  pid=$!
  for _ in $(seq 1 600); do
    [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)" = T ] && return 0
    kill -0 "$pid" 2> /dev/null || sw_fail "$step: the run ended before it stopped: $(cat run.err)"
    sleep 0.05
  done
  sw_fail "$step: the run never stopped"
}

runs=0
# A signal the run handles: it goes on, sees it, removes its copy, exits 1.
for signal in INT TERM HUP; do
  start_stopped building
  kill -s "$signal" "$pid"
  kill -s CONT "$pid"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" = 1 ] || sw_fail "SIG$signal: exit $rc: $(cat run.err)"
  grep -q "interrupted; page was left as it was" run.err || sw_fail "SIG$signal: $(cat run.err)"
  [ -z "$(hidden)" ] || sw_fail "SIG$signal left $(hidden)"
  check_page "SIG$signal"
  runs=$((runs + 1))
done

# SIGKILL: nothing runs after it. The folder is there at once, and the next
# run removes what the killed one left.
for case in building swap swapped "swap SLIDEWRIGHT_TEST_SWAP=move" "moving SLIDEWRIGHT_TEST_SWAP=move"; do
  read -r step variables <<< "$case"
  start_stopped "$step" ${variables:+"$variables"}
  kill -s KILL "$pid"
  wait "$pid" 2> /dev/null || true
  [ -d page ] || sw_fail "SIGKILL at $case: page is missing"
  [ -n "$(hidden)" ] || sw_fail "SIGKILL at $case: no hidden copy, so nothing was tested"
  "$SW_CLI" publish show.rps --web page > run.out 2> run.err || sw_fail "after SIGKILL at $case: $(cat run.err)"
  [ -z "$(hidden)" ] || sw_fail "after SIGKILL at $case: $(hidden) left"
  check_page "after SIGKILL at $case"
  runs=$((runs + 1))
done

# Killed runs do not pile up copies: each run removes what the one before left.
for _ in 1 2 3; do
  start_stopped swap
  kill -s KILL "$pid"
  wait "$pid" 2> /dev/null || true
done
[ "$(hidden | wc -l)" = 1 ] || sw_fail "three killed runs left: $(hidden)"
"$SW_CLI" publish show.rps --web page > /dev/null
[ -z "$(hidden)" ] || sw_fail "after three killed runs: $(hidden) left"
check_page "after three killed runs"

echo "web interrupted: $runs runs stopped, each followed by a whole page"
