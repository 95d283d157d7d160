#!/usr/bin/env bash
# The real program on a private session bus with the accessibility registry, under an X server
# with a window manager, driven by a road script that reads it through AT-SPI: atspi_road.py
# (accessibility actions only) or keys_road.py (xdotool keys only).
#
# Usage (under xvfb-run): e2e/atspi_test.sh <oks7 binary> <python with pyatspi> <road> [args...]
set -euo pipefail
program=$1
python=$2
road=$3
shift 3
here=$(dirname "$0")
: "${DISPLAY:?needs an X display (run under xvfb-run)}"
if [ -z "${OKS7_PRIVATE_BUS:-}" ]; then
  # Nothing of the desktop's own session reaches the test, and the bus goes with it.
  exec env OKS7_PRIVATE_BUS=1 dbus-run-session -- "$0" "$program" "$python" "$road" "$@"
fi
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
# Qt's bridge starts only when the desktop says assistive technology is on, as a screen reader
# does by setting this property (a bare bus starts the accessibility bus on the way). The
# program is not told in any other way, so the road tests what a student's desktop does.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
  >/dev/null

openbox >/dev/null 2>&1 &
wm=$!
app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; kill "$wm" 2>/dev/null || true' EXIT
sleep 0.5
"$program" &
app=$!
"$python" "$here/$road" "$@"
# "Выход" was the road's last action: the program ends by itself, and well.
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "FAIL: the program did not end after Выход" >&2
  exit 1
fi
rc=0
wait "$app" || rc=$?
app=
[ "$rc" -eq 0 ] || { echo "FAIL: the program ended with status $rc" >&2; exit 1; }
echo "$road $*: passed"
