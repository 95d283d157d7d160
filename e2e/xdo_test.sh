#!/usr/bin/env bash
# The real program under an X server with a window manager, driven from outside by xdotool as a
# student would drive it: no test hooks inside the program. What happened is read from the window
# list, the process and screenshots (kept in the screenshot folder).
#
# Usage (under xvfb-run): e2e/xdo_test.sh <scenario> <oks7 binary> <screenshot folder>
# Scenarios: road, close-splash, close-theory-during-animation, close-test-during-animation,
# grade-box, captions-in-c-locale, and the X server killed under the program:
# display-lost-at-lab-selection, display-lost-in-theory, display-lost-during-theory-animation,
# display-lost-during-question-animation; and a signal of the session during a drawing:
# sigterm-during-theory-animation, sighup-during-question-animation.
set -euo pipefail

scenario=$1
program=$2
out=$3/$scenario
mkdir -p "$out"
rm -f "$out"/*.png
# Every step of the script, for a failure's post-mortem.
exec 9>"$out/steps.log"
BASH_XTRACEFD=9
set -x

export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=
: "${DISPLAY:?needs an X display (run under xvfb-run)}"

source "$(dirname "$0")/xdo_lib.sh"
server=
trap 'stop_all; [ -n "$server" ] && kill "$server" 2>/dev/null || true' EXIT

step=0
shot() {
  step=$((step + 1))
  import -window root "$out/$(printf %02d $step)-$1.png"
}
fail() {
  echo "FAIL ($scenario): $*" >&2
  shot failure 2>/dev/null || true
  [ -s "$out/program.log" ] && sed 's/^/program: /' "$out/program.log" >&2
  exit 1
}

# The number of pixels that differ in a region (x y w h) of window $1 between now and $2 seconds on.
changes() {
  local a=$out/.a.png b=$out/.b.png
  import -window "$1" -crop "$5x$6+$3+$4" +repage "$a"
  sleep "$2"
  import -window "$1" -crop "$5x$6+$3+$4" +repage "$b"
  compare -metric AE "$a" "$b" null: 2>&1 || true
  rm -f "$a" "$b"
}

# The program, with the environment assignments given ($@); what it writes to its error stream
# goes to program.log.
start() {
  start_window_manager
  env "$@" "$program" 2>"$out/program.log" &
  app=$!
}

# Lab $1 chosen with the mouse at ($2, $3), surname and group typed, Enter; sets hello to the lab
# selection window, gone by then.
register() {
  hello=$(window "Здравствуйте !" "" 15) || fail "no lab selection window"
  shot lab-selection
  fill_registration "$hello" "$2" "$3" ivanov is-21
  shot registration
  submit_registration "$hello"
}

# The legacy WM_NAME of window $1, read in a UTF-8 locale whatever the program's.
wm_name() {
  LC_ALL=C.UTF-8 xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p'
}

# The display-lost scenarios run on an X server of their own, started here, so that killing it
# leaves the one xvfb-run started (and cleans up) alone.
own_display() {
  local number=$out/.display
  rm -f "$number"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$number" 2>/dev/null &
  server=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
  done
  [ -s "$number" ] || fail "no X server of its own"
  export DISPLAY=:$(cat "$number")
}

# The program on a display of its own, to be lost. Under the leak checker, one more system library
# is let off besides those of lsan.supp: fontconfig's configuration, which Qt's font database holds
# and which is not finalised when the display's loss ends the program from inside the event loop.
start_to_lose_display() {
  own_display
  local supp=$out/lsan.supp
  { cat "$(dirname "$0")/lsan.supp"; echo "leak:libfontconfig.so"; } >"$supp"
  start LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
}

# Kills the program's X server and checks that the program ends with a status of its own, not by
# a signal, and with no sanitizer report.
kill_display() {
  local rc=0
  kill "$server"
  server=
  for _ in $(seq 300); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program still runs 30 s after its display went away"
  wait "$app" || rc=$?
  app=
  [ "$rc" -ne 0 ] || fail "the program ended with status 0 after losing its display"
  [ "$rc" -lt 128 ] || fail "the program was killed by signal $((rc - 128)) when its display went away"
  grep -qE 'Sanitizer|runtime error' "$out/program.log" && fail "a sanitizer report"
  grep -q 'X11 connection broke' "$out/program.log" || fail "no word of the lost display"
  echo "$scenario: status $rc: $(grep 'X11 connection broke' "$out/program.log")"
}

# Answers in test window $1 until a question's animation plays there (within 20 answers).
until_animation() {
  for _ in $(seq 20); do
    type_answers "$1" 1 0.4
    [ "$(changes "$1" 0.3 100 40 300 150)" -gt 0 ] && return 0
  done
  fail "no animated question in 20 answers"
}

# Answers $1 questions of the test window $2, a shot after each.
answer() {
  for i in $(seq "$1"); do
    type_answers "$2" 1 0.3
    shot "answer-$i"
  done
}

pcr="Метод превентивного циклического повторения"

# Lab 3 registered; its theory window made tall enough for the whole page in the small layout
# ("Метод ПЦП" under its surface) and the PCR animation started there; sets menu to that window.
# Lab 4 registered, the test opened and answered until a question's animation plays.
to_question_animation() {
  register 4 250 264
  base="Основной \\(базовый\\) метод защиты от ошибок"
  menu=$(window "$base" "$hello" 10) || fail "no theory window"
  test=$(open_test "$menu" "$base")
  until_animation "$test"
  shot question-animation
}

play_pcr() {
  register 3 208 216
  menu=$(window "$pcr" "$hello" 10) || fail "no theory window"
  xdotool windowsize --sync "$menu" 580 840
  sleep 0.5
  shot theory
  click "$menu" 252 794 # "Метод ПЦП"
}

case $scenario in
road)
  start
  play_pcr
  sleep 2
  shot animation-playing
  moving=$(changes "$menu" 1 60 560 400 150)
  [ "$moving" -gt 0 ] || fail "the PCR animation does not move on the page"
  clicked=$(date +%s)
  click "$menu" 154 20 # "Тест !", handled after the animation
  test=$(window "$pcr" "$hello $menu" 40) || fail "no test window after the animation"
  waited=$(($(date +%s) - clicked))
  [ "$waited" -ge 15 ] || fail "the test opened ${waited} s after the click, during the animation"
  shot test-question-0
  answer 4 "$test"
  close_window "$test"
  gone "$test" 30 || fail "the test window did not close"
  shown "$menu" 10 || fail "the theory window is not back"
  shot theory-back
  click "$menu" 463 20 # "Выход"
  ends_well 20
  ;;
close-splash)
  # Alt+F4 goes to the active window: it is sent only while the splash is the active window and
  # the lab selection window is not up yet. On a loaded machine that one may come first (the key
  # would close it instead); the program is then started again (three tries).
  sent=
  for try in 1 2 3; do
    start
    splash=$(window FormZast "" 10) || fail "no splash"
    xdotool windowactivate "$splash" 2>/dev/null || true
    if [ "$(xdotool getactivewindow 2>/dev/null)" = "$splash" ] \
      && ! xdotool search --onlyvisible --name "^Здравствуйте !\$" >/dev/null 2>&1; then
      xdotool key alt+F4
      sent=1
      break
    fi
    echo "try $try: the splash was not the active window in time; again" >&2
    stop_all
    wait "$app" 2>/dev/null || true
  done
  [ -n "$sent" ] || fail "the splash never was the active window before the lab selection window"
  shot splash-closed
  hello=$(window "Здравствуйте !" "" 15) || fail "no lab selection window after the splash"
  shot lab-selection
  close_window "$hello"
  ends_well 20
  ;;
close-theory-during-animation)
  start
  play_pcr
  sleep 1
  moving=$(changes "$menu" 0.5 60 560 400 150)
  [ "$moving" -gt 0 ] || fail "the PCR animation does not move"
  shot animation-playing
  close_window "$menu"
  sleep 3
  visible "$menu" || fail "the theory window closed in the middle of the animation"
  kill -0 "$app" 2>/dev/null || fail "the program ended in the middle of the animation"
  [ "$(changes "$menu" 0.5 60 560 400 150)" -gt 0 ] || fail "the animation stopped at the close"
  shot close-waits
  ends_well 40
  ;;
close-test-during-animation)
  start
  register 4 250 264
  base="Основной \\(базовый\\) метод защиты от ошибок" # a pattern: brackets escaped
  menu=$(window "$base" "$hello" 10) || fail "no theory window"
  # The close must wait for the animation. Whether it did is read from the window: still there
  # and still moving after the close request. An animation that ended as the request came shows
  # nothing either way; the test window is opened again for another one (three tries).
  waited=
  for try in 1 2 3; do
    test=$(open_test "$menu" "$base")
    until_animation "$test"
    shot "question-animation-$try"
    xdotool key alt+F4 # the window is the active one: the answers were just typed into it
    if [ "$(changes "$test" 0.3 100 40 300 150)" -gt 0 ] && visible "$test"; then
      waited=1
      shot close-waits
    fi
    gone "$test" 15 || fail "the test window did not close after the animation"
    shown "$menu" 10 || fail "the theory window is not back"
    [ -n "$waited" ] && break
    echo "try $try: the animation ended as the close came; again" >&2
  done
  [ -n "$waited" ] || fail "the test window closed in the middle of the animation (three times)"
  shot theory-back
  click "$menu" 463 20 # "Выход"
  ends_well 20
  ;;
grade-box)
  start
  register 1 170 120
  lab1="Форматы сигнальных единиц"
  menu=$(window "$lab1" "$hello" 10) || fail "no theory window"
  test=$(open_test "$menu" "$lab1")
  type_answers "$test" 30 0.15
  box=$(window Confirm "" 10) || fail "no grade box after 30 answers"
  shot grade-box
  # The close box on the frame of the test window, blocked under the box: not taken.
  click_close_box "$test"
  sleep 0.5
  shot close-under-the-box
  visible "$box" || fail "the grade box went when the test window was asked to close"
  visible "$test" || fail "the test window closed under the grade box"
  close_window "$box"
  gone "$test" 5 || fail "the test window stays after the grade box"
  shot theory-back
  click "$menu" 257 20 # "Оценка"
  result=$(window "$lab1" "$hello $menu $test" 10) || fail "no result window"
  shot result
  # The same click on a window that nothing blocks closes it: it hits the close box.
  click_close_box "$result"
  gone "$result" 5 || fail "a click on the result window's close box did not close it"
  click "$menu" 463 20 # "Выход"
  ends_well 20
  ;;
captions-in-c-locale)
  # Under a locale that is not UTF-8 the legacy WM_NAME still holds the caption, for the tools
  # that read it.
  start LANG=C LC_ALL=C
  hello=$(window "Здравствуйте !" "" 15) || fail "no lab selection window"
  [ "$(wm_name "$hello")" = "Здравствуйте !" ] || fail "WM_NAME of the lab selection window: $(wm_name "$hello")"
  fill_registration "$hello" 208 216 ivanov is-21
  submit_registration "$hello"
  menu=$(window "$pcr" "$hello" 10) || fail "no theory window"
  [ "$(wm_name "$menu")" = "$pcr" ] || fail "WM_NAME of the theory window: $(wm_name "$menu")"
  shot theory
  click "$menu" 463 20 # "Выход"
  ends_well 20
  ;;
display-lost-at-lab-selection)
  start_to_lose_display
  hello=$(window "Здравствуйте !" "" 15) || fail "no lab selection window"
  shot lab-selection
  kill_display
  ;;
display-lost-in-theory)
  start_to_lose_display
  register 3 208 216
  menu=$(window "$pcr" "$hello" 10) || fail "no theory window"
  sleep 0.5
  shot theory
  kill_display
  ;;
display-lost-during-theory-animation)
  start_to_lose_display
  play_pcr
  sleep 1
  [ "$(changes "$menu" 0.5 60 560 400 150)" -gt 0 ] || fail "the PCR animation does not move"
  shot animation-playing
  kill_display
  ;;
display-lost-during-question-animation)
  start_to_lose_display
  to_question_animation
  kill_display
  ;;
sigterm-during-theory-animation)
  # The session logs out while the PCR animation plays (about 20 s): the program ends within
  # moments, as closing does, with status 0, not when the animation ends.
  start
  play_pcr
  sleep 1
  [ "$(changes "$menu" 0.5 60 560 400 150)" -gt 0 ] || fail "the PCR animation does not move"
  shot animation-playing
  kill -TERM "$app"
  ends_well 3
  ;;
sighup-during-question-animation)
  start
  to_question_animation
  kill -HUP "$app"
  ends_well 3
  ;;
*)
  echo "unknown scenario $scenario" >&2
  exit 2
  ;;
esac
echo "$scenario: passed; screenshots in $out"
