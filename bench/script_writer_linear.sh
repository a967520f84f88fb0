#!/usr/bin/env bash
# The script writer in linear time: writing 100,000 records (over 10,000
# pictures) takes no more than 12 times as long as 10,000 records.
set -euo pipefail
program="$SW_BINARY_DIR/bench/bench_script_writer"
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$program" --benchmark_filter='BM_WriteScript/' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$json"
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = {b["name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
small = runs["BM_WriteScript/10000_median"]
large = runs["BM_WriteScript/100000_median"]
ratio = large / small
print(f"10k records: {small:.2f} ms, 100k records: {large:.2f} ms, ratio {ratio:.2f} (limit 12)")
sys.exit(0 if ratio <= 12 else 1)
PY
