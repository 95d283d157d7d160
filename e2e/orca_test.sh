#!/usr/bin/env bash
# The Orca screen reader on the real program, as a blind student uses it: Orca and the program on
# a private session bus with the accessibility registry, under an X server with a window manager,
# driven by real keys (xdotool) by orca_road.py, which reads what Orca says from Orca's debug log
# (every utterance is logged there as "SPEECH OUTPUT", whatever the speech output does with it).
#
# Everything of the run is its own: home, runtime folder (so its own speech-dispatcher, whose only
# output is the dummy module into a null audio driver: no sound card is needed, and a synthesizer installed changes
# nothing), session bus and locale. Another Orca of the same user, in another session, is left
# alone and does not stop this one.
#
# Usage (under xvfb-run): e2e/orca_test.sh <oks7 binary> <python> <lab: 1 to 4> <locale>
#                         [folder for the log]
set -euo pipefail
program=$1
python=$2
lab=$3
want_locale=$4
keep=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
: "${DISPLAY:?needs an X display (run under xvfb-run)}"

if [ -z "${OKS7_ORCA_SCRATCH:-}" ]; then
  # Home, runtime folder and locale are set before the private bus starts, so that the bus and
  # everything it starts (the accessibility bus, speech-dispatcher) take them.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
  export XDG_DATA_HOME=$scratch/home/.local/share XDG_CACHE_HOME=$scratch/home/.cache
  export XDG_RUNTIME_DIR=$scratch/run XDG_STATE_HOME=$scratch/home/.local/state
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher"
  chmod 700 "$XDG_RUNTIME_DIR"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
# The test's own: the dummy output module only, playing to libao's null driver (.libao in the
# home): it needs no synthesizer and no sound card.
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
Timeout 5
CONF
  echo "default_driver=null" >"$HOME/.libao"
  # A lab's road: Orca's own settings, as its preferences dialog stores them, are its defaults but
  # with arrows and the other navigation keys echoed too, as every other key is (a key pressed
  # during a drawing is heard at once, arrows included). Another road keeps Orca's defaults.
  if [ -z "${OKS7_ORCA_ROAD:-}" ]; then
    mkdir -p "$XDG_DATA_HOME/orca"
    cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'CONF'
{
    "general": {"enableKeyEcho": true, "enableNavigationKeys": true},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
CONF
  fi
  # The locale: the machine's own where it has it, else generated for this run alone.
  if LC_ALL=$want_locale locale 2>&1 >/dev/null | grep -q .; then
    source=${want_locale%%.*}
    charmap=${want_locale#*.}
    mkdir -p "$scratch/locale"
    localedef -i "$source" -f "$charmap" "$scratch/locale/$want_locale" 2>/dev/null \
      || [ -d "$scratch/locale/$want_locale" ] \
      || { echo "FAIL: cannot generate the locale $want_locale" >&2; exit 1; }
    export LOCPATH=$scratch/locale
  fi
  unset LANGUAGE
  rc=0
  env LANG="$want_locale" LC_ALL="$want_locale" OKS7_ORCA_SCRATCH="$scratch" \
    dbus-run-session -- "$0" "$@" || rc=$?
  exit $rc
fi

scratch=$OKS7_ORCA_SCRATCH
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
# Under the sanitizers the roads check what Orca says, not leaks: Qt's accessibility bridge leaves
# 108 bytes allocated inside libQt6Gui at the end (no frame of the program's), which would end
# the program with status 1. The other roads still check leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
log=$scratch/orca.log

openbox >/dev/null 2>&1 &
wm=$!
orca_pid=
app=
stop() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}
finish() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$orca_pid" ] && stop "$orca_pid"
  # The speech-dispatcher Orca started in this run's runtime folder.
  local pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
  [ -f "$pidfile" ] && stop "$(cat "$pidfile")"
  kill "$wm" 2>/dev/null
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$log" "$keep/orca-lab$lab-$want_locale.log" 2>/dev/null || true
  fi
}
trap finish EXIT
sleep 0.5
# Orca's launcher refuses to start while any other Orca of the user runs, in whatever session: this
# one runs on its own bus and display and leaves the others alone. It keeps its process name,
# so that no other Orca takes it for one of its own. Orca turns the desktop's screen-reader switch
# on itself; the program's bridge follows it. Its debug file is opened line-buffered, so that each
# utterance is in the log as soon as it is said.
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
launcher = runpy.run_path(orca, run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
launcher["main"].__globals__["setProcessName"] = lambda name: None
sys.exit(launcher["main"]())
PY
orca_pid=$!
for _ in $(seq 100); do
  grep -q "SPEECH OUTPUT" "$log" 2>/dev/null && break
  sleep 0.1
done
grep -q "SPEECH OUTPUT" "$log" || { echo "FAIL: Orca did not start speaking" >&2; cat "$scratch/orca.out" >&2; exit 1; }
# Another road than a lab's (the link bench's) comes as OKS7_ORCA_ROAD, with the program's
# arguments as OKS7_PROGRAM_ARGS; the road ends the program.
# shellcheck disable=SC2086
"$program" ${OKS7_PROGRAM_ARGS:-} &
app=$!
"$python" "${OKS7_ORCA_ROAD:-$here/orca_road.py}" "$log" "$lab"
# A change that reaches Orca without its text (a description of the focused object) makes it fail
# to present an empty message: nothing of the kind is to happen on a lab's road.
if [ -z "${OKS7_ORCA_ROAD:-}" ] && grep -q "in presentMessage" "$log"; then
  echo "FAIL: Orca was handed a message without its text:" >&2
  grep -B8 "in presentMessage" "$log" | head -20 >&2
  exit 1
fi
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "FAIL: the program did not end at the end of the road" >&2
  exit 1
fi
rc=0
wait "$app" || rc=$?
app=
[ "$rc" -eq 0 ] || { echo "FAIL: the program ended with status $rc" >&2; exit 1; }
echo "orca road of lab $lab under $want_locale: passed"
