"""The CPU the real executable takes in each state a player leaves it in, under
Xvfb and openbox, with its audio through a paced sink (tests/with_display.sh's
PulseAudio null sink): the whole process, every thread, as a share of one core,
from /proc/<pid>/stat over a few seconds a state. Beside it the same for a bare
raylib window clearing at 120 frames a second and for one that draws one
full-window picture a frame (kolvex_bare_window), the floors of this machine's
software renderer.

Usage: measure_cpu.py path/to/kolvex path/to/kolvex_bare_window picture.png [seconds]
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import kolvex_e2e  # noqa: E402
from test_session import paused  # noqa: E402
from test_window import WindowManager  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, the 14th and 15th fields, for every thread of the process.
    return (int(fields[11]) + int(fields[12])) / TICKS


def cpu_share(pid, seconds):
    """Per cent of one core over `seconds`, after a second to settle."""
    time.sleep(1.0)
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                          timeout=10).stdout.strip()


def activate(game):
    subprocess.run(["xdotool", "windowactivate", "--sync", game.window], check=False,
                   capture_output=True, timeout=10)
    game.wait_for(lambda: active_window() == game.window, "the game in front again")


class OtherWindow:
    """Another program's window in front of the game for the length of a with-block."""

    def __init__(self, game):
        self.game = game

    def __enter__(self):
        self.process = subprocess.Popen(["xlogo"])
        self.game.wait_for(lambda: active_window() not in ("", self.game.window),
                           "another window with the focus")
        return self

    def __exit__(self, *exc):
        self.process.kill()
        self.process.wait()
        activate(self.game)


def minimised(game, seconds):
    subprocess.run(["xdotool", "windowminimize", "--sync", game.window], check=True, timeout=10)
    share = cpu_share(game.process.pid, seconds)
    activate(game)
    return share


def in_play(shot):
    # The well's light frame, not dimmed by the pause.
    return not paused(shot) and max(shot.pixel(37, 300)) > 150


def kolvex_states(executable, seconds):
    figures = []
    with kolvex_e2e.Game(executable, name="bench-cpu") as game:
        game.start()
        pid = game.process.pid
        time.sleep(2.0)  # the title has loaded ahead
        figures.append(("title, in front", cpu_share(pid, seconds)))
        with OtherWindow(game):
            figures.append(("title, another window in front", cpu_share(pid, seconds)))
        figures.append(("title, minimised", minimised(game, seconds)))
        game.key("Return")  # GAME START
        game.wait_for_screen(in_play, "play after the countdown", timeout=30)
        figures.append(("play, in front", cpu_share(pid, seconds)))
        game.wait_for(lambda: game.key("Escape", hold=0.3) or paused(game.screenshot()),
                      "the pause menu")
        figures.append(("paused, in front", cpu_share(pid, seconds)))
        with OtherWindow(game):
            figures.append(("paused, another window in front", cpu_share(pid, seconds)))
        figures.append(("paused, minimised", minimised(game, seconds)))
        game.wait_for(lambda: game.key("q", hold=0.3) or not game.running(), "the game to end")
        game.wait_exit()
    return figures


def reference_states(bare, picture, seconds):
    figures = []
    for what, args in (("bare raylib window clearing", []),
                       ("window drawing one full-window picture", [picture])):
        with kolvex_e2e.Game(bare, name="bench-cpu-reference") as window:
            window.start(extra_args=args)
            time.sleep(1.0)
            figures.append((what + ", in front", cpu_share(window.process.pid, seconds)))
            if not args:
                figures.append((what + ", minimised", minimised(window, seconds)))
    return figures


def main():
    executable, bare = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    picture = os.path.abspath(sys.argv[3])
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 8.0
    with WindowManager():
        figures = kolvex_states(executable, seconds) + reference_states(bare, picture, seconds)
    print("CPU of the whole process, share of one core, over %.0f s a state:" % seconds)
    for what, share in figures:
        print("  %-52s %5.1f %%" % (what, share))


if __name__ == "__main__":
    main()
