#!/usr/bin/env bash
# Builds the Debian package and checks its file list, dependencies, conffiles and version, then
# runs lintian on it: any error or warning fails; its informational tags are printed.
set -euo pipefail
build=$1 id=$2 source=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed (scripts/deps test installs it)"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null) || fail "cpack"
deb=$(ls "$out"/oks7_*_amd64.deb) || fail "no package built"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/oks7 ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/man/man1/oks7.1.gz \
  ./usr/share/doc/oks7/copyright ./usr/share/doc/oks7/changelog.gz ./etc/xdg/oks7/oks7.conf \
  './usr/lib/[^/]+/oks7/liboks7_teacher\.so' './usr/lib/[^/]+/oks7/liboks7_print\.so'; do
  grep -qxE "$f" <<<"$files" || fail "not in the package: $f"
done
# Nothing else but folders, the package's own documentation, its modules and its configuration
# under /etc.
extra=$(grep -v '/$' <<<"$files" |
  grep -vE '^\./usr/(bin/oks7|lib/[^/]+/oks7/liboks7_(teacher|print)\.so|share/(applications|metainfo|icons|doc|man/man1)/.*)$' |
  grep -vE '^\./etc/xdg/oks7/[^/]+$' || true)
[ -z "$extra" ] || fail "unexpected files: $extra"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6printsupport6 fonts-liberation2 fonts-dejavu-core libgif7 libxlsxwriter4; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "missing dependency $p in: $depends"
done

# Every file under /etc is a conffile (the administrator's to edit: an upgrade keeps their
# changes), and every conffile is in the package.
dpkg-deb -e "$deb" "$out/control"
etc=$(grep -v '/$' <<<"$files" | grep '^\./etc/' | sed 's/^\.//' | sort || true)
conffiles=$(sort "$out/control/conffiles" 2>/dev/null || true)
[ "$etc" = "$conffiles" ] || fail "files under /etc: [$etc], conffiles: [$conffiles]"

# One version everywhere: the package, its changelog's latest entry, the newest AppStream release.
version=$(dpkg-deb -f "$deb" Version)
changelog=$(head -n 1 "$source/debian/changelog" | sed -E 's/^oks7 \(([^)]+)\).*/\1/')
release=$(grep -m 1 -oE '<release version="[^"]+"' "$source/$id.metainfo.xml" | cut -d'"' -f2)
[ "$changelog" = "$version" ] || fail "debian/changelog is at $changelog, the package at $version"
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the package $version"

# lintian: errors and warnings fail the test; pedantic tags and overrides are not asked for.
report=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || {
  echo "$report" >&2
  fail "lintian"
}
infos=$(grep -E '^I: ' <<<"$report" || true)
echo "lintian: no error or warning${infos:+; informational tags:}"
[ -z "$infos" ] || echo "$infos"
echo "package_test: 1 passed, 0 failed"
