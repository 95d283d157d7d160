# Shared by the tests that drive the real program from outside with xdotool: finding its
# windows, clicking, waiting for the program to end. Sourced; the caller defines fail().

# The id of the visible window named exactly $1 (a pattern), other than those in $2 (ids separated
# by spaces: windows already seen, which may carry the same caption); waits up to $3 seconds (10).
window() {
  local id excluded=()
  for seen in ${2:-}; do excluded+=(-e "$seen"); done
  for _ in $(seq $((${3:-10} * 10))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vxF -e none "${excluded[@]}" | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
visible() { xdotool search --onlyvisible --name "." 2>/dev/null | grep -qx "$1"; }
# Waits up to $2 seconds for window $1 to be mapped.
shown() {
  for _ in $(seq $(($2 * 10))); do
    visible "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to $2 seconds for window $1 to be unmapped.
gone() {
  for _ in $(seq $(($2 * 10))); do
    visible "$1" || return 0
    sleep 0.1
  done
  return 1
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Clicks the close box on the frame of window $1. Its place comes from the window manager: the
# client's place on the screen (xwininfo) and the frame around it (_NET_FRAME_EXTENTS: left,
# right, top, bottom); the close box is the last button of the title bar, about as wide as the
# bar is high.
click_close_box() {
  local x y w left right top
  eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p;
    s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p; s/^ *Width: *\([0-9]*\)/w=\1/p')"
  read -r left right top _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/^[^=]*= *//; s/,/ /g')"
  [ -n "${x:-}" ] && [ -n "${top:-}" ] || fail "no frame found around window $1"
  xdotool mousemove $((x + w + right - top / 2)) $((y - top / 2)) click 1
}
# Makes window $1 the active one and waits until the window manager says it is.
# The manager names the window active before the focus has settled: it must stay active a moment.
activate() {
  for _ in $(seq 50); do
    xdotool windowactivate "$1" 2>/dev/null || true
    if [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; then
      sleep 0.3
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    fi
    sleep 0.1
  done
  fail "window $1 does not become active"
}
close_window() {
  activate "$1"
  xdotool key alt+F4
}
# Answers with a typed "x" and Enter in test window $1, $2 times, $3 seconds apart.
type_answers() {
  for _ in $(seq "$2"); do
    activate "$1"
    xdotool type --delay 30 "x"
    xdotool key Return
    sleep "$3"
  done
}
# On the lab selection window $1: the lab button at ($2, $3) clicked, surname $4 and group $5 typed
# (Latin lower case; the edits show them in upper case).
fill_registration() {
  click "$1" "$2" "$3"
  sleep 0.3
  xdotool type --delay 40 "$4"
  xdotool key Tab
  xdotool type --delay 40 "$5"
}
# Enter on the lab selection window $1, then waits for it to go: for labs 1 and 3 it carries the
# caption the theory window opens with, and must not be taken for it.
submit_registration() {
  xdotool key Return
  gone "$1" 15 || fail "the lab selection window stays after the registration"
}
# "Тест !" on theory window $1 whose caption pattern is $2; echoes the test window's id.
open_test() {
  click "$1" 154 20
  window "$2" "$1" 10 || fail "no test window"
}
# Waits up to $1 seconds for the program ($app) to end and checks that it ended well.
ends_well() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  local rc=0
  wait "$app" || rc=$?
  app=
  [ "$rc" -eq 0 ] || fail "the program ended with status $rc"
}
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
}
stop_all() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
}
