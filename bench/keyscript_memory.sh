#!/bin/sh
# The memory a long key script takes: showkit headless with a 3.2 MB script
# (checked whole, then ended at once by its first {end}), its peak resident
# size from /usr/bin/time.
#
#   bench/keyscript_memory.sh [PATH/TO/showkit]
set -eu
here=$(dirname "$0")
showkit="${1:-$here/../build/default/showkit/showkit}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 -c "open('$dir/keys.txt', 'w').write('{end}' + 'ab{Down}{wait 1}' * 200000)"
/usr/bin/time -f "%M" "$showkit" --headless --keys-file="$dir/keys.txt" 2>"$dir/time" >/dev/null
awk -v size="$(wc -c <"$dir/keys.txt")" '{ printf "a key script of %.1f MB: %.0f MB at the most\n", size / 1e6, $1 / 1024 }' "$dir/time"
