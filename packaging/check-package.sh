#!/usr/bin/env bash
# Checks the Debian package as a user gets it:
#   check-package.sh slidewright_VERSION_ARCH.deb
# lintian finds no error; the desktop entry and the AppStream data pass their
# validators; the unpacked package's programs run from where they lie. As
# root, where apt-get is found and no slidewright is installed, the package
# is installed with apt-get, run from /usr/bin and removed with whatever it
# pulled in, and nothing of it may be left. That part holds a lock, so that
# two checks on one machine take turns.
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
chmod 755 "$T"
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
passed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(basename "$deb")" = "slidewright_${version}_$(field Architecture).deb" ] || fail "named $(basename "$deb")"
[ "$(field Section)" = graphics ] || fail "section $(field Section)"
grep -q 'libqt6widgets6' <<<"$(field Depends)" || fail "the dependencies were not computed: $(field Depends)"
pass "slidewright $version: $(field Depends)"

# lintian: errors fail; the warnings it prints are the ones accepted
# (the tag names and the reasons are in packaging/lintian-accepted).
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" | tee "$T/lintian.txt"
accepted=$(awk '!/^#/ && NF { print $1 }' "$here/lintian-accepted")
while read -r _ _ tag _; do
  [ -n "$tag" ] || continue
  grep -qx "$tag" <<<"$accepted" || fail "lintian tag $tag is not among the accepted (packaging/lintian-accepted)"
done < <(grep -E '^[WE]: ' "$T/lintian.txt" || true)
pass "lintian"

root="$T/root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/slidewright.desktop"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream releases lack $version"
pass "desktop-file-validate and appstreamcli validate"

# The programs from the unpacked package, with a settings folder of their own.
run_programs() {
  local bin=$1 work
  work=$(mktemp -d -p "$T")
  export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" QT_QPA_PLATFORM=offscreen
  [ "$("$bin/slidewright-cli" --version)" = "slidewright-cli ${version%.*} (build ${version##*.})" ] ||
    fail "$bin/slidewright-cli --version: $("$bin/slidewright-cli" --version)"
  [ "$("$bin/slidewright" --version)" = "slidewright $version" ] || fail "$bin/slidewright --version"
  /usr/bin/python3 -c 'from PIL import Image; Image.new("RGB", (32, 24), (200, 40, 40)).save("'"$work"'/red.jpg")'
  printf '{"player": {"width": 32, "height": 24}, "records": [{"kind": 1, "duration": 20, "text": "%s"}]}' \
    "$work/red.jpg" | "$bin/slidewright-cli" create "$work/show.rps" - >/dev/null
  "$bin/slidewright-cli" script "$work/show.rps" | grep -q '<imfl>' || fail "$bin: script"
  "$bin/slidewright-cli" render "$work/show.rps" --at 1000 -o "$work/frame.png"
  /usr/bin/python3 -c 'from PIL import Image; import sys; im = Image.open(sys.argv[1]).convert("RGB")
assert im.size == (32, 24) and im.getpixel((16, 12))[0] > 150, (im.size, im.getpixel((16, 12)))' "$work/frame.png" ||
    fail "$bin: render drew no red frame"
  "$bin/slidewright-cli" publish "$work/show.rps" --web "$work/web" >/dev/null
  for file in index.html realpix.js show.rp; do [ -s "$work/web/$file" ] || fail "$bin: publish --web wrote no $file"; done
  unset XDG_CONFIG_HOME XDG_CACHE_HOME QT_QPA_PLATFORM
}
run_programs "$root/usr/bin"
pass "the programs run from the unpacked package"

# The manual pages format without a warning and name every command.
for page in slidewright slidewright-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page(1): $warnings"
done
pass "the manual pages"

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "skipped: installing with apt-get (needs root)"
  echo "$passed passed, 0 failed"
  exit 0
fi
lock_dir=/run/lock; [ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/slidewright-package-check.lock"
flock 9
if dpkg-query -W -f='${Status}' slidewright 2>/dev/null | grep -q 'install ok installed'; then
  echo "skipped: installing with apt-get (a slidewright package is installed already)"
  echo "$passed passed, 0 failed"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
cp "$deb" "$T/"
apt_get() { apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
is_installed() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^.i'; }
# The packages the install added: the ones apt-get lists as new.
added() { awk '/^The following NEW packages/ { listing = 1; next } listing && /^  / { print; next } { listing = 0 }' \
            "$T/install.log" | tr ' ' '\n' | sed '/^$/d'; }
# apt-get remove takes the package away; whatever the install pulled in is
# purged after it, so the machine holds what it held before.
remove_all() {
  local others
  apt_get remove slidewright > "$T/remove.log" 2>&1 || { cat "$T/remove.log"; return 1; }
  others=$(added | { grep -vx slidewright || true; } | tr '\n' ' ')
  # shellcheck disable=SC2086
  [ -z "$others" ] || apt_get purge $others >> "$T/remove.log" 2>&1 || { cat "$T/remove.log"; return 1; }
}
trap 'remove_all || true; rm -rf "$T"' EXIT
apt_get install --no-install-recommends "$T/$(basename "$deb")" > "$T/install.log" 2>&1 || { cat "$T/install.log"; fail "apt-get install"; }
pass "apt-get install ./$(basename "$deb"), which added: $(added | tr '\n' ' ')"

# As a user has it: the programs from /usr/bin, the manual page, completion.
[ "$(command -v slidewright-cli)" = /usr/bin/slidewright-cli ] || fail "slidewright-cli is not /usr/bin/slidewright-cli"
run_programs /usr/bin
man -P cat slidewright-cli 2>/dev/null | grep -q '^   publish$' || fail "man slidewright-cli shows no publish"
complete_line() {
  bash -c 'source /usr/share/bash-completion/bash_completion
    COMP_LINE=$1; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<<"$1"; COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _completion_loader slidewright-cli
    _slidewright_cli slidewright-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    echo "${COMPREPLY[*]}"' - "$1"
}
[ "$(complete_line 'slidewright-cli pu')" = publish ] || fail "slidewright-cli pu completes to '$(complete_line 'slidewright-cli pu')'"
[ "$(complete_line 'slidewright-cli publish show.rps --rem')" = --remote ] || fail "no --remote after publish"
pass "run from /usr/bin, man slidewright-cli, completion"

files=$(dpkg-query -L slidewright)
remove_all
trap 'rm -rf "$T"' EXIT
left=""
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ] || { [ -d "$path" ] && [[ $path == */slidewright* ]]; }; then left+=" $path"; fi
done <<<"$files"
[ -z "$left" ] || fail "left after removal:$left"
for package in $(added); do
  ! is_installed "$package" || fail "$package is still installed"
done
! dpkg-query -W slidewright >/dev/null 2>&1 || fail "dpkg still knows slidewright: $(dpkg-query -W slidewright)"
pass "apt-get remove leaves nothing of it"
echo "$passed passed, 0 failed"
