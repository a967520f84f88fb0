#!/usr/bin/env bash
# `make screenshot`: the editor on the example presentation, started on a
# virtual X display (Xvfb) with a settings and runtime folder of its own,
# photographed into docs/images/editor.png (thumbnails off), with
# thumbnails into docs/images/editor-thumbnails.png, with its preview
# pane into docs/images/editor-pane.png and with the timeline too into
# docs/images/editor-timeline.png, each record dialog on a record of
# the example and each settings dialog into docs/images/dialog-*.png, the
# Document Properties pages and the example's printed page
# (printed-page.png), and a selection of records with gaps between them
# (editor-selection.png). It runs in the repository with the pictures named
# relative to it, so no folder of this machine shows.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/docs/images/editor.png}
build=$(cd "$build" && pwd)
demo=$(bash "$root/scripts/make-example.sh" "$build" relative)
mkdir -p "$(dirname "$out")"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"

cat > "$scratch/shoot.sh" <<SHOOT
#!/usr/bin/env bash
set -euo pipefail
export XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CACHE_HOME="$scratch/cache" QT_QPA_PLATFORM=xcb
cd "$root"
# shoot FILE: the editor on the example, photographed into FILE.
shoot() {
  "$build/src/slidewright" "$demo" &
  editor=\$!
  window=\$(timeout 20 xdotool search --sync --onlyvisible --name 'demo.rps - Slidewright' | head -n 1)
  sleep 1
  import -window "\$window" "\$1"
  kill \$editor
  wait \$editor || true
}
# The list with its kind icons (thumbnails off), then with thumbnails.
mkdir -p "$scratch/config/Oxbeam Software"
printf '[Editor]\\nThumbnails=0\\n' > "$scratch/config/Oxbeam Software/Slidewright.conf"
shoot "$out"
rm "$scratch/config/Oxbeam Software/Slidewright.conf"
shoot "$(dirname "$out")/editor-thumbnails.png"
# The preview pane (View > Preview Pane) beside the list, the first record
# selected (the example names its pictures relative to the repository, which
# the script written from the rows does not resolve).
"$build/src/slidewright" "$demo" &
editor=\$!
window=\$(timeout 20 xdotool search --sync --onlyvisible --name 'demo.rps - Slidewright' | head -n 1)
sleep 1
xdotool mousemove --window "\$window" 97 8 click 1
sleep 0.5
xdotool mousemove --window "\$window" 146 139 click 1
sleep 0.5
xdotool mousemove --window "\$window" 40 108 click 1
sleep 1
import -window "\$window" "$(dirname "$out")/editor-pane.png"
kill \$editor
wait \$editor || true
# The timeline (View > Timeline) below the list, the preview pane beside
# it, both pictures selected (the second with Ctrl+click) and the ruler
# clicked at one second.
"$build/src/slidewright" "$demo" &
editor=\$!
window=\$(timeout 20 xdotool search --sync --onlyvisible --name 'demo.rps - Slidewright' | head -n 1)
sleep 1
for point in "97 8" "146 139" "97 8" "146 161" "40 230"; do
  xdotool mousemove --window "\$window" \$point click 1
  sleep 0.5
done
xdotool mousemove --window "\$window" 40 333 keydown ctrl click 1 keyup ctrl
sleep 0.5
xdotool mousemove --window "\$window" 40 543 click 1
sleep 0.5
sleep 1
import -window "\$window" "$(dirname "$out")/editor-timeline.png"
kill \$editor
wait \$editor || true
# The pictures of a show selected with Ctrl+click.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/app_tst_Selection" photographSelection >/dev/null
# The five record dialogs, each opened on a record of the example.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/editor_tst_ExampleDialogs" >/dev/null
# The settings dialogs on a fresh profile.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/editor_tst_SettingsDialogs" labels >/dev/null
# The Document Properties sheet's two pages, and the example's printed page.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/app_tst_DocumentProperties" editsAreSavedAndReadBack >/dev/null
"$build/src/slidewright-cli" print "$demo" -o "$scratch/printed.pdf"
pdftoppm -r 80 -png -singlefile "$scratch/printed.pdf" "$(dirname "$out")/printed-page"
# Publish Remotely during a run, and Convert Picture.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/app_tst_RemoteCommands" escapeStopsARunAndTheWindowStaysResponsive >/dev/null
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/app_tst_ConvertCommand" convertsAndKeepsTheChoice >/dev/null
# The progress of Export Video, photographed before its Cancel.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/app_tst_ExportVideo" cancelKeepsEarlierFile >/dev/null
SHOOT
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" bash "$scratch/shoot.sh"
echo "Wrote $out and the record dialogs beside it"
