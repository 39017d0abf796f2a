#!/bin/sh
# Makes every picture and recording of the README and docs/ with the
# programs themselves: the headless frontend, key scripts with {dump NAME},
# showplot's --pictures, and --record for the animations.
#
#   tools/pictures.sh BUILD_DIR OUT_DIR
#
# BUILD_DIR holds the built programs (build/default); OUT_DIR gets the
# files under the names docs/ uses (./go pictures writes docs/images).
# Every run is headless on a fixed date, in an empty folder of its own,
# with the data folder named, so the files depend on nothing but the
# sources. The test tests/tools/pictures_test.cpp runs this script and
# compares what it makes with the committed files, pixel by pixel.
set -eu

if [ $# -ne 2 ]; then
  echo "usage: tools/pictures.sh BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
showkit="$build/showkit/showkit"
showplot="$build/showplot/showplot"
work=$(mktemp -d "${TMPDIR:-/tmp}/sk-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# run PROGRAM OPTION...: one headless run in an empty folder; its dumps go
# to $work/dumps (emptied first).
run() {
  program=$1
  shift
  rm -rf "$work/dumps" "$work/cwd"
  mkdir -p "$work/dumps" "$work/cwd"
  (cd "$work/cwd" && "$program" --headless --no-mouse --date=06-15-1992 --data-dir="$src/data" \
    --dump-dir="$work/dumps" "$@" >"$work/stdout" 2>"$work/stderr") || {
    echo "tools/pictures.sh: $(basename "$program") $* failed:" >&2
    cat "$work/stderr" >&2
    exit 1
  }
  if [ -s "$work/stderr" ]; then
    # A script event left unread means the script and the program parted.
    echo "tools/pictures.sh: $(basename "$program") $*:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
}

# take DUMP NAME: the dump's picture as OUT_DIR/NAME.png.
take() {
  cp "$work/dumps/$1.png" "$out/$2.png"
}

# The main menu's choices, from the top.
about='{Home}{Enter}'
pulldown='{Home}{Down}{Enter}'
twoline='{Home}{Down}{Down}{Enter}'
editor='{Home}{Down}{Down}{Down}{Enter}'
browser='{Home}{Down}{Down}{Down}{Down}{Enter}'
sheet='{Home}{Down}{Down}{Down}{Down}{Down}{Enter}'
calculator='{End}{Up}{Up}{Enter}'
calendar='{End}{Up}{Enter}'
quit='{End}{Enter}'

# --- showkit -----------------------------------------------------------------

run "$showkit" --keys="{Space}{dump menu}$quit"
take menu showkit-menu

run "$showkit" --keys="{Space}$pulldown{Right}{Right}{Down}{Down}{dump pulldown}{Esc}{wait 100}{Esc}$twoline{Right}{Right}{dump twoline}{Esc}{wait 100}{Esc}$about{wait 3000}{dump about}{Esc}{wait 3000}$quit"
take pulldown showkit-pulldown
take twoline showkit-twoline
take about showkit-about

# The editor: a sentence block, then a column block (Shift+Right first on
# the line), over the instructions.
run "$showkit" --keys="{Space}$editor{Down}{Down}{Down}{Down}{Ctrl+Right}{Ctrl+Right}{Shift+Down}{Shift+Down}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{dump sentence}{Esc}{Down}{Down}{Down}{Ctrl+Right}{Ctrl+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Right}{Shift+Down}{Shift+Down}{Shift+Down}{Shift+Down}{dump column}{Esc}{Esc}{Esc}$quit"
take sentence showkit-editor
take column showkit-editor-column

# The applets, each alone over the start-up screen.
run "$showkit" --keys="{Space}$sheet{Down}{Down}{Down}{Right}{Right}{Right}{dump sheet}{Esc}{Esc}$calculator{wait 100}125.50+74.25+19.99-12={dump calculator}{Esc}{wait 100}$calendar{dump calendar}{Esc}{Esc}$quit"
take sheet showkit-spreadsheet
take calculator showkit-calculator
take calendar showkit-calendar

# The browser and the spreadsheet left on the screen, under the calendar.
run "$showkit" --keys="{Space}$browser{PgDn}{Esc}$sheet{Esc}$calendar{Left}{Left}{dump applets}{Esc}{Esc}{Esc}{Esc}$quit"
take applets showkit-applets

# On a CGA: the start-up question, and the screens after the answer M.
run "$showkit" --adapter=cga --keys="{dump question}m{wait 500}{dump mono}{end}"
take question showkit-cga-question
take mono showkit-cga-mono

# --- showplot ----------------------------------------------------------------

# Every screen of the sequence on a VGA: prompt-001 is the title screen,
# 002-011 the business charts, 012-020 the scientific screens.
rm -rf "$work/plot"
mkdir -p "$work/cwd"
(cd "$work/cwd" && "$showplot" --date=06-15-1992 --data-dir="$src/data" --pictures="$work/plot" >/dev/null 2>&1)
plot() {
  cp "$work/plot/prompt-$1.png" "$out/$2.png"
}
plot 001 showplot-intro-vga
plot 002 showplot-line-vga
plot 004 showplot-bars-vga
plot 005 showplot-stacked-bars-vga
plot 008 showplot-3d-bars-vga
plot 011 showplot-exploded-pie-vga
plot 012 showplot-fit-vga
plot 014 showplot-semilog-vga
plot 018 showplot-sheet-vga
plot 020 showplot-hill-vga

rm -rf "$work/plot"
(cd "$work/cwd" && "$showplot" --adapter=cga --date=06-15-1992 --data-dir="$src/data" --pictures="$work/plot" \
  >/dev/null 2>&1)
plot 001 showplot-intro-cga

# --- recordings ----------------------------------------------------------------

# The opening curtain, three pairs of transitions with the about box, and
# the closing curtain.
run "$showkit" --record="$out/showkit-transitions.png" \
  --keys="{wait 1000}{Space}{wait 1000}$about{wait 1500}{Esc}{wait 1000}$about{wait 1500}{Esc}{wait 1000}$about{wait 1500}{Esc}{wait 1000}$quit{wait 1500}"

# A short piece of editing: words typed in insert mode push the text on
# with word wrap; a sentence marked by words is cut and pasted at the end
# of the paragraph.
mark='{Ctrl+Shift+Right}{Ctrl+Shift+Right}{Ctrl+Shift+Right}{Ctrl+Shift+Right}'
run "$showkit" --record="$out/showkit-editing.png" \
  --keys="{Space}$editor{wait 1000}{Ins}{Down}{Down}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{wait 500}text {wait 1000}{Down}{Down}{Down}{Down}{Down}{Down}{Home}{wait 500}$mark$mark{wait 1000}{Del}{wait 1000}{Down}{Down}{Down}{Down}{Down}{End}{wait 500}{Space}{Shift+Ins}{wait 2000}{end}"

# showplot on a VGA: the title screen drawn while its tune plays, its
# blinking prompt, and the first charts, each after a key.
run "$showplot" --record="$out/showplot-intro.png" \
  --keys="{wait 7000}{Space}{wait 2500}{Space}{wait 2500}{Space}{wait 2500}{Space}{wait 2500}{Esc}"
