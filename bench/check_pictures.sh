#!/bin/sh
# Records showplot's whole sequence on every adapter with graphics, at
# speed 1 (the pacing of a PC of the time; headless, so no real waiting)
# and at speed 0, and compares it with a reference recording.
#
#   bench/check_pictures.sh record DIR    writes the reference into DIR
#   bench/check_pictures.sh compare DIR   records afresh into a scratch
#                                         folder and compares with DIR
#
# Make the reference with the code before a change, keep DIR outside the
# tree, then compare after it: every screen must decode to the same pixels
# and every prompt come at the same emulated time.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
record=${SHOWPLOT_RECORD:-$here/../build/default/bench/showplot_record}
[ $# -eq 2 ] || { echo "usage: $0 record|compare DIR" >&2; exit 2; }
what=$1
dir=$2
adapters="vga vga-mono ega ega-mono hercules cga mcga"

run_all() {
  for a in $adapters; do
    for s in 1 0; do
      "$record" "$a" "$s" "$1/$a-speed$s"
    done
  done
}

case $what in
  record)
    mkdir -p "$dir"
    run_all "$dir"
    ls "$dir"/*/prompt-*.png | wc -l | sed 's/$/ pictures recorded/'
    ;;
  compare)
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/check_pictures.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    run_all "$scratch"
    status=0
    for a in $adapters; do
      for s in 1 0; do
        printf '%s speed %s: ' "$a" "$s"
        out=$(python3 "$here/compare_pictures.py" "$dir/$a-speed$s" "$scratch/$a-speed$s") || status=1
        printf '%s\n' "$out" | tail -n 20
      done
    done
    exit $status
    ;;
  *) echo "usage: $0 record|compare DIR" >&2; exit 2 ;;
esac
