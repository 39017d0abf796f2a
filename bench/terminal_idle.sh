#!/bin/sh
# The idle CPU of a program waiting for a key in the terminal frontend:
# runs the terminal demo (which polls the keyboard and the mouse in a loop,
# as a menu does) in a tmux pane and reads its user and system time from
# /proc over SECONDS seconds.
#
#   bench/terminal_idle.sh PATH/TO/terminal_demo [SECONDS]
#
# The demo is built with the tests: build/default/tests/platform/frontends/terminal_demo.
set -eu
demo="${1:?usage: $0 PATH/TO/terminal_demo [SECONDS]}"
secs="${2:-10}"
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 2; }
sock="sk-idle-$$"
tmux -L "$sock" -f /dev/null new-session -d -s idle -x 100 -y 30 "env LANG=C.UTF-8 TERM=screen '$demo'"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
shell_wait=0
pid=""
while [ -z "$pid" ] && [ $shell_wait -lt 50 ]; do
  pid=$(pgrep -f "^$demo" | head -n 1 || true)
  sleep 0.1
  shell_wait=$((shell_wait + 1))
done
[ -n "$pid" ] || { echo "the demo did not start" >&2; exit 1; }
sleep 1  # let it draw its screen and settle into waiting
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$pid")
sleep "$secs"
after=$(ticks "$pid")
tmux -L "$sock" send-keys -t idle Escape
awk -v t="$((after - before))" -v hz="$hz" -v s="$secs" \
  'BEGIN { printf "idle CPU over %d s: %d ticks of 1/%d s = %.2f%% of one core\n", s, t, hz, 100 * t / hz / s }'
