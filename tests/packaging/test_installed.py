"""The .deb as installed on the Debian release this runs on (test_distros.sh
runs it in each release's chroot): that release's checkers accept the package
as test_release.py asks, and the installed game shows its title with GAME START
highlighted, starts a game on Enter and ends on Q with status 0.
Usage: test_installed.py DEB (under tests/with_display.sh, the package installed)
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import kolvex_e2e  # noqa: E402
import test_release  # noqa: E402
from test_game import countdown_digit  # noqa: E402
from test_title import menu_with, reference  # noqa: E402

GAME = "/usr/games/kolvex"


def main(deb):
    version = re.search(r"_([0-9.]+)_amd64\.deb$", deb).group(1)
    test_release.check_deb(deb, version)
    with kolvex_e2e.Game(GAME, name="installed") as game:
        game.start()
        menu_with(game, reference("tx_titlebg"), 0, "the title with GAME START highlighted",
                  "title.png")
        game.save(game.press_until("Return", countdown_digit, "a game started with Enter"),
                  "countdown.png")
        # Pressed until the game ends: on a loaded machine a short press can
        # fall between two frames' reads of the keyboard.
        def quit_with_q():
            game.key("q")
            return not game.running()
        game.wait_for(quit_with_q, "the game to end on Q")
        code = game.wait_exit()
        assert code == 0, ("exit status", code, game.stderr()[-3000:])
    print(f"kolvex {version} installed: checkers clean, title, a game started, Q with status 0")


if __name__ == "__main__":
    main(sys.argv[1])
