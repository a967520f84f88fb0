#!/usr/bin/env bash
# `make screenshot`: the editor on the example presentation, started on a
# virtual X display (Xvfb) with a settings and runtime folder of its own,
# photographed into docs/images/editor.png (and with its preview pane into
# docs/images/editor-pane.png), and each record dialog on a
# record of the example and each settings dialog into docs/images/dialog-*.png. It runs in the repository with
# the pictures named relative to it, so no folder of this machine shows.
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
export XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
cd "$root"
"$build/src/slidewright" "$demo" &
editor=\$!
window=\$(timeout 20 xdotool search --sync --onlyvisible --name 'demo.rps - Slidewright' | head -n 1)
sleep 1
import -window "\$window" "$out"
# The preview pane (View > Preview Pane) beside the list, the first record selected
# (the example names its pictures relative to the repository, which the
# script written from the rows does not resolve).
xdotool mousemove --window "\$window" 97 8 click 1
sleep 0.5
xdotool mousemove --window "\$window" 146 117 click 1
sleep 0.5
xdotool mousemove --window "\$window" 40 108 click 1
sleep 1
import -window "\$window" "$(dirname "$out")/editor-pane.png"
kill \$editor
wait \$editor || true
# The five record dialogs, each opened on a record of the example.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/editor_tst_ExampleDialogs" >/dev/null
# The settings dialogs on a fresh profile.
SW_SCREENSHOT_DIR="$(dirname "$out")" "$build/tests/editor_tst_SettingsDialogs" labels >/dev/null
SHOOT
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash "$scratch/shoot.sh"
echo "Wrote $out and the record dialogs beside it"
