#!/usr/bin/env python3
"""A program in a terminal, measured from outside: it runs on a pseudo-
terminal of its own, which answers the queries a terminal answers (device
attributes, the kitty graphics query, the cell and window size, the cursor
position), while every byte the program writes is timed.

  bench/pty_terminal.py startup  PROGRAM [ARGS...]
      the time from start to the first frame (the first clear of the
      screen), the median of 15 runs
  bench/pty_terminal.py rate     sixel|kitty SECONDS KEYS PROGRAM [ARGS...]
      after KEYS (a key script played by the program itself is simpler:
      pass --keys) and 5 s to settle, the bytes a second the program
      writes over SECONDS
  bench/pty_terminal.py bursts   PROGRAM [ARGS...]
      the bytes of each burst of output (bursts are apart by at least
      1 s of quiet), for transitions started by a key script

The terminal is 100 x 40 cells of 8 x 16 pixels, TERM=xterm-256color.
"""
import os
import pty
import re
import select
import signal
import statistics
import struct
import sys
import termios
import fcntl
import time

ROWS, COLUMNS, CELL_W, CELL_H = 40, 100, 8, 16


def spawn(argv, graphics):
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ)
        env.update({"TERM": "xterm-256color", "LANG": "C.UTF-8", "SDL_AUDIODRIVER": "dummy"})
        for k in ("DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "SK_GRAPHICS", "SK_COLOURS"):
            env.pop(k, None)
        if graphics:
            env["SK_GRAPHICS"] = graphics
        os.execvpe(argv[0], argv, env)
    winsize = struct.pack("HHHH", ROWS, COLUMNS, COLUMNS * CELL_W, ROWS * CELL_H)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, winsize)
    return pid, fd


def answers(data, graphics):
    """What a terminal answers to the queries in `data`."""
    out = b""
    for m in re.finditer(rb"\x1b\[(\??)(\d*)(\$?)([a-zA-Z])|\x1b_G([^\x1b]*)\x1b\\\\", data):
        if m.group(5) is not None:
            if graphics == "kitty" and b"a=q" in m.group(5):
                ident = re.search(rb"i=(\d+)", m.group(5))
                out += b"\x1b_Gi=" + (ident.group(1) if ident else b"1") + b";OK\x1b\\"
            continue
        private, number, dollar, final = m.group(1), m.group(2), m.group(3), m.group(4)
        if final == b"c" and not private:
            out += b"\x1b[?62;4;22c" if graphics == "sixel" else b"\x1b[?62;22c"
        elif final == b"p" and private and dollar:
            out += b"\x1b[?" + number + b";2$y"
        elif final == b"t" and number == b"16":
            out += b"\x1b[6;%d;%dt" % (CELL_H, CELL_W)
        elif final == b"t" and number == b"14":
            out += b"\x1b[4;%d;%dt" % (ROWS * CELL_H, COLUMNS * CELL_W)
        elif final == b"t" and number == b"18":
            out += b"\x1b[8;%d;%dt" % (ROWS, COLUMNS)
        elif final == b"n" and number == b"6":
            out += b"\x1b[1;1R"
    return out


def run(argv, graphics, until, keys=(), stop=None):
    """Runs the program until `until` seconds have passed or it ends;
    sends `keys` [(time, bytes)]; returns [(time, bytes written)]."""
    start = time.monotonic()
    pid, fd = spawn(argv, graphics)
    chunks = []
    pending = list(keys)
    try:
        while True:
            now = time.monotonic() - start
            if now >= until or (stop and stop(chunks)):
                break
            while pending and pending[0][0] <= now:
                os.write(fd, pending.pop(0)[1])
            ready, _, _ = select.select([fd], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(fd, 65536)
            except OSError:
                break
            if not data:
                break
            chunks.append((time.monotonic() - start, data))
            reply = answers(data, graphics)
            if reply:
                os.write(fd, reply)
    finally:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            os.waitpid(pid, 0)
        except ChildProcessError:
            pass
        os.close(fd)
    return chunks


def startup(argv):
    times = []
    for _ in range(15):
        seen = {"t": None}

        def first_frame(chunks):
            joined = b"".join(c for _, c in chunks)
            if b"\x1b[0m\x1b[2J" in joined and seen["t"] is None:
                for t, c in chunks:
                    if b"\x1b[2J" in c:
                        seen["t"] = t
                        break
            return seen["t"] is not None

        run(argv, None, 5.0, stop=first_frame)
        if seen["t"] is not None:
            times.append(seen["t"])
    print("start-up to the first frame: median %.1f ms of %d runs (min %.1f, max %.1f)" %
          (1000 * statistics.median(times), len(times), 1000 * min(times), 1000 * max(times)))


def rate(graphics, seconds, argv):
    settle = 5.0
    chunks = run(argv, graphics, settle + seconds)
    window = [len(c) for t, c in chunks if t >= settle]
    print("%s: %.0f bytes a second over %.0f s (after %.0f s)" % (graphics, sum(window) / seconds, seconds, settle))


def bursts(argv, seconds):
    chunks = run(argv, None, seconds)
    groups = []
    last = None
    for t, c in chunks:
        if last is None or t - last >= 1.0:
            groups.append(0)
        groups[-1] += len(c)
        last = t
    print("bytes per burst:", " ".join(str(g) for g in groups))


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    what = sys.argv[1]
    if what == "startup":
        startup(sys.argv[2:])
    elif what == "rate":
        rate(sys.argv[2], float(sys.argv[3]), sys.argv[4:])
    elif what == "bursts":
        bursts(sys.argv[3:], float(sys.argv[2]))
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
