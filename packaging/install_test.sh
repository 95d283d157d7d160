#!/usr/bin/env bash
# Installs the build into a staging folder, validates the desktop entry and the AppStream
# metadata there, and starts the installed program on the X display (xvfb-run) until its first
# window shows.
set -euo pipefail
build=$1 id=$2
stage=$(mktemp -d)
trap 'kill "${app:-}" 2>/dev/null || true; rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in usr/bin/oks7 usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man1/oks7.1.gz \
  usr/share/doc/oks7/copyright usr/share/doc/oks7/changelog.gz; do
  [ -e "$stage/$f" ] || fail "not installed: /$f"
done
for module in teacher print; do
  compgen -G "$stage/usr/lib/*/oks7/liboks7_$module.so" >/dev/null || fail "module $module not installed"
done
# The teacher's modes come from the installed module, found beside the installed program's bin
# folder, not from the build tree.
version=$("$stage/usr/bin/oks7" --version) || fail "the installed program's --version"
[ "$version" = "oks7 $(sed -n 's/^project(oks7 VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")" ] ||
  fail "the installed program's version: $version"
! ldd "$stage/usr/bin/oks7" | grep -E 'libxlsxwriter|libcrypto|libQt6PrintSupport|libgif' ||
  fail "the student program links what only the teacher's modes or printing use"
desktop-file-validate "$stage/usr/share/applications/$id.desktop" || fail "desktop entry"
grep -qx 'Name=ОКС №7' "$stage/usr/share/applications/$id.desktop" || fail "desktop entry name"
grep -q '^Categories=.*Education;' "$stage/usr/share/applications/$id.desktop" || fail "category"
# Not even a pedantic hint: appstreamcli exits 0 on those, so its report is read.
report=$(appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/$id.metainfo.xml") ||
  fail "metainfo: $report"
! grep -E '^[EWIP]: ' <<<"$report" || fail "metainfo: the validator has a remark"
for lang in '' ' xml:lang="ru"'; do
  grep -q "<summary$lang>" "$stage/usr/share/metainfo/$id.metainfo.xml" || fail "summary$lang"
done

# The installed program, from its installed path, on the test's display (run under xvfb-run).
: "${DISPLAY:?needs an X display (run under xvfb-run)}"
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= XDG_RUNTIME_DIR=$stage
"$stage/usr/bin/oks7" &
app=$!
shown=
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "^Здравствуйте !$" >/dev/null 2>&1 && { shown=1; break; }
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
[ -n "$shown" ] || fail "the installed program did not show its window"
echo "install_test: 1 passed, 0 failed"
