#!/usr/bin/env bash
# Builds the Debian package and checks its file list and dependencies.
set -euo pipefail
build=$1 id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$out" >/dev/null) || fail "cpack"
deb=$(ls "$out"/oks7_*_amd64.deb) || fail "no package built"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/oks7 ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/$id.svg ./etc/xdg/oks7/oks7.conf; do
  grep -qx "$f" <<<"$files" || fail "not in the package: $f"
done
# Nothing else but folders and the package's own documentation.
extra=$(grep -v '/$' <<<"$files" | grep -vE '^\./usr/(bin/oks7|share/(applications|metainfo|icons|doc)/.*)$' \
  | grep -vx './etc/xdg/oks7/oks7.conf' || true)
[ -z "$extra" ] || fail "unexpected files: $extra"
# The example configuration is the administrator's to edit: an upgrade keeps their changes.
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null | grep -qx /etc/xdg/oks7/oks7.conf \
  || fail "/etc/xdg/oks7/oks7.conf is not a conffile"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 fonts-liberation2 fonts-dejavu-core libgif7; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "missing dependency $p in: $depends"
done
echo "package_test: 1 passed, 0 failed"
