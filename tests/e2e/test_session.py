"""One whole session of the real game with real keys, as a player would have it:
the title and its two pages, a game with every kind of move, the pause menu, a
top-out, the game-over screen, RETRY, a second game left through the pause menu,
and QUIT; all of it heard through the test's audio server, as a player hears it.
Usage: test_session.py path/to/kolvex [screenshot-dir | --sanitized]

With a screenshot folder the pictures of the session are written there too (the
README's screenshots come from such a run). --sanitized reads the report of a
game built with AddressSanitizer and LeakSanitizer (run with LSAN_OPTIONS
exitcode=23).
"""

import json
import os
import sys
import time

import numpy

import kolvex_e2e
import listen
import player as p
from test_game import COMET_SEEN, capture_hold_comet, countdown_digit, white_pixels
from test_title import highlighted_row
from test_game_over import (TRACE, game_over_shown, play_to_top_out, title_shown,
                            wait_for_armed_menu)

# The exit status LeakSanitizer is told to use, so that its reports can be read.
LEAKS_ELSEWHERE = 23
OWN_WARNINGS = ("Failed to load BGM!", "テキスチャーの読み込みに失敗")


def page_shown(shot):
    # The pages' white text starts at y 125 to 170; the menu has none up there.
    return white_pixels(shot, 120, 160, 560, 180) > 80


def paused(shot):
    # The overlay dims the light well frame, and "PAUSE" stands above the middle.
    return max(shot.pixel(37, 300)) < 120 and white_pixels(shot, 390, 225, 530, 280) > 200


def piece_cells(game, bot):
    return game.wait_for(lambda: p.four_cells(bot.falling_cells(game.screenshot())),
                         "the piece in play", timeout=5)


def held_key_repeats(game, bot):
    """Holding Left moves the piece once and then again at every key repeat."""
    start = min(c for c, _ in piece_cells(game, bot))
    game.key("Left", hold=1.2)
    cells = piece_cells(game, bot)
    assert min(c for c, _ in cells) == 0, ("a held Left should reach the wall", start, cells)


def soft_drop_falls(game, bot):
    """Held Down, the piece falls three rows sooner than gravity alone takes it:
    however slow the machine's frames, the same time without the key brings it
    down fewer rows."""
    def top():
        return min(r for _, r in piece_cells(game, bot))
    start = top()
    began = time.monotonic()
    game.key_down("Down")
    try:
        game.wait_for(lambda: top() >= start + 3, "the soft drop to fall three rows", timeout=10)
    finally:
        game.key_up("Down")
    held = time.monotonic() - began
    start = top()
    time.sleep(held)
    assert top() < start + 3, ("gravity alone as fast as the soft drop", held)


# What a player hears, by the game's rules. Levels are RMS in dBFS over a window:
# the game's music and effects sit around -17 LUFS, so "heard" is generous.
HEARD_DB = -50.0
SILENT_DB = -80.0
# A sound file found in the recording: the normalised correlation of the file
# with the recording, which is about 0.1 where only the music plays.
MATCHED = 0.3
SOUND_HEAD = 0.4         # seconds of a sound's start that identify it
KEY_TO_SOUND = 2.0       # a key's sound starts in its frame: a slow one can take long
START_LEVEL = 0.01       # where a sound starts: its first sample above -40 dBFS
COUNTDOWN_TO_PLAY = 4.0 / 1.65 + 1.0 / 1.65  # the count runs from 4 to -1 at 1.65 a second
LOOP_HEARD = 5           # seconds of the title music's loop heard
PITCH_TOLERANCE = 0.03
PITCH_CANDIDATES = [1.0 + i / 100 for i in range(-2, 23)]
PITCH_SETTLED = 1.0      # seconds after a change: the pitch follows at 3.5 a second
PITCH_WINDOW = 1.5       # seconds of music heard for its pitch


def pitch_for_stack(rows):
    """The music's pitch factor for a stack this high: 1.0 up to 9 rows, rising
    smoothly to 1.2 as the stack reaches the top row (20)."""
    e = min(max((rows - 9) / 11, 0.0), 1.0)
    return 1.0 + 0.2 * e * e * (3 - 2 * e)


def heard_sound(rec, name, t0, t1, skip=0.0):
    """Where the sound file `name` starts in the recording between t0 and t1,
    found by SOUND_HEAD seconds of it from `skip` seconds after it turns loud
    (past the start of another sound that plays at the same moment)."""
    sound = listen.decode(name)
    lead = int(numpy.argmax(numpy.abs(sound) > START_LEVEL)) + int(skip * listen.RATE)
    at, score = rec.find(sound[lead:lead + int(SOUND_HEAD * listen.RATE)], t0 + skip, t1 + skip)
    assert score > MATCHED, ("%s not heard between %.2f and %.2f s" % (name, t0, t1), score)
    start = at - lead / listen.RATE
    print("heard %s %.3f s after %.2f s (match %.2f)" % (name, start - t0, t0, score))
    return start


def title_music_heard(game, rec, started):
    """The title music starts with the window and goes on past its intro, second
    after second (not only for what was queued when the intro ended)."""
    onset = rec.onset(started, started + 60, threshold=HEARD_DB)
    assert onset is not None, "no title music"
    ends = onset + listen.duration("bgm_title_intro")
    levels = [rec.level(ends + t, ends + t + 1.0) for t in range(LOOP_HEARD)]
    assert min(levels) > HEARD_DB, ("the title music stopped after its intro", levels)


def countdown_heard(rec, key):
    """One countdown sound at GAME START; the game's music only once play has
    begun, which is about three seconds later by the game's clock (slow frames
    while the game loads shorten that on the recording's)."""
    counted = heard_sound(rec, "sfx_countdown", key, key + 8.0)
    start = listen.decode("bgm_korubekusu_intro")[:int(SOUND_HEAD * listen.RATE)]
    music, score = rec.find(start, key, counted + COUNTDOWN_TO_PLAY + 10.0, first_above=MATCHED)
    assert music is not None, "no game music after the countdown"
    assert music - counted > COUNTDOWN_TO_PLAY / 2, ("the game music during the countdown",
                                                     music - counted)
    return music


def pause_silent(rec, key):
    """The pause sound, then silence: the music stands still while paused."""
    paused_at = heard_sound(rec, "sfx_pause", key, key + 2.0)
    ends = paused_at + listen.duration("sfx_pause")
    level = rec.level(ends + 0.2, ends + 1.0)
    assert level < SILENT_DB, ("sound while paused", level)


def music_pitch(rec, music, t0, rows):
    """The music's pitch from t0, heard, against the rules for a stack of `rows`.
    Heard in three short windows, the best matched of them counting: a frame
    too slow to refill the music in time leaves a gap in one."""
    heard, score = max((rec.pitch(music, t, t + PITCH_WINDOW / 3, PITCH_CANDIDATES)
                        for t in (t0, t0 + PITCH_WINDOW / 3, t0 + 2 * PITCH_WINDOW / 3)),
                       key=lambda found: found[1])
    expected = pitch_for_stack(rows)
    print("heard the music at pitch %.2f, stack %d rows (match %.2f)" % (heard, rows, score))
    assert score > MATCHED, ("the game music not recognised", t0, score)
    assert abs(heard - expected) <= PITCH_TOLERANCE, \
        ("music pitch at a stack of %d rows" % rows, heard, expected)
    return heard


def play_heard(rec, marks):
    """What a game sounded like, from the keys' marks on the recording: the
    countdown, the music's pitch low and high, the drop, the clear and the hold."""
    music = countdown_heard(rec, marks["start"])
    game_music = listen.decode("bgm_korubekusu_intro", "bgm_korubekusu_loop")
    low = music_pitch(rec, game_music, music + 0.2, 0)
    high = music_pitch(rec, game_music, *marks["stack"])
    assert high > low, (low, high)
    heard_sound(rec, "sfx_drop", marks["drop"], marks["drop"] + KEY_TO_SOUND)
    # The drop sound starts at the same moment and loud: hear the clear after it.
    heard_sound(rec, "sfx_line_clear", marks["clear"], marks["clear"] + KEY_TO_SOUND, skip=0.3)
    heard_sound(rec, "sfx_hold_block", marks["hold"], marks["hold"] + KEY_TO_SOUND)


def settled_cells(shot):
    """The well's settled cells on screen, or None while the piece in play cannot
    be told from them: the piece is the group of four touching lit cells that
    reaches the top rows, standing apart from the rest."""
    lit = p.lit_cells(shot)
    piece = {cell for cell in lit if cell[1] <= 1}
    grown = True
    while grown:
        near = {(c + dc, r + dr) for c, r in piece for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))}
        grown = bool((near & lit) - piece)
        piece |= near & lit
    return frozenset(lit - piece) if len(piece) == 4 else None


def landed(game, before):
    """The settled cells once some have come since `before`, else None."""
    now = settled_cells(game.screenshot())
    return now if now is not None and now - before else None


def grow_stack(game, rows):
    """Hard-drops pieces where they enter until the stack on screen is at least
    `rows` high; returns its height then. Each drop is seen landing (or, if a
    slow frame missed the key, brought down by gravity) before the next."""
    settled = game.wait_for(lambda: settled_cells(game.screenshot()), "the well's settled cells")
    for _ in range(20):
        game.key("Up", after=0.0)
        settled = game.wait_for(lambda before=settled: landed(game, before),
                                "the dropped piece to land")
        height = p.HEIGHT - min(r for _, r in settled)
        if height >= rows:
            return height
    raise AssertionError("the stack did not grow to %d rows" % rows)


def game_over_music_heard(rec, seen):
    """The game-over sound with the game-over screen (seen at `seen` or a frame
    earlier), and after it the game-over music. The music is refilled once a
    frame, so slow frames may hold it back a little behind the sound."""
    over = heard_sound(rec, "sfx_gameover", seen - 3.0, seen + 1.0)
    later = listen.decode("bgm_gameover")[int(5.5 * listen.RATE):int(7.0 * listen.RATE)]
    at, score = rec.find(later, over + 5.0, over + 8.0)
    assert score > MATCHED, ("no game-over music", score)


def check_sanitizer_report(code, report):
    """Under the sanitizers: no error at all, and no leak that the game's own code
    allocated. Leaks inside the system's graphics and audio libraries, some of them
    unloaded before the check and so without a name, are theirs to mend."""
    assert "ERROR: AddressSanitizer" not in report, report[-4000:]
    assert "runtime error:" not in report, report[-4000:]
    assert code in (0, LEAKS_ELSEWHERE), ("exit status", code, report[-3000:])
    project = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for block in report.split("\n\n"):
        if "leak of" in block:
            for folder in ("app", "game", "render", "scenes", "save", "assets"):
                assert os.path.join(project, folder) + "/" not in block, block


def session(executable, shots, sanitized=False):
    def save(shot, name):
        game.save(shot, name)
        if shots:
            game.save(shot, os.path.join(os.path.abspath(shots), name))

    with kolvex_e2e.Game(executable, name="session") as game:
        rec = game.recording = listen.Recording(game.out_dir)
        try:
            play_session(game, rec, save, sanitized)
        finally:
            rec.stop(keep_as="session.wav")
            with open(os.path.join(game.out_dir, "session_keys.json"), "w") as f:
                json.dump(game.key_marks, f)


def play_session(game, rec, save, sanitized):
    started = rec.now()
    game.start()
    save(game.wait_for_screen(title_shown, "the title screen", timeout=60), "title.png")
    title_music_heard(game, rec, started)

    # How to play, then credits, each left with Escape; every key pressed again
    # until the screen shows it, as a slow frame can miss a press.
    game.press_until("Down", lambda s: highlighted_row(s) == 1, "HOW TO PLAY highlighted")
    save(game.press_until("Return", page_shown, "the how-to-play page"), "how_to_play.png")
    game.press_until("Escape", lambda s: highlighted_row(s) == 1, "the menu again")
    game.press_until("Down", lambda s: highlighted_row(s) == 2, "CREDITS highlighted")
    save(game.press_until("Return", page_shown, "the credits page"), "credits.png")
    game.press_until("Escape", lambda s: highlighted_row(s) == 2, "the menu again")
    game.press_until("Home", lambda s: highlighted_row(s) == 0, "GAME START highlighted")
    start = rec.now()
    countdown = game.press_until("Return", countdown_digit, "the countdown")  # GAME START
    # The keys' moments on the recording, heard once this game is over.
    marks = {"start": start}

    bot = p.Player(game)
    bot.start(timeout=30)
    save(countdown, "countdown.png")
    save(game.screenshot(), "play.png")
    held_key_repeats(game, bot)
    bot.play_piece()         # steered back from the wall to where it fits best
    marks["drop"] = game.last_mark("Up")  # from high up: a drop that moves, with its sound
    soft_drop_falls(game, bot)
    bot.play_piece(1, 0)     # one turn, then the hard drop

    # Play well until a row goes, keeping the burst.
    for _ in range(40):
        if bot.play_piece():
            save(game.screenshot(), "line_clear.png")
            break
    assert bot.rows_cleared > 0, "no row cleared"
    marks["clear"] = game.last_mark("Up")
    # Once the burst has faded the well must be the player's, row for row.
    game.wait_for_screen(bot.board_matches_screen, "the well to match the player's")

    comet, count = capture_hold_comet(game)
    assert count > COMET_SEEN, "no hold comet seen (%d comet pixels)" % count
    save(comet, "hold.png")
    game.wait_for_screen(lambda s: p.read_hold(s) == bot.piece,
                         "the HOLD box to show the %s piece" % bot.piece)
    marks["hold"] = game.last_mark("Control_L")
    bot.held, bot.piece = bot.piece, bot.next
    bot.next = game.wait_for(lambda: p.read_next(game.screenshot()), "the NEXT box")

    game.key("Escape")
    save(game.wait_for_screen(paused, "the pause menu"), "pause.png")
    pause_silent(rec, game.last_mark("Escape"))
    game.key("Return")  # RESUME
    game.wait_for_screen(lambda s: not paused(s), "play again")

    # The stack grows; the music's pitch follows, heard once it has settled
    # while the next piece falls.
    height = grow_stack(game, 14)
    marks["stack"] = (game.last_mark("Up") + PITCH_SETTLED, height)
    rec.wait_until(marks["stack"][0] + PITCH_WINDOW)

    play_to_top_out(game, new_game=False)
    save(game.wait_for_screen(game_over_shown, "the game-over screen"), "game_over.png")
    game_over_music_heard(rec, rec.now())
    play_heard(rec, marks)
    wait_for_armed_menu(game)
    game.key("Return")  # RETRY
    game.wait_for_screen(lambda s: not game_over_shown(s), "the second game")

    # The second game ends through the pause menu: no game-over screen, no save.
    p.Player(game).start(timeout=30)
    game.key("Up")
    game.key("Escape")
    game.wait_for_screen(paused, "pause")
    game.key("Right")
    game.key("Return")  # QUIT
    game.wait_for_screen(title_shown, "the title screen again")
    game.press_until("End", lambda s: highlighted_row(s) == 3, "QUIT highlighted")
    game.wait_for(lambda: game.key("Return") or not game.running(), "QUIT to end the game")
    code = game.wait_exit()
    if sanitized:
        check_sanitizer_report(code, game.stderr())
    else:
        assert code == 0, ("exit status", code, game.stderr()[-3000:])

    traces = [line for line in game.stdout().splitlines() if TRACE.match(line)]
    assert len(traces) == 3, ("one save, for the one game that topped out", traces)
    score = int(traces[0].split(" | ")[0])
    lines = int(traces[1].split(" | ")[0])
    level = int(traces[2].split(" | ")[0])
    assert lines == bot.rows_cleared and level == lines // 10 + 1, traces
    with open(os.path.join(game.workdir, "kolvex.sav"), "rb") as f:
        assert f.read() == b"SAV\n1\n%d\n%d\n%d\n" % (score, lines, level)
    output = game.stdout() + game.stderr()
    for warning in OWN_WARNINGS:
        assert warning not in output, warning


def test(executable):
    args = sys.argv[2:]
    if "--sanitized" in args:
        session(executable, None, sanitized=True)
        return
    session(executable, args[0] if args else None)


if __name__ == "__main__":
    kolvex_e2e.run(test)
