#!/usr/bin/env python3
"""Generates the teaching levels' tutorials: a tutorial file per teaching level and the hint
cards its pages show, in the menus' look (ink and crayon on a paper card, DejaVu captions).

Written files:
- data/tutorials/<level name>.xml for each teaching level of the table below
  (tutorial_draw_a_box, tutorial_draw_a_line, tutorial_kick_the_ball, tutorial_erase): root
  `TutorialGeneric`, one `TutorialPage` per page (its card, the event that ends it, and an
  optional time-out). The level's start-up script runs Game::TutorialStart with that file.
  Besides its own gesture, a tutorial teaches the keys: space to start again (the line
  level), Esc for the menu (the kick level).
- data/tutorials/card_<gesture>.xml with card_<gesture>.png: a plain sprite of one hint card
  (a small drawing of the gesture on the left, its caption on the right), 360 x 96 screen
  pixels, at the top of the screen between the star counter and the menu button, in front of
  the level (depth 45, the tutorial texts' depth).

A page waits two seconds before its card fades in, and stays at least 3.5 seconds; a page
that teaches a gesture ends when the player makes it, a page that only gives advice ends by
its time-out. Kicks end their page in either direction: the kick page also has a time-out, so
a kick the wrong way round never leaves the card up for good.

The captions are drawn from the DejaVu fonts directly. Run from the repository root:
    python3 tools/datagen/make_tutorials.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_main_menu as menu  # noqa: E402
import menuart  # noqa: E402
from menuart import (BARK_DARK, CARD, INK, INK_DARK, ORANGE, PENCIL, SANS, SANS_BOLD, SHADOW, Picture,  # noqa: E402
                     crayon_stroke, dashed, draw_ball, draw_pointer, draw_star)

CARD_W, CARD_H = 360, 96
# Centred between the star counter (top left) and the menu button (top right), below the top
# edge where the ball-kick bar shows.
CARD_LEFT, CARD_TOP = (800 - CARD_W) // 2, 40
Z_CARD = 45
ART_W = 104  # the drawing's part of the card, left of the caption


def art_draw_a_box(pic):
    drawn = [(30, 22), (30, 72), (80, 72), (80, 38)]
    pic.draw(*crayon_stroke(drawn, INK, 4, seed=601))
    pic.draw(*dashed([(80, 38), (80, 22), (30, 22)], "#2a4d8f90", 2, (5, 5)))
    draw_pointer(pic, 80, 38, 0.9, pressed=True)


def art_draw_a_line(pic):
    pic.draw(*crayon_stroke([(18, 30), (50, 48), (70, 59)], INK, 4, seed=611))
    pic.draw(*dashed([(70, 59), (92, 72)], "#2a4d8f90", 2, (5, 5)))
    draw_pointer(pic, 70, 59, 0.9, pressed=True)


def art_kick_the_ball(pic):
    draw_ball(pic, 40, 58, 17)
    pic.draw(*dashed([(58, 46), (74, 30), (90, 24)], "#d8432c90", 2.5, (5, 5)))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 86,17 98,23 88,30")
    draw_pointer(pic, 30, 62, 0.9, pressed=True)


def art_erase(pic):
    # A mouse with its right button lit, beside a box going up in puffs.
    x, y = 10, 18
    pic.draw("fill '#ffffff'", "stroke '%s'" % INK_DARK, "stroke-width 2",
             "roundrectangle %d,%d %d,%d 16,16" % (x, y, x + 38, y + 58),
             "fill '%s'" % ORANGE, "stroke none",
             "path 'M %d,%d L %d,%d L %d,%d Q %d,%d %d,%d Z'" % (x + 20, y + 1, x + 20, y + 24, x + 37, y + 24,
                                                              x + 37, y + 1, x + 21, y + 1),
             "fill none", "stroke '%s'" % INK_DARK, "stroke-width 2",
             "line %d,%d %d,%d" % (x + 19, y, x + 19, y + 24), "line %d,%d %d,%d" % (x, y + 24, x + 38, y + 24))
    pic.draw(*dashed([(58, 34), (58, 72), (94, 72), (94, 34), (58, 34)], "#2a4d8f60", 2, (4, 5)))
    puffs = []
    for px, py, r in [(68, 48, 6), (82, 42, 8), (86, 60, 5), (70, 62, 5)]:
        puffs += ["fill '#a8a39a70'", "stroke '#8a8474'", "stroke-width 1.2", "circle %d,%d %d,%d" % (px, py, px + r, py)]
    pic.draw(*puffs)


def key_cap(pic, x0, y0, x1, y1, label, size):
    pic.draw("fill '#00000030'", "stroke none", "roundrectangle %d,%d %d,%d 6,6" % (x0 + 2, y0 + 3, x1 + 2, y1 + 3),
             "fill '#ffffff'", "stroke '%s'" % INK_DARK, "stroke-width 2",
             "roundrectangle %d,%d %d,%d 6,6" % (x0, y0, x1, y1),
             "fill none", "stroke '#9fb8d8'", "stroke-width 1.5",
             "roundrectangle %d,%d %d,%d 4,4" % (x0 + 5, y0 + 4, x1 - 5, y1 - 8))
    pic.text((x0 + x1) / 2, (y0 + y1) / 2 + size * 0.3, label, size, INK_DARK, SANS_BOLD, anchor="middle")


def art_escape(pic):
    key_cap(pic, 22, 24, 82, 72, "Esc", 18)


def art_space(pic):
    key_cap(pic, 8, 34, 98, 70, "space", 14)


def art_reach_the_star(pic):
    draw_ball(pic, 22, 60, 13)
    pic.draw(*dashed([(38, 56), (58, 44), (74, 46)], "#d8432c90", 2.5, (5, 5)))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 72,39 82,47 71,53")
    draw_star(pic, 88, 56, 15)
    pic.draw(*crayon_stroke([(6, 76), (100, 76)], PENCIL, 3, seed=621))


# Each hint card: its drawing and its caption (one or two lines).
CARDS = {
    "draw_a_box": (art_draw_a_box, ["Draw a box:", "it falls as you let go"]),
    "draw_a_line": (art_draw_a_line, ["Draw a line:", "the ball rolls along it"]),
    "kick_the_ball": (art_kick_the_ball, ["Click the ball", "to kick it"]),
    "erase": (art_erase, ["Right-click", "a drawing to erase it"]),
    "escape": (art_escape, ["Press Esc", "for the menu"]),
    "space": (art_space, ["Press space", "to start again"]),
    "reach_the_star": (art_reach_the_star, ["Bring the ball", "to every star"]),
}

# A page: (card, event that ends it, time-out in ms or 0 for none).
ADVICE_MS = 7000
KICK_MS = 12000
# Kicking the ball to the right (a positive horizontal push) raises "event_ball_click_left".
TUTORIALS = {
    "tutorial_draw_a_box": [("draw_a_box", "event_draw_object", 0), ("reach_the_star", "event_draw_none", ADVICE_MS)],
    "tutorial_draw_a_line": [("draw_a_line", "event_draw_object", 0), ("space", "event_reset_level", ADVICE_MS)],
    "tutorial_kick_the_ball": [("kick_the_ball", "event_ball_click_left", KICK_MS),
                               ("escape", "event_access_menu", ADVICE_MS)],
    "tutorial_erase": [("erase", "event_erase_object", 0)],
}


def card(name):
    art, lines = CARDS[name]
    pic = Picture(CARD_W, CARD_H)
    pic.draw("fill '%s'" % SHADOW, "stroke none", "roundrectangle 5,5 %d,%d 12,12" % (CARD_W - 1, CARD_H - 1),
             "fill '%s'" % CARD, "stroke '%s'" % INK, "stroke-width 2",
             "roundrectangle 2,2 %d,%d 12,12" % (CARD_W - 5, CARD_H - 5))
    drawing = Picture(ART_W, CARD_H - 6)
    art(drawing)
    pic.paste(drawing, 6, 2)
    room = CARD_W - ART_W - 24
    size = min(menuart.fit_size(line, SANS_BOLD if k == 0 else SANS, room, 22) for k, line in enumerate(lines))
    top = (CARD_H - 4) / 2 - (len(lines) - 1) * size * 0.62 + size * 0.36
    for k, line in enumerate(lines):
        pic.text(ART_W + 14, top + k * size * 1.24, line, size, INK if k == 0 else INK_DARK,
                 SANS_BOLD if k == 0 else SANS)
    if menuart.text_width(max(lines, key=len), SANS_BOLD, size) > room + 40:
        sys.exit("self-check failed: the caption of %s does not fit" % name)
    return pic


def tutorial_file(level, pages):
    text = "<TutorialGeneric>\n"
    for name, event, timeout in pages:
        text += ('    <TutorialPage image_filename="data/tutorials/card_%s.xml" event_trigger="%s" timeout="%d"'
                 ' use_timeout="%d"/>\n' % (name, event, timeout, 1 if timeout else 0))
    menu.write_text("data/tutorials/%s.xml" % level, text + "</TutorialGeneric>\n")


def main():
    used = sorted({name for pages in TUTORIALS.values() for name, _, _ in pages})
    for name in used:
        menu.plain_sprite("data/tutorials/card_%s.xml" % name, card(name), CARD_LEFT, CARD_TOP, Z_CARD)
    for level, pages in sorted(TUTORIALS.items()):
        for name, event, timeout in pages:
            if event == "event_draw_none" and not timeout:
                sys.exit("self-check failed: a page of %s can never end" % level)
        tutorial_file(level, pages)
    for line in menu.written:
        print(line)


if __name__ == "__main__":
    main()
