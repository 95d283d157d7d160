#!/usr/bin/env bash
# The Orca screen reader on the real program, as a blind student uses it: Orca and the program on
# a private session bus with the accessibility registry, under an X server with a window manager,
# driven by real keys (xdotool) by orca_road.py, which reads what Orca says from Orca's debug log
# (every utterance is logged there as "SPEECH OUTPUT", with or without a synthesizer).
#
# Usage (under xvfb-run): e2e/orca_test.sh <oks7 binary> <python> <lab: 2 or 3> [folder for the log]
set -euo pipefail
program=$1
python=$2
lab=$3
keep=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
: "${DISPLAY:?needs an X display (run under xvfb-run)}"
if [ -z "${OKS7_PRIVATE_BUS:-}" ]; then
  exec env OKS7_PRIVATE_BUS=1 dbus-run-session -- "$0" "$@"
fi

# Orca's settings, caches and runtime files in a home of the test's own; its defaults (speech on,
# key echo on) are what a student starts with.
scratch=$(mktemp -d)
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
export XDG_CACHE_HOME=$scratch/home/.cache XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
log=$scratch/orca.log

openbox >/dev/null 2>&1 &
wm=$!
orca_pid=
app=
# Orca refuses to start while another Orca of the same user runs (a road run just before may still
# be shutting its own down).
others() { pgrep -u "$(id -u)" -x orca >/dev/null; }
finish() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  if [ -n "$orca_pid" ]; then
    kill "$orca_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$orca_pid" 2>/dev/null || true
  fi
  kill "$wm" 2>/dev/null
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$log" "$keep/orca-lab$lab.log" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap finish EXIT
sleep 0.5
for _ in $(seq 100); do others || break; sleep 0.1; done
others && { echo "FAIL: another Orca of this user runs; Orca starts only where none does" >&2; exit 1; }
# Orca turns the desktop's screen-reader switch on itself; the program's bridge follows it. Its
# debug file is opened line-buffered, so that each utterance is in the log as soon as it is said.
"$python" - "$(command -v orca)" "$log" >"$scratch/orca.out" 2>&1 <<'PY' &
import builtins, runpy, sys
orca, log = sys.argv[1], sys.argv[2]
real_open = builtins.open
def line_buffered(file, *args, **kwargs):
    if file == log:
        kwargs["buffering"] = 1
    return real_open(file, *args, **kwargs)
builtins.open = line_buffered
sys.argv = [orca, "--debug-file=" + log]
runpy.run_path(orca, run_name="__main__")
PY
orca_pid=$!
for _ in $(seq 100); do
  grep -q "SPEECH OUTPUT" "$log" 2>/dev/null && break
  sleep 0.1
done
grep -q "SPEECH OUTPUT" "$log" || { echo "FAIL: Orca did not start speaking" >&2; cat "$scratch/orca.out" >&2; exit 1; }
"$program" &
app=$!
"$python" "$here/orca_road.py" "$log" "$lab"
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "FAIL: the program did not end after Ctrl+Q" >&2
  exit 1
fi
rc=0
wait "$app" || rc=$?
app=
[ "$rc" -eq 0 ] || { echo "FAIL: the program ended with status $rc" >&2; exit 1; }
echo "orca road of lab $lab: passed"
