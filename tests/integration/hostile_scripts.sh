#!/usr/bin/env bash
# Hostile and damaged scripts: lint reports each finding in our own words and
# exits 1; render draws what could be read and fails only where no head could
# be read. Nothing is fetched, no entity is expanded, and nothing of the XML
# parser's own text reaches the user. Each run is under a 256 MB cap.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir

head='<head width="32" height="24" duration="2000" bitrate="1" timeformat="milliseconds"/>'
printf '<imfl>\n<head width=32 height=24 duration=2000/>\n<fill start=0 color=red/>\n</imfl>\n' > unquoted.rp
printf '<imfl>\n<head title="Caf\xe9 \xa9" width="32" height="24" duration="2000" bitrate="1"/>\n<fill start="0" color="red"/>\n</imfl>\n' > latin1.rp
printf '<imfl>\n%s\n<fill start="0" color="red" url="http://example.org/?a=1&b=2"/>\n</imfl>\n' "$head" > ampersand.rp
printf '<imfl>\n   <head\n      title="Old"\n\n   <!-- Syntax warning:  -->\n      bitrate="40000"\n      width="32"\n      height="24"\n      duration="2000"\n   />\n<fill start="0" color="red"/>\n</imfl>\n' > head-comment.rp
{
  printf '<?xml version="1.0"?>\n<!DOCTYPE imfl [\n<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">\n'
  # Each entity is ten of the one before: &j; would be a thousand million a's.
  previous=a
  for n in b c d e f g h i j; do
    printf '<!ENTITY %s "%s">\n' "$n" "$(printf "&$previous;%.0s" {1..10})"
    previous=$n
  done
  printf ']>\n<imfl>\n<head title="&j;" width="32" height="24" duration="2000" bitrate="1"/>\n&j;\n<fill start="0" color="red"/>\n</imfl>\n'
} > laughs.rp
printf '<!DOCTYPE imfl SYSTEM "http://127.0.0.1:9/imfl.dtd" [\n<!ENTITY secret SYSTEM "file:///etc/passwd">\n]>\n<imfl>\n<head title="&secret;" width="32" height="24" duration="2000" bitrate="1"/>\n&secret;\n</imfl>\n' > external.rp
{ printf '<imfl>\n%s\n' "$head"; for i in $(seq 3000); do printf '<fill start="0" color="red">'; done; printf '\n</imfl>\n'; } > deep.rp
printf '<html><body/></html>\n' > html.rp

# name              exit message                                                          command
sw_case unquoted-lint     1 "unquoted.rp:2: malformed markup: an attribute value without quotes" "$SW_CLI" lint unquoted.rp
sw_case unquoted-render   1 "has no readable <head>; nothing was rendered"                 "$SW_CLI" render unquoted.rp --at 0 -o unquoted.png
sw_case latin1-lint       1 "latin1.rp: the script is not UTF-8 and names no encoding; it is read as Windows-1252" \
                                                                                            "$SW_CLI" lint latin1.rp
sw_case latin1-render     0 "Windows-1252"                                                 "$SW_CLI" render latin1.rp --at 0 -o latin1.png
sw_case amp-lint          1 "ampersand.rp:3: <fill>: a bare \"&\" in attribute 'url' is read as itself" \
                                                                                            "$SW_CLI" lint ampersand.rp
sw_case amp-render        0 "is read as itself"                                            "$SW_CLI" render ampersand.rp --at 0 -o amp.png
sw_case comment-lint      1 "head-comment.rp:5: <head>: a comment inside the start tag; the attributes after it are read" \
                                                                                            "$SW_CLI" lint head-comment.rp
sw_case comment-render    0 "a comment inside the start tag"                               "$SW_CLI" render head-comment.rp --at 0 -o comment.png
sw_case laughs-lint       1 "laughs.rp:15: <head>: entity reference in attribute 'title' ignored" \
                                                                                            "$SW_CLI" lint laughs.rp
sw_case external-lint     1 "external.rp:5: <head>: entity reference in attribute 'title' ignored" \
                                                                                            "$SW_CLI" lint external.rp
sw_case deep-lint         1 "malformed markup: markup nested deeper"                       "$SW_CLI" lint deep.rp
sw_case deep-render       0 "read as if it stood on its own"                               "$SW_CLI" render deep.rp --at 0 -o deep.png
sw_case html-lint         1 "not a RealPix script (no <imfl> element)"                     "$SW_CLI" lint html.rp
sw_case html-render       1 "not a RealPix script (no <imfl> element)"                     "$SW_CLI" render html.rp --at 0 -o html.png

# Drawn where something could be read, nothing where it could not.
for f in latin1.png amp.png comment.png deep.png; do [ -s "$f" ] || sw_fail "$f was not written"; done
for f in unquoted.png html.png; do [ ! -e "$f" ] || sw_fail "$f was written"; done
# The head's attributes after the comment were read: a 32 x 24 frame.
/usr/bin/python3 -c 'import sys; from PIL import Image; assert Image.open(sys.argv[1]).size == (32, 24)' comment.png \
  || sw_fail "the head after its comment was not read"
# None of libxml2's own wording, and nothing of a file an entity names.
if grep -E "parser error|expected|EntityRef|AttValue|Couldn't find|Opening and ending|Premature end|root:" ./*.out ./*.err; then
  sw_fail "the parser's own text or an entity's file reached the user"
fi
echo "hostile scripts: $((sw_cases_passed + 4)) checks passed"
