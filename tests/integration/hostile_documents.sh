#!/usr/bin/env bash
# Hostile documents: each is small but asks for far more memory than it holds.
# Every command refuses it with "not a valid document: ..." and exit 1, under
# a 256 MB address-space cap, and leaves nothing written.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir

"$SW_FIXTURE" dictionaries dictionaries.rps 30000 1000     # 250 KB: one dictionary, 30,000 times
"$SW_FIXTURE" dictionaries two-dictionaries.rps 100 10     # few properties, but more than one dictionary
"$SW_FIXTURE" shared-text shared-text.rps 20000 60000      # 220 KB: 20,000 properties on one 60 KB text
"$SW_FIXTURE" shared-text overlapping.rps 1000 60000       # within the property cap, still overlapping
"$SW_FIXTURE" shared-text sections.rps 1 60000 16          # one 60 KB section listed 16 times
"$SW_FIXTURE" references references.rps 2000000            # 4 MB: two-byte references to one record
printf '\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' > huge.rps && truncate -s 17M huge.rps
for f in *.rps; do cp "$f" "$f.before"; done

many="a property set section claims 30000 properties; at most 1024 and a dictionary are read"
# name                   exit message                                                   command
sw_case dict-dump        1 "not a valid document: $many"                               "$SW_CLI" dump dictionaries.rps
sw_case dict-script      1 "not a valid document: $many"                               "$SW_CLI" script dictionaries.rps
sw_case dict-publish     1 "not a valid document: $many"                               "$SW_CLI" publish dictionaries.rps --to d.rp
sw_case two-dictionaries 1 "not a valid document: a property set section holds more than one dictionary" \
                                                                                        "$SW_CLI" dump two-dictionaries.rps
sw_case shared-dump      1 "not a valid document: a property set section claims 20000 properties" \
                                                                                        "$SW_CLI" dump shared-text.rps
sw_case shared-publish   1 "not a valid document: a property set section claims 20000 properties" \
                                                                                        "$SW_CLI" publish shared-text.rps --to s.rp
sw_case overlapping      1 "not a valid document: the property set's values overlap"  "$SW_CLI" dump overlapping.rps
sw_case sections         1 "not a valid document: the property set's sections overlap" "$SW_CLI" dump sections.rps
sw_case references       1 "not a valid document: The archive refers back to earlier records more than 4096 times." \
                                                                                        "$SW_CLI" dump references.rps
sw_case zero-device      1 "/dev/zero is not a regular file"                           "$SW_CLI" dump /dev/zero
sw_case huge-file        1 "not a valid document: larger than 16 MB"                   "$SW_CLI" dump huge.rps
SW_CASE_INPUT=/dev/zero \
sw_case endless-device   1 "/dev/stdin is not a regular file"                          "$SW_CLI" dump /dev/stdin
SW_CASE_INPUT=/dev/zero \
sw_case endless-create   1 "the description is wrong: standard input: larger than 16 MB" \
                                                                                        "$SW_CLI" create endless.rps -

# An endless pipe that starts like a document is no regular file: refused before a byte is read.
rc=0
{ printf '\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1'; cat /dev/zero; } 2>/dev/null \
  | prlimit --as=$((SW_MEMORY_CAP_MB << 20)) -- "$SW_CLI" dump /dev/stdin > /dev/null 2> endless.err || rc=$?
[ "$rc" = 1 ] && grep -qF "/dev/stdin is not a regular file" endless.err \
  || sw_fail "endless document: exit $rc: $(cat endless.err)"

# Files left behind: every document as it was, no script, no metafile.
for f in *.rps; do cmp -s "$f" "$f.before" || sw_fail "$f was changed"; done
for f in d.rp s.rp dictionaries.ram shared-text.ram endless.rps; do [ ! -e "$f" ] || sw_fail "$f was written"; done
echo "hostile documents: $((sw_cases_passed + 2)) checks passed"
