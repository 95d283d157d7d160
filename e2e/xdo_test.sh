#!/usr/bin/env bash
# The real program under an X server with a window manager, driven from outside by xdotool as a
# student would drive it: no test hooks inside the program. What happened is read from the window
# list, the process and screenshots (kept in the screenshot folder).
#
# Usage (under xvfb-run): e2e/xdo_test.sh <scenario> <oks7 binary> <screenshot folder>
# Scenarios: road, close-splash, close-theory-during-animation, close-test-during-animation,
# grade-box.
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
trap stop_all EXIT

step=0
shot() {
  step=$((step + 1))
  import -window root "$out/$(printf %02d $step)-$1.png"
}
fail() {
  echo "FAIL ($scenario): $*" >&2
  shot failure || true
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

start() {
  start_window_manager
  "$program" &
  app=$!
}

# Lab $1 chosen with the mouse, surname and group typed in Latin lower case (the edits show them
# in upper case), Enter; echoes the theory window's id.
register() {
  local hello
  hello=$(window "Здравствуйте !" "" 15) || fail "no lab selection window"
  shot lab-selection
  click "$hello" "$2" "$3"
  sleep 0.3
  xdotool type --delay 40 "ivanov"
  xdotool key Tab
  xdotool type --delay 40 "is-21"
  shot registration
  xdotool key Return
}

# Answers $1 questions of the test window $2, a shot after each.
answer() {
  for i in $(seq "$1"); do
    type_answers "$2" 1 0.3
    shot "answer-$i"
  done
}

pcr="Метод превентивного циклического повторения"

case $scenario in
road)
  start
  register 3 208 216
  menu=$(window "$pcr" "" 10) || fail "no theory window"
  # Tall enough for the whole page in the small layout: "Метод ПЦП" under its surface.
  xdotool windowsize --sync "$menu" 580 840
  sleep 0.5
  shot theory
  click "$menu" 252 794 # "Метод ПЦП"
  sleep 2
  shot animation-playing
  moving=$(changes "$menu" 1 60 560 400 150)
  [ "$moving" -gt 0 ] || fail "the PCR animation does not move on the page"
  clicked=$(date +%s)
  click "$menu" 154 20 # "Тест !", handled after the animation
  test=$(window "$pcr" "$menu" 40) || fail "no test window after the animation"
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
  start
  splash=$(window FormZast "" 10) || fail "no splash"
  shot splash
  xdotool windowactivate "$splash" 2>/dev/null || true
  xdotool key alt+F4
  hello=$(window "Здравствуйте !" "" 15) || fail "no lab selection window after the splash"
  shot lab-selection
  close_window "$hello"
  ends_well 20
  ;;
close-theory-during-animation)
  start
  register 3 208 216
  menu=$(window "$pcr" "" 10) || fail "no theory window"
  xdotool windowsize --sync "$menu" 580 840
  sleep 0.5
  click "$menu" 252 794 # "Метод ПЦП"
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
  menu=$(window "$base" "" 10) || fail "no theory window"
  test=$(open_test "$menu" "$base")
  for _ in $(seq 20); do
    type_answers "$test" 1 0.4
    [ "$(changes "$test" 0.3 100 40 300 150)" -gt 0 ] && break
  done
  shot question-animation
  close_window "$test"
  sleep 0.5
  visible "$test" || fail "the test window closed in the middle of the animation"
  shot close-waits
  gone "$test" 15 || fail "the test window did not close after the animation"
  shown "$menu" 10 || fail "the theory window is not back"
  shot theory-back
  click "$menu" 463 20 # "Выход"
  ends_well 20
  ;;
grade-box)
  start
  register 1 170 120
  menu=$(window "Форматы сигнальных единиц" "" 10) || fail "no theory window"
  test=$(open_test "$menu" "Форматы сигнальных единиц")
  type_answers "$test" 30 0.15
  box=$(window Confirm "" 10) || fail "no grade box after 30 answers"
  shot grade-box
  # The close button on the frame of the test window, blocked under the box: not taken.
  eval "$(xdotool getwindowgeometry --shell "$test")"
  xdotool mousemove $((X + WIDTH - 8)) $((Y - 10)) click 1
  sleep 0.5
  shot close-under-the-box
  visible "$box" || fail "the grade box went when the test window was asked to close"
  visible "$test" || fail "the test window closed under the grade box"
  close_window "$box"
  gone "$test" 5 || fail "the test window stays after the grade box"
  shot theory-back
  click "$menu" 257 20 # "Оценка"
  result=$(window "Форматы сигнальных единиц" "$menu" 10) || fail "no result window"
  shot result
  close_window "$result"
  gone "$result" 5 || fail "the result window did not close"
  click "$menu" 463 20 # "Выход"
  ends_well 20
  ;;
*)
  echo "unknown scenario $scenario" >&2
  exit 2
  ;;
esac
echo "$scenario: passed; screenshots in $out"
