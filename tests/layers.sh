#!/usr/bin/env bash
# Fails when a file includes a header of a subsystem above its own, or
# another subsystem's internal header; a core file also fails on any Qt
# header. A subsystem's ui/ folder (its Qt widgets) lies with its subsystem:
# it may include its own subsystem, the ones below it and their ui/ folders
# (base/ui among them), never a subsystem above nor the editor or the
# application. The player, the record list and the editor are held to their
# layers too: the list (src/list) lies on the player and below the editor,
# and the editor never includes the application.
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
  [preview]="base model pictures script web publish import preview"
)
status=0
# check FILE LAYERS [qt]: the includes of one file against the subsystems it may use.
check() {
  local file=$1 layers=$2 core=$3 inc top
  while IFS= read -r inc; do
    top=${inc%%/*}
    case " $layers internal " in
      *" $top "*) ;;
      *) if [ -d "$src/$top" ]; then echo "$file includes $inc"; status=1; fi ;;
    esac
    case $inc in */internal/*) echo "$file includes $inc"; status=1 ;; esac
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  if [ "$core" = core ] && grep -qE '^#include <Q' "$file"; then echo "$file includes Qt"; status=1; fi
}
for sub in "${!allowed[@]}"; do
  # The player is QtGui (its reader alone is core), checked below.
  [ "$sub" = preview ] && continue
  while IFS= read -r -d '' file; do
    check "$file" "${allowed[$sub]}" core
  done < <(find "$src/$sub" -path '*/ui' -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0)
done
# The layers with Qt: the player (QtGui, its reader and ui/ apart), the
# record list (QtGui) and the editor's widgets, which lie below the
# application.
declare -A qt_layers=(
  [preview]="${allowed[preview]}"
  [list]="${allowed[preview]} list"
  [editor]="${allowed[preview]} list editor"
)
for sub in "${!qt_layers[@]}"; do
  while IFS= read -r -d '' file; do
    check "$file" "${qt_layers[$sub]}" qt
  done < <(find "$src/$sub" \( -path '*/ui' -o -path '*/reader' \) -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0)
done
found=0
while IFS= read -r -d '' folder; do
  sub=${folder#"$src/"}
  sub=${sub%/ui}
  if [ -z "${allowed[$sub]+set}" ]; then echo "$folder: a ui folder of no known subsystem"; status=1; continue; fi
  found=$((found + 1))
  while IFS= read -r -d '' file; do
    check "$file" "${allowed[$sub]}" ui
  done < <(find "$folder" \( -name '*.h' -o -name '*.cpp' \) -print0)
done < <(find "$src" -type d -name ui -print0)
if [ "$found" -eq 0 ]; then echo "no ui folder found under $src"; status=1; fi
exit $status
