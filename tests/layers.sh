#!/usr/bin/env bash
# Fails when a core subsystem includes a header of a subsystem above it, or
# another subsystem's internal header, or any Qt header. A subsystem's ui/
# folder holds its Qt widgets and is not core.
set -euo pipefail
src=$1
declare -A allowed=(
  [base]="base"
  [model]="base model"
  [pictures]="base pictures"
  [script]="base model pictures script"
  [publish]="base model pictures script web publish"
  [preview/reader]="base model preview"
  [import]="base model pictures script preview import"
  [web]="base model pictures script web"
)
status=0
for sub in "${!allowed[@]}"; do
  while IFS= read -r -d '' file; do
    while IFS= read -r inc; do
      top=${inc%%/*}
      case " ${allowed[$sub]} internal " in
        *" $top "*) ;;
        *) if [ -d "$src/$top" ]; then echo "$file includes $inc"; status=1; fi ;;
      esac
      case $inc in */internal/*) echo "$file includes $inc"; status=1 ;; esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    if grep -qE '^#include <Q' "$file"; then echo "$file includes Qt"; status=1; fi
  done < <(find "$src/$sub" -path '*/ui' -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0)
done
exit $status
