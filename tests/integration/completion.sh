#!/usr/bin/env bash
# Bash completion of slidewright-cli (data/completion/slidewright-cli), with
# bash-completion's helpers as a user's shell has them: the commands, each
# command's options, the words an option takes, and files by extension.
set -euo pipefail
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
source /usr/share/bash-completion/bash_completion
source "$SW_SOURCE_DIR/data/completion/slidewright-cli"
cd "$T"
mkdir folder
touch show.rps show.rp picture.bmp picture.jpg data.json clip.mp4 clip.gif notes.txt

# The completions of the last word of the line, sorted, on one line.
complete_line() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 != *' ' ]] || COMP_WORDS+=("")
  COMP_WORDS[0]=$SW_CLI
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _slidewright_cli "$SW_CLI" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

passed=0
failed=0
while IFS='|' read -r line expected; do
  [ -n "$line" ] || continue
  got=$(complete_line "$line")
  if [ "$got" = "$expected" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: '$line' completes to '$got', not '$expected'"
    failed=$((failed + 1))
  fi
done <<'CASES'
slidewright-cli pu|publish
slidewright-cli p|print publish
slidewright-cli --v|--version
slidewright-cli help sc|script
slidewright-cli publish show.rps --re|--remote
slidewright-cli publish show.rps --remote |dav ftp
slidewright-cli publish show.rps --web |folder
slidewright-cli publish show.rps --to |folder show.rp
slidewright-cli publish show.rps --server |
slidewright-cli publish |folder show.rps
slidewright-cli convert |folder picture.bmp picture.jpg
slidewright-cli convert picture.bmp picture.jpg --|--grey --help --quality
slidewright-cli create |data.json folder show.rps
slidewright-cli render show.rp --video |clip.gif clip.mp4 folder
slidewright-cli render show.rp --w|--wipe-from-named-side
slidewright-cli lint |folder show.rp show.rps
slidewright-cli script show.rps --time-format |0 1
slidewright-cli script show.rps --remote |folder show.rps
slidewright-cli script show.rps --remote --n|--name
slidewright-cli info |clip.gif clip.mp4 data.json folder notes.txt picture.bmp picture.jpg show.rp show.rps
slidewright-cli nosuch |
CASES
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
