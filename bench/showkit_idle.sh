#!/bin/sh
# showkit at rest at its main menu, measured from outside (CPU of all its
# threads and wake-ups, bench/measure_idle.sh), in a terminal (a tmux pane)
# or in a window (under its own Xvfb):
#
#   bench/showkit_idle.sh terminal|window [SECONDS] [PATH/TO/showkit]
#
# SECONDS defaults to 20; showkit to build/default/showkit/showkit.
set -eu
where="${1:?usage: $0 terminal|window [SECONDS] [PATH/TO/showkit]}"
secs="${2:-20}"
here=$(dirname "$0")
showkit="${3:-$here/../build/default/showkit/showkit}"
showkit=$(realpath "$showkit")
tag="sk-idle-$$"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ "$where" = terminal ] && tmux -L "$tag" kill-server 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# The first key leaves the title screen for the main menu.
case "$where" in
  terminal)
    command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 2; }
    tmux -L "$tag" -f /dev/null new-session -d -s idle -x 100 -y 30 "env LANG=C.UTF-8 TERM=screen '$showkit'"
    sleep 2
    tmux -L "$tag" send-keys -t idle x
    app=$(pgrep -f "^$showkit" | head -n 1)
    ;;
  window)
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
    display=":$((90 + $$ % 100))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY="$display" "$showkit" --window --keys='{wait 1500}x' >/dev/null 2>&1 &
    app=$!
    ;;
  *) echo "usage: $0 terminal|window [SECONDS] [PATH/TO/showkit]" >&2; exit 2 ;;
esac
sleep 3  # the main menu is up and nothing moves
"$here/measure_idle.sh" "$app" "$secs"
