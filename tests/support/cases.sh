# Table-driven checks of the built tool for the shell integration tests:
# source this file, call sw_work_in_temp_dir, then sw_case once per row of a
# table.
#
#   sw_case NAME EXIT MESSAGE COMMAND...
#
# runs COMMAND with standard input from $SW_CASE_INPUT (default /dev/null)
# under an address-space cap of $SW_MEMORY_CAP_MB (default 256 MB, far above
# the tool's own need), with files limited to $SW_CASE_FILE_LIMIT bytes when
# that is set (as on a full disk: writes fail, the signal is ignored), and
# fails unless it ends with EXIT and its standard output or error holds
# MESSAGE. What it printed stays in $SW_CASE_DIR/NAME.out and NAME.err. A run
# that would grow past the cap fails to allocate and shows as a wrong exit
# code or message.

SW_MEMORY_CAP_MB=${SW_MEMORY_CAP_MB:-256}
sw_cases_passed=0

sw_fail() { echo "FAILED: $*"; exit 1; }

# A table's script works in a temporary folder of its own, removed when the
# script ends; the cases' output goes there too.
sw_work_in_temp_dir() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  SW_CASE_DIR=$work
  cd "$work"
}

sw_case() {
  : "${SW_CASE_DIR:?sw_work_in_temp_dir comes first}"
  local name=$1 want=$2 message=$3
  shift 3
  local rc=0 limits=(--as=$((SW_MEMORY_CAP_MB << 20)))
  [ -z "${SW_CASE_FILE_LIMIT:-}" ] || limits+=(--fsize="$SW_CASE_FILE_LIMIT")
  (trap '' XFSZ; exec prlimit "${limits[@]}" -- "$@") < "${SW_CASE_INPUT:-/dev/null}" \
    > "$SW_CASE_DIR/$name.out" 2> "$SW_CASE_DIR/$name.err" || rc=$?
  [ "$rc" = "$want" ] || sw_fail "$name: exit $rc, expected $want; it said: $(cat "$SW_CASE_DIR/$name.err")"
  grep -qF -- "$message" "$SW_CASE_DIR/$name.out" "$SW_CASE_DIR/$name.err" \
    || sw_fail "$name: no '$message' in: $(cat "$SW_CASE_DIR/$name.out" "$SW_CASE_DIR/$name.err")"
  sw_cases_passed=$((sw_cases_passed + 1))
}

# Copies the tool as it is installed (slidewright-cli, and the settings module
# with slidewright-cli-full beside it at their place relative to it) into the
# folder $1 and points SW_CLI and SW_SETTINGS_MODULE at the copy, so that a
# test can run it from a folder of its choosing, wherever the build lies.
sw_copy_tool() {
  local dest=$1 from module relative
  from=$(dirname "$SW_CLI")
  module=${SW_SETTINGS_MODULE:?the tests give SW_SETTINGS_MODULE}
  relative=$(realpath --relative-to="$from" "$module")
  mkdir -p "$dest/bin" "$(dirname "$dest/bin/$relative")"
  # The full tool lies in the private folder beside the settings module.
  cp "$SW_CLI" "$dest/bin/"
  cp "$module" "$(dirname "$module")/slidewright-cli-full" "$(dirname "$dest/bin/$relative")/"
  export SW_CLI=$dest/bin/$(basename "$SW_CLI") SW_SETTINGS_MODULE=$dest/bin/$relative
}

# A numeric user id that no account has and no process runs as, for a test
# that runs something as another user (as root only): a process limit then
# counts that test's processes alone, whatever runs beside it.
sw_unused_uid() {
  local uid
  for _ in $(seq 1 100); do
    uid=$((2000000000 + RANDOM * 32768 + RANDOM))
    getent passwd "$uid" > /dev/null && continue
    ps -e -o uid= | grep -qx " *$uid" && continue
    echo "$uid"
    return 0
  done
  sw_fail "no unused user id found"
}

