#!/usr/bin/env bash
# The manual pages list what --help lists: every command of slidewright-cli
# with its usage and every option its help names, and every option of the
# editor; and man reads their NAME lines for whatis.
set -euo pipefail
pages="$SW_BINARY_DIR/data/man"
editor="$(dirname "$SW_CLI")/slidewright"
fail() { echo "FAIL: $*"; exit 1; }
render() { MANWIDTH=250 man -E UTF-8 -l -P cat "$pages/$1.1.gz"; }
warnings() { MANWIDTH=80 man --warnings -E UTF-8 -l -P cat "$pages/$1.1.gz" 2>&1 >/dev/null; }
options() { grep -oE -- '(^|[][ (|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u; }
passed=0

cli_page=$(render slidewright-cli)
[ -z "$(warnings slidewright-cli)" ] || fail "slidewright-cli(1): $(warnings slidewright-cli)"
commands=$("$SW_CLI" --help | awk '/^Commands:/ { listing = 1; next } listing && /^  [a-z]/ { print $1 }' | uniq)
[ "$(wc -l <<<"$commands")" -ge 9 ] || fail "--help lists only: $commands"
for command in $commands; do
  # The command's section: from its heading to the next one.
  section=$(awk -v name="$command" '/^   [a-z]/ { inside = ($1 == name) } /^[A-Z]/ { inside = 0 } inside' <<<"$cli_page")
  [ -n "$section" ] || fail "slidewright-cli(1) has no section $command"
  help=$("$SW_CLI" help "$command")
  while read -r usage; do
    grep -qF -- "${usage#usage: }" <<<"$section" || fail "slidewright-cli(1) lacks the usage ${usage#usage: }"
  done < <(grep '^usage: ' <<<"$help")
  missing=$(comm -23 <(options <<<"$help") <(options <<<"$section"))
  [ -z "$missing" ] || fail "slidewright-cli(1), $command: no $missing"
done
passed=$((passed + 1))

editor_page=$(render slidewright)
[ -z "$(warnings slidewright)" ] || fail "slidewright(1): $(warnings slidewright)"
section=$(awk '/^OPTIONS/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside' <<<"$editor_page")
missing=$(comm -23 <("$editor" --help | options) <(options <<<"$section"))
[ -z "$missing" ] || fail "slidewright(1) OPTIONS: no $missing"
passed=$((passed + 1))

[ "$(lexgrog "$pages/slidewright-cli.1.gz")" = \
  "$pages/slidewright-cli.1.gz: \"slidewright-cli - author, check, play and publish RealPix slideshows from the command line\"" ] ||
  fail "whatis: $(lexgrog "$pages/slidewright-cli.1.gz")"
lexgrog "$pages/slidewright.1.gz" | grep -q '"slidewright - ' || fail "whatis: $(lexgrog "$pages/slidewright.1.gz")"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
