#!/usr/bin/env bash
# The built tool, run as a user runs it: version, help and exit codes.
set -euo pipefail
out=$("$SW_CLI" --version)
[ "$out" = "slidewright-cli 1.9 (build 123)" ] || { echo "unexpected version: $out"; exit 1; }
grep -q "Usage: slidewright-cli" <<<"$("$SW_CLI" --help)"
set +e
"$SW_CLI" no-such-command 2>/dev/null; rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "wrong usage exited $rc"; exit 1; }
echo "1 passed, 0 failed"
