#!/usr/bin/env bash
# The real program under strace through a short road (lab, registration, theory page, the 30
# questions of lab 1, the grade box, exit), driven from outside by xdotool under Xvfb. Fails if the
# program or anything it starts opens a file for writing, creates, removes or renames anything, or
# opens any socket but its connection to the X display. Reading system files, fonts and Qt's
# plugins is what a program does and is not looked at.
#
# The environment is a desktop session's: an empty home and a private runtime folder
# (XDG_RUNTIME_DIR, which a login session always provides). Both must be empty after the run.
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
trap stop_all EXIT
fail() {
  echo "FAIL (strace): $*" >&2
  exit 1
}
start_window_manager

# One trace file per process and thread, so that no call is split across lines.
# The leak checker cannot run under a tracer; the other e2e tests check the program's leaks.
env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$strace" -f -ff -qq -s 256 -o "$work/trace/t" -e trace=%file,%network,%process \
  "$program" &
app=$!

hello=$(window "Здравствуйте !" "" 30) || fail "no lab selection window"
click "$hello" 172 120 # lab 1
sleep 0.3
xdotool type --delay 40 "petrov"
xdotool key Tab
xdotool type --delay 40 "s-1"
xdotool key Return
caption="Форматы сигнальных единиц"
menu=$(window "$caption" "" 15) || fail "no theory window"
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
ends_well 30

cat "$work"/trace/t.* >"$work/all.log"
[ -s "$work/all.log" ] || fail "no trace written"
x11="/tmp/.X11-unix/X$display"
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
  | grep -vF "sun_path=@\"$x11\"" | grep -vF "sun_path=\"$x11\"" >>"$problems" || true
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
# What the toolkit's libraries start on their own (the session bus's autolaunch when no bus is
# set) is shown, not failed: it opens nothing and, with no such program installed, runs nothing.
started=$(grep -hE '\bexecve\(' "$work"/trace/t.* | grep -vF "\"$program\"" | grep -oE 'execve\("[^"]*' \
  | sed 's/execve("//; s|.*/||' | sort -u | paste -sd' ') || true
[ -n "$started" ] && echo "note: started by the libraries: $started"
echo "strace: passed; $(cat "$work"/trace/t.* | wc -l) calls traced, only reading and the display"
