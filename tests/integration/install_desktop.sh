#!/usr/bin/env bash
# `cmake --install` puts the programs, the desktop entry, the document types,
# the icons, the AppStream data, the manual pages and the completion where
# the desktop and the system look for them.
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$SW_BINARY_DIR" --prefix "$prefix" >/dev/null

for file in bin/slidewright bin/slidewright-cli lib/slidewright/slidewright-cli-full \
            lib/slidewright/slidewright-settings.so share/applications/slidewright.desktop \
            share/mime/packages/slidewright.xml share/icons/hicolor/scalable/apps/slidewright.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-realpix-source.svg \
            share/icons/hicolor/scalable/mimetypes/application-vnd.rn-realpix.svg \
            share/metainfo/com.oxbeam.slidewright.metainfo.xml share/man/man1/slidewright.1.gz \
            share/man/man1/slidewright-cli.1.gz share/bash-completion/completions/slidewright-cli \
            share/doc/slidewright/copyright share/doc/slidewright/changelog.gz; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done

desktop="$prefix/share/applications/slidewright.desktop"
grep -qx 'Exec=slidewright %f' "$desktop"
grep -qx 'MimeType=application/x-realpix-source;' "$desktop"
grep -qx 'Icon=slidewright' "$desktop"
desktop-file-validate "$desktop"
xmllint --noout "$prefix/share/mime/packages/slidewright.xml"
appstreamcli validate --no-net "$prefix/share/metainfo/com.oxbeam.slidewright.metainfo.xml" >/dev/null

# The database built from the package names both types by their extension.
update-mime-database "$prefix/share/mime"
grep -q 'application/x-realpix-source:\*\.rps' "$prefix/share/mime/globs2"
grep -q 'application/vnd.rn-realpix:\*\.rp$' "$prefix/share/mime/globs2"
grep -q '^slidewright 1\.9\.' <<<"$("$prefix/bin/slidewright" --version)"

# The installed command-line tool finds its settings module and its full
# program: script reads a setting, lint runs in slidewright-cli-full.
export XDG_CONFIG_HOME="$prefix/config"
echo '{}' | "$prefix/bin/slidewright-cli" create "$prefix/show.rps" - >/dev/null
"$prefix/bin/slidewright-cli" script "$prefix/show.rps" >/dev/null
printf '<imfl>\n<head width="8" height="6" duration="10" bitrate="1" timeformat="milliseconds"/>\n</imfl>\n' \
  > "$prefix/show.rp"
"$prefix/bin/slidewright-cli" lint "$prefix/show.rp"
echo "1 passed, 0 failed"
