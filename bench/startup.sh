#!/usr/bin/env bash
# Start-up time of the command-line tool: the mean wall time of RUNS runs
# (default 50, after 3 warm-up runs) of commands that do little else than
# start: --version, info of a small bitmap, render --help (answered without
# the full program), script of a small document (loads the settings module)
# and lint of a small script (runs slidewright-cli-full). /bin/true is the
# floor of starting any process from this loop.
set -euo pipefail
build=${SW_BINARY_DIR:-build-bench}
cli="$build/src/slidewright-cli"
runs=${RUNS:-50}
[ -x "$cli" ] || { echo "no $cli; build first"; exit 1; }

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config" # keep the user's settings out of it

# A 2 x 1 24-bit bitmap, a one-record document and a two-line script.
printf 'BM>\0\0\0\0\0\0\0006\0\0\0(\0\0\0\2\0\0\0\1\0\0\0\1\0\30\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\377\377\0\0\377\0\0\0' \
  > "$T/small.bmp"
echo '{"player": {"width": 80, "height": 60}, "records": [{"kind": 1, "duration": 10, "text": "a.jpg"}]}' |
  "$cli" create "$T/small.rps" - >/dev/null
printf '<imfl>\n<head width="8" height="6" duration="10" bitrate="1" timeformat="milliseconds"/>\n</imfl>\n' \
  > "$T/small.rp"

mean_ms() {
  local i start
  for ((i = 0; i < 3; i++)); do "$@" >/dev/null; done
  start=$EPOCHREALTIME
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  awk -v a="$start" -v b="$EPOCHREALTIME" -v n="$runs" 'BEGIN {printf "%7.2f ms", (b - a) * 1000 / n}'
}

printf 'start-up, mean of %d runs:\n' "$runs"
printf '  %s  /bin/true\n' "$(mean_ms /bin/true)"
printf '  %s  slidewright-cli --version\n' "$(mean_ms "$cli" --version)"
printf '  %s  slidewright-cli info small.bmp\n' "$(mean_ms "$cli" info "$T/small.bmp")"
printf '  %s  slidewright-cli render --help\n' "$(mean_ms "$cli" render --help)"
printf '  %s  slidewright-cli script small.rps\n' "$(mean_ms "$cli" script "$T/small.rps")"
printf '  %s  slidewright-cli lint small.rp\n' "$(mean_ms "$cli" lint "$T/small.rp")"
if command -v cjpeg >/dev/null; then
  printf '  %s  cjpeg -version\n' "$(mean_ms cjpeg -version 2>/dev/null)"
fi
