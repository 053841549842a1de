#!/usr/bin/env bash
# Installs the build into a temporary prefix (with characters the entry must quote) and checks
# what the desktop's application menu reads: a valid entry that starts the installed program,
# the icons under the application id, and valid AppStream metadata.
# Usage: desktop_entry.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix="$root/pre fix \$x"
cmake --install "$build" --prefix "$prefix" > "$root/install.log" || { cat "$root/install.log"; exit 1; }

entry="$prefix/share/applications/dev.quorvane.app.desktop"
desktop-file-validate "$entry"
grep -qxF "TryExec=$prefix/bin/quorvane" "$entry"
grep -qxF 'Exec="'"${prefix//\$/\\\\\$}"'/bin/quorvane"' "$entry"
grep -qx 'StartupWMClass=dev.quorvane.app' "$entry"
grep -qx 'Icon=dev.quorvane.app' "$entry"
for size in 32 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/dev.quorvane.app.png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
    dims="$(( w0 << 24 | w1 << 16 | w2 << 8 | w3 ))x$(( h0 << 24 | h1 << 16 | h2 << 8 | h3 ))"
    [[ "$dims" == "${size}x${size}" ]] || { echo "$icon is $dims"; exit 1; }
done
appstreamcli validate --no-net "$prefix/share/metainfo/dev.quorvane.app.metainfo.xml"
# The updater's install folder stays as it was.
test -x "$prefix/bin/quorvane"
test -f "$prefix/bin/icons/32x32.png"
test -f "$prefix/quorvane.install"
echo "desktop entry, icons and metadata valid"
