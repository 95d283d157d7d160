#!/usr/bin/env bash
# The real program under strace through a short road (lab, registration, theory page, the 30
# questions of lab 1, the grade box, exit), driven from outside by xdotool under Xvfb. Fails if the
# program or anything it starts opens a file for writing, creates, removes or renames anything, or
# opens any socket but its connection to the X display. Reading system files, fonts and Qt's
# plugins is what a program does and is not looked at.
#
# The environment is a desktop session's: an empty home, a private runtime folder
# (XDG_RUNTIME_DIR, which a login session always provides) and a session bus of its own
# (dbus-run-session; without one, the toolkit's accessibility bridge would autolaunch a bus that
# writes to the home and outlives the program). The program may connect to that bus and to the
# display, nothing else; the home and runtime folders must be empty after the run. The bus itself
# is the session's, started outside the trace.
#
# Usage (under xvfb-run): e2e/strace_test.sh <oks7 binary> <strace> <work folder>
set -euo pipefail

program=$1
strace=$2
work=$3/strace
rm -rf "$work"
mkdir -p "$work/home" "$work/runtime" "$work/trace"
chmod 700 "$work/runtime"
# Every step of the script, for a failure's post-mortem.
exec 9>"$work/steps.log"
BASH_XTRACEFD=9
set -x

: "${DISPLAY:?needs an X display (run under xvfb-run)}"
display=${DISPLAY#*:}
display=${display%%.*}

source "$(dirname "$0")/xdo_lib.sh"
session=
trap 'stop_all; [ -n "$session" ] && kill "$session" 2>/dev/null || true' EXIT
fail() {
  echo "FAIL (strace): $*" >&2
  exit 1
}
start_window_manager

# One trace file per process and thread, so that no call is split across lines.
# The leak checker cannot run under a tracer; the other e2e tests check the program's leaks.
# The bus keeps its own runtime folder: what it writes there is the session's, not the program's.
mkdir -m 700 "$work/bus-runtime"
env HOME="$work/home" XDG_RUNTIME_DIR="$work/bus-runtime" \
  dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$1/bus"; shift; exec "$@"' _ "$work" \
  env XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$strace" -f -ff -qq -s 256 -o "$work/trace/t" -e trace=%file,%network,%process \
  "$program" &
session=$!
# The program's own pid: the trace file that starts with its execve.
app=
for _ in $(seq 100); do
  first=$(grep -lF "execve(\"$program\"" "$work"/trace/t.* 2>/dev/null | head -n 1) || true
  [ -n "$first" ] && { app=${first##*.}; break; }
  sleep 0.1
done
[ -n "$app" ] || fail "the program did not start under the tracer"

hello=$(window "Здравствуйте !" "" 30) || fail "no lab selection window"
fill_registration "$hello" 172 120 petrov s-1 # lab 1
submit_registration "$hello"
caption="Форматы сигнальных единиц"
menu=$(window "$caption" "$hello" 15) || fail "no theory window"
test=$(open_test "$menu" "$caption")
# Slowed by the tracer, the program may lag behind the keys: answer until the grade box is up.
type_answers "$test" 28 0.15
box=
for _ in $(seq 20); do
  box=$(window Confirm "" 1) && break
  visible "$test" || break # the last Enter met the box already
  type_answers "$test" 1 0.5
done
if [ -n "$box" ]; then
  activate "$box"
  xdotool key Return
fi
gone "$test" 20 || fail "the test window did not close after the grade box"
shown "$menu" 20 || fail "the theory window is not back"
click "$menu" 463 20 # "Выход"
# The program is not this shell's child: its end and status come from its trace.
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end"
# Its status is in its exit_group call (strace -qq leaves out the "exited" lines); a signal
# leaves none.
status=$(sed -n 's/^exit_group(\([0-9]*\)).*/\1/p' "$work"/trace/t.* | sort -u | paste -sd' ')
[ "$status" = 0 ] || fail "the program ended with status ${status:-unknown (a signal?)}"
# Whatever the program started is traced too: the tracer, and with it the session, ends only
# when the last of them has.
for _ in $(seq 100); do
  kill -0 "$session" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$session" 2>/dev/null; then
  fail "something the program started outlives it: $(grep -h 'execve(' "$work"/trace/t.* | grep -vF "\"$program\"" | head -n 3)"
fi
wait "$session" || true
app=

cat "$work"/trace/t.* >"$work/all.log"
[ -s "$work/all.log" ] || fail "no trace written"
x11="/tmp/.X11-unix/X$display"
# The session bus's socket: unix:path=/tmp/dbus-… or unix:abstract=/tmp/dbus-… (shown as @"…").
bus=$(sed -n 's/^unix:\(path\|abstract\)=\([^,]*\).*/\2/p' "$work/bus")
[ -n "$bus" ] || fail "no session bus address: $(cat "$work/bus")"
problems=$work/problems.log
: >"$problems"
# Opening for writing anything but the null device.
grep -hE '\b(open|openat|openat2|creat)\(' "$work"/trace/t.* \
  | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|^[^(]*creat\(' \
  | grep -vE '"/dev/null"' >>"$problems" || true
# Creating, removing, renaming or changing files; a folder that already exists changes nothing.
grep -hE '\b(mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|mknod|mknodat)\(' \
  "$work"/trace/t.* | grep -v '= -1 EEXIST' >>"$problems" || true
# Sockets: only the display connection.
grep -hE '\bsocket\(' "$work"/trace/t.* | grep -v 'socket(AF_UNIX,' >>"$problems" || true
grep -hE '\b(connect|sendto|sendmsg)\(' "$work"/trace/t.* | grep 'sun_path\|sin_\|sin6_\|nl_' \
  | grep -vF -e "sun_path=@\"$x11\"" -e "sun_path=\"$x11\"" \
    -e "sun_path=@\"$bus\"" -e "sun_path=\"$bus\"" >>"$problems" || true
grep -hE '\b(bind|listen|accept|accept4)\(' "$work"/trace/t.* >>"$problems" || true
# Nothing is left in the home or runtime folders.
find "$work/home" "$work/runtime" -mindepth 1 | sed 's/^/left behind: /' >>"$problems"

if [ -s "$problems" ]; then
  echo "the program wrote files or opened sockets:" >&2
  sort "$problems" | uniq -c | sort -rn | head -n 40 >&2
  exit 1
fi
connections=$(grep -hF "$x11" "$work"/trace/t.* | grep -c connect) || true
[ "$connections" -ge 1 ] || fail "no display connection seen: is the trace complete?"
# What the toolkit's libraries start on their own is shown, not failed: it is traced with the
# program, so what it writes or opens is checked above, and it must end with the program.
started=$(grep -hE '\bexecve\(' "$work"/trace/t.* | grep -vF "\"$program\"" | grep -oE 'execve\("[^"]*' \
  | sed 's/execve("//; s|.*/||' | sort -u | paste -sd' ') || true
[ -n "$started" ] && echo "note: started by the libraries: $started"
echo "strace: passed; $(cat "$work"/trace/t.* | wc -l) calls traced, only reading and the display"
