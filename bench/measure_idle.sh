#!/bin/sh
# What a running process costs while it sits there, measured from outside:
# the CPU time of all its threads, from /proc/PID/task/*/schedstat (which
# counts nanoseconds), and its wake-ups, from the context switches of all
# its threads (/proc/PID/task/*/status), over SECONDS seconds.
#
#   bench/measure_idle.sh PID [SECONDS]
#
# Prints one line: "cpu P% of one core, W wake-ups a second over S s".
set -eu
pid="${1:?usage: $0 PID [SECONDS]}"
secs="${2:-20}"
[ -d "/proc/$pid" ] || { echo "no process $pid" >&2; exit 1; }

# CPU nanoseconds and context switches of every thread there is now.
sample() {
  ns=0
  switches=0
  for task in /proc/"$pid"/task/*; do
    t=$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)
    s=$(awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null || echo 0)
    ns=$((ns + t))
    switches=$((switches + s))
  done
  echo "$ns $switches"
}

set -- $(sample)
ns0=$1
sw0=$2
sleep "$secs"
[ -d "/proc/$pid" ] || { echo "process $pid ended during the measurement" >&2; exit 1; }
set -- $(sample)
ns1=$1
sw1=$2
awk -v ns="$((ns1 - ns0))" -v sw="$((sw1 - sw0))" -v s="$secs" \
  'BEGIN { printf "cpu %.3f%% of one core, %.1f wake-ups a second over %d s\n", 100 * ns / 1e9 / s, sw / s, s }'
