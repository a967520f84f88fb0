#!/usr/bin/env bash
# Publishing that cannot finish says what failed and exits 1, never loses the
# earlier script or the document, keeps the metafile to one address line and
# writes a script an XML reader accepts whatever the texts hold.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir

# make_show FOLDER [NAME]: a folder with a document of one picture (and many
# effects, so its script outgrows a small file size limit).
make_show() {
  local folder=$1 name=${2:-show.rps}
  local picture=$work/$folder/a.jpg
  mkdir -p "$folder"
  printf '\377\330\377jpeg' > "$folder/a.jpg"
  {
    printf '{"player": {"width": 320, "height": 240, "background": 0, "bitrate": 20000, "url": ""},\n'
    printf ' "summary": {"title": "Show"},\n "records": [{"kind": 1, "duration": 1000, "text": "%s"}' "${picture//$'\n'/\\n}"
    for i in $(seq 1 60); do printf ',\n  {"kind": 24, "duration": 1000}'; done
    printf ']}\n'
  } > "$folder/show.json"
  "$SW_CLI" create "$folder/$name" "$folder/show.json" > /dev/null
  cp "$folder/$name" "$folder/$name.before"
}
unchanged() { cmp -s "$1" "$1.before" || sw_fail "$1 was changed"; }

make_show ram-folder && mkdir ram-folder/show.ram
make_show backup-folder && printf 'the earlier script' > backup-folder/show.rp && mkdir -p backup-folder/show.bak/inside
make_show itself
make_show backup-is-doc show.bak
make_show full-disk && printf 'the earlier script' > full-disk/show.rp
make_show $'line\nfeed'
d=$work/ram-folder b=$work/backup-folder i=$work/itself k=$work/backup-is-doc f=$work/full-disk l=$work/$'line\nfeed'

# name                exit message                                                        command
sw_case ram-folder     1 "published $d/show.rp, but cannot write $d/show.ram: it is a folder" \
                                                                    "$SW_CLI" publish "$d/show.rps" --to "$d/show.rp"
sw_case backup-folder  1 "cannot keep the earlier $b/show.rp as $b/show.bak:" \
                                                                    "$SW_CLI" publish "$b/show.rps" --to "$b/show.rp"
sw_case itself         1 "cannot write the script $i/show.rps: it or its backup would replace the document itself" \
                                                                    "$SW_CLI" publish "$i/show.rps" --to "$i/show.rps"
sw_case backup-is-doc  1 "cannot write the script $k/show.rp: it or its backup would replace the document itself" \
                                                                    "$SW_CLI" publish "$k/show.bak" --to "$k/show.rp"
SW_CASE_FILE_LIMIT=4096 \
sw_case full-disk      1 "cannot write $f/show.rp: File too large"   "$SW_CLI" publish "$f/show.rps" --to "$f/show.rp"
sw_case line-feed      1 "the path '$l/show.rps' holds a line break, which a metafile cannot hold" \
                                                                    "$SW_CLI" publish "$l/show.rps" --to "$l/show.rp"

# A document named without its folder is in the working folder: the script,
# its backup and the metafile go beside it there.
make_show bare && printf 'the earlier script' > bare/show.rp
sw_case bare-name      0 "published $work/bare/show.rp"              env -C bare "$SW_CLI" publish show.rps --to show.rp
[ "$(cat bare/show.bak)" = "the earlier script" ] && [ -f bare/show.ram ] || sw_fail "bare-name: $(ls bare)"

# Files left behind.
[ -f ram-folder/show.rp ] || sw_fail "ram-folder: no script"
[ "$(cat backup-folder/show.rp)" = "the earlier script" ] || sw_fail "backup-folder: the earlier script was replaced"
unchanged backup-folder/show.rps
unchanged itself/show.rps
unchanged backup-is-doc/show.bak
[ ! -e backup-is-doc/show.rp ] || sw_fail "backup-is-doc: a script was written"
[ "$(cat full-disk/show.rp)" = "the earlier script" ] || sw_fail "full-disk: the earlier script was replaced"
unchanged full-disk/show.rps # the published path is not stored for a script that was not written
[ ! -e full-disk/show.bak ] || sw_fail "full-disk: a backup was made"
[ -f $'line\nfeed/show.rp' ] && [ ! -e $'line\nfeed/show.ram' ] || sw_fail "line-feed: script or metafile wrong"
for folder in ram-folder backup-folder itself backup-is-doc full-disk $'line\nfeed'; do
  ! ls -a "$folder" | grep -q '^\.show\.' || sw_fail "$folder: a temporary file was left: $(ls -a "$folder")"
done

# Control characters in a title, a link and a picture name: the script is
# still well-formed XML, the texts without them, the picture's URL and the
# link with them percent-encoded; the player still finds the picture.
mkdir xml && cp "$SW_SOURCE_DIR/examples/pictures/sunrise.jpg" $'xml/a\x01b.jpg'
cat > xml/show.json <<JSON
{"player": {"width": 320, "height": 240, "background": 0, "bitrate": 20000, "url": "http://x/\u0002"},
 "summary": {"title": "T\u0001tle", "author": "A\u001fB", "comments": "one\u0007two"},
 "records": [{"kind": 1, "duration": 1000, "text": "$work/xml/a\u0001b.jpg"},
             {"kind": 22, "duration": 1000, "text": "http://link/\u0003"}]}
JSON
"$SW_CLI" create xml/show.rps xml/show.json > /dev/null
sw_case xml-controls   0 "published $work/xml/show.rp"               "$SW_CLI" publish xml/show.rps --to "$work/xml/show.rp" --yes
/usr/bin/python3 - "$work/xml/show.rp" <<'PY' || sw_fail "the script is not well-formed XML"
import sys, xml.dom.minidom
doc = xml.dom.minidom.parse(sys.argv[1])
image = doc.getElementsByTagName("image")[0].getAttribute("name")
assert image.endswith("/xml/a%01b.jpg"), image
assert doc.getElementsByTagName("head")[0].getAttribute("title") == "Ttle"
PY
"$SW_CLI" render xml/show.rp --at 500 -o xml/found.png || sw_fail "xml-render: exit $?"
mv $'xml/a\x01b.jpg' xml/elsewhere.jpg # now a placeholder stands in for it
"$SW_CLI" render xml/show.rp --at 500 -o xml/missing.png || sw_fail "xml-render: exit $?"
! cmp -s xml/found.png xml/missing.png || sw_fail "xml-render: the picture named with %01 was not found"
echo "hostile publishing: $sw_cases_passed cases passed"
