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
  ./usr/share/icons/hicolor/scalable/apps/$id.svg; do
  grep -qx "$f" <<<"$files" || fail "not in the package: $f"
done
# Nothing else but folders and the package's own documentation.
extra=$(grep -v '/$' <<<"$files" | grep -vE '^\./usr/(bin/oks7|share/(applications|metainfo|icons|doc)/.*)$' || true)
[ -z "$extra" ] || fail "unexpected files: $extra"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 fonts-liberation2 fonts-dejavu-core libgif7; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "missing dependency $p in: $depends"
done
echo "package_test: 1 passed, 0 failed"
