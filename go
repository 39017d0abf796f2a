#!/bin/sh
# One entry point for a fresh Debian 12 machine: installs what is missing,
# builds, and runs the programs or the tests.
#
#   ./go run [showkit|showplot] [options]   build, then run a program (showkit by default)
#   ./go test                               build everything, run every test
#   ./go asan                               build and run the tests under the sanitizers
#   ./go fuzz [seconds]                     build the fuzz targets with clang, run each a while
#   ./go bench                              build and run the benchmarks
#   ./go monkey [events] [seed]             100,000 random keys and mouse events under the sanitizers
#   ./go pictures                           build, then make docs/images again (tools/pictures.sh)
#   ./go format [--check]                   format the C++ sources (or only check them)
#   ./go deps                               only install the Debian packages
set -eu
cd "$(dirname "$0")"

PACKAGES="build-essential cmake ninja-build pkg-config git libgtest-dev libgmock-dev
  libbenchmark-dev libpng-dev zlib1g-dev libsdl2-dev console-data clang
  libclang-rt-14-dev clang-format tmux xvfb xterm x11-apps imagemagick gnuplot-nox
  kitty mlterm screen xdotool xfonts-base"

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

deps() {
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  say "installing Debian packages:$missing"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # console-data asks about keymaps unless told not to.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# The project's git hooks (the commit message's form), in a clone only.
hooks() {
  if [ -d .git ] || [ -f .git ]; then
    git config core.hooksPath .githooks 2>/dev/null || true
  fi
}

build() {
  hooks
  preset="$1"
  say "configuring ($preset)"
  cmake --preset "$preset" >/dev/null
  say "building ($preset)"
  cmake --build --preset "$preset"
}

cmd="${1:-run}"
[ $# -gt 0 ] && shift
case "$cmd" in
  deps) deps; hooks ;;
  run)
    deps
    build default
    prog="showkit"
    case "${1:-}" in showkit|showplot) prog="$1"; shift ;; esac
    exe="build/default/$prog/$prog"
    if [ ! -x "$exe" ]; then
      say "$prog is not built yet: the project does not have it so far (see docs/status.md)"
      exit 2
    fi
    say "running $prog $*"
    exec "$exe" "$@"
    ;;
  test)
    deps
    build default
    say "running the tests"
    ctest --preset default
    ;;
  asan)
    deps
    build asan
    say "running the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    ctest --preset asan
    ;;
  fuzz)
    deps
    build fuzz
    secs="${1:-5}"
    for f in build/fuzz/fuzz/fuzz_*; do
      [ -x "$f" ] || continue
      name=$(basename "$f")
      say "fuzzing $name for ${secs}s"
      corpus="fuzz/corpus/${name#fuzz_}"
      mkdir -p "build/fuzz/corpus/$name"
      log="build/fuzz/$name.log"
      set -- "build/fuzz/corpus/$name"
      [ -d "$corpus" ] && set -- "$@" "$corpus"
      if ! "$f" -max_total_time="$secs" -print_final_stats=0 "$@" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        say "$name found a fault; the input is in $(pwd) (crash-*), the log in $log"
        exit 1
      fi
      tail -n 1 "$log"
    done
    ;;
  format)
    deps
    files=$(git ls-files '*.cpp' '*.hpp')
    if [ "${1:-}" = "--check" ]; then
      say "checking the format of the C++ sources"
      # shellcheck disable=SC2086
      clang-format --dry-run --Werror $files
    else
      # shellcheck disable=SC2086
      clang-format -i $files
    fi
    ;;
  monkey)
    deps
    build asan
    events="${1:-100000}"
    seed="${2:-$(date +%s)}"
    say "the monkey: $events random events into showkit and showplot, seed $seed"
    SK_MONKEY_EVENTS="$events" SK_MONKEY_SEED="$seed" \
      ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
      LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      build/asan/tests/monkey/monkey_tests
    ;;
  pictures)
    deps
    build default
    say "making the pictures and recordings in docs/images"
    tools/pictures.sh build/default docs/images
    ;;
  bench)
    deps
    build default
    for b in build/default/bench/bench_*; do
      [ -x "$b" ] || continue
      say "running $(basename "$b")"
      "$b"
    done
    ;;
  *)
    echo "usage: ./go run [showkit|showplot] [options] | test | asan | fuzz [seconds] | bench | monkey [events] [seed] | pictures | format [--check] | deps" >&2
    exit 2
    ;;
esac
