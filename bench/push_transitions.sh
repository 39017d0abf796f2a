#!/bin/sh
# The bytes showkit sends a terminal for each of its four push transitions
# (About is shown, then taken off with the next push: up, down, left,
# right), measured from outside on a pseudo-terminal of 100 x 40 cells,
# TERM=xterm-256color (bench/pty_terminal.py).
#
#   bench/push_transitions.sh [PATH/TO/showkit]
set -eu
here=$(dirname "$0")
showkit="${1:-$here/../build/default/showkit/showkit}"
pause='{wait 3000}'
keys="{wait 2500}x{wait 2000}"
for i in 1 2 3 4; do keys="$keys{Enter}$pause{Esc}$pause"; done
# Bursts: the title, the main menu, then for each pair the About box coming
# and the push taking it off.
python3 "$here/pty_terminal.py" bursts 33 "$showkit" "--keys=$keys" |
  awk '{ printf "push up %s, push down %s, push left %s, push right %s bytes\n", $7, $9, $11, $13 }'
