#!/usr/bin/env python3
"""Generates the tutorials that teach each new move where it first matters, and the hint
cards their pages show, in the menus' look (ink and wax on a paper card), in every
language of texts.py.

Written files:
- data/tutorials/<level name>.xml for each level of the table below: root `TutorialGeneric`,
  one `TutorialPage` per page (its card, the event that ends it, and an optional time-out).
  The level's start-up script runs Game::TutorialStart with that file. The teaching levels
  of island 1 teach the pen: a box, a line, a kick to the right, erasing (wood and the
  player's own drawings); besides, space to start again (the line level) and Esc for the menu
  (the kick level). Later levels each teach the move they bring: a kick to the left
  (meadow_pit), a see-saw (hills_seesaw), cutting a rope (hills_cut_the_rope), a rope drawn
  from pin to pin (hills_rope_bridge), the rocket held by its wooden post (coast_rocket), the
  black box that fires (coast_cannon), the purple button (coast_button) and switch
  (coast_ghost_gate), and the fuse the first drawing lights (coast_timer).
- data/tutorials/card_<name>.xml with card_<name>.png and its language versions
  (card_<name>-ru.png and so on, `ImgText` 1): a plain sprite of one hint card (a small
  drawing of the move on the left, its two-line caption, texts.CARDS, on the right), 360 x 96
  screen pixels, at the top of the screen between the star counter and the menu button, in
  front of the level (depth 45, the tutorial texts' depth).

A page waits two seconds before its card fades in, and stays at least 3.5 seconds; a page
that teaches a move ends when the player makes it, a page that only gives advice ends by its
time-out. The first kick page also ends by its time-out, so a kick the wrong way round never
leaves it up for good; the left kick's card stays until the player kicks to the left.

Run from the repository root (after make_main_menu.py, whose writers it uses):
    python3 tools/datagen/make_tutorials.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_main_menu as menu  # noqa: E402
import menuart  # noqa: E402
import texts  # noqa: E402
from menuart import (CARD, INK, INK_DARK, ORANGE, PENCIL, SANS, SANS_BOLD, SHADOW, Picture,  # noqa: E402
                     wax_stroke, dashed, draw_ball, draw_pointer, draw_star)

CARD_W, CARD_H = 360, 96
# Centred between the star counter (top left) and the menu button (top right), below the top
# edge where the ball-kick bar shows.
CARD_LEFT, CARD_TOP = (800 - CARD_W) // 2, 40
Z_CARD = 45
ART_W = 104  # the drawing's part of the card, left of the caption


def art_draw_a_box(pic, code):
    drawn = [(30, 22), (30, 72), (80, 72), (80, 38)]
    pic.draw(*wax_stroke(drawn, INK, 4, seed=601))
    pic.draw(*dashed([(80, 38), (80, 22), (30, 22)], "#2a4d8f90", 2, (5, 5)))
    draw_pointer(pic, 80, 38, 0.9, pressed=True)


def art_draw_a_line(pic, code):
    pic.draw(*wax_stroke([(18, 30), (50, 48), (70, 59)], INK, 4, seed=611))
    pic.draw(*dashed([(70, 59), (92, 72)], "#2a4d8f90", 2, (5, 5)))
    draw_pointer(pic, 70, 59, 0.9, pressed=True)


def kick(pic, to_left):
    """The ball kicked away along a dashed arc, to the right or (mirrored) to the left."""
    def x(value):
        return ART_W - value if to_left else value
    draw_ball(pic, x(40), 58, 17)
    pic.draw(*dashed([(x(58), 46), (x(74), 30), (x(90), 24)], "#d8432c90", 2.5, (5, 5)))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon %d,17 %d,23 %d,30" % (x(86), x(98), x(88)))


def mouse(pic, x, y, right=True):
    """A small mouse seen from above with one button lit."""
    pic.draw("fill '#ffffff'", "stroke '%s'" % INK_DARK, "stroke-width 2",
             "roundrectangle %d,%d %d,%d 12,12" % (x, y, x + 28, y + 42),
             "fill '%s'" % ORANGE, "stroke none",
             "rectangle %d,%d %d,%d" % ((x + 15, y + 2, x + 26, y + 17) if right else (x + 2, y + 2, x + 13, y + 17)),
             "fill none", "stroke '%s'" % INK_DARK, "stroke-width 2",
             "line %d,%d %d,%d" % (x + 14, y, x + 14, y + 18), "line %d,%d %d,%d" % (x, y + 18, x + 28, y + 18))


def art_kick_the_ball(pic, code):
    kick(pic, False)
    draw_pointer(pic, 30, 62, 0.9, pressed=True)


def art_kick_left(pic, code):
    kick(pic, True)
    mouse(pic, 4, 40)


def puffs(pic, spots):
    items = []
    for px, py, r in spots:
        items += ["fill '#a8a39a70'", "stroke '#8a8474'", "stroke-width 1.2", "circle %d,%d %d,%d" % (px, py, px + r, py)]
    pic.draw(*items)


def art_erase(pic, code):
    # A mouse with its right button lit, beside a wooden post going up in puffs.
    mouse(pic, 10, 22)
    pic.draw(*dashed([(62, 20), (62, 76), (84, 76), (84, 20), (62, 20)], "#a5692d90", 2, (4, 5)))
    pic.draw(*wax_stroke([(70, 26), (72, 48), (69, 70)], "#a5692d", 2, seed=631, passes=1))
    puffs(pic, [(68, 36, 6), (80, 46, 7), (76, 62, 5), (66, 56, 5)])


def key_cap(pic, x0, y0, x1, y1, label, size):
    size = menuart.fit_size(label, SANS_BOLD, x1 - x0 - 12, size)
    pic.draw("fill '#00000030'", "stroke none", "roundrectangle %d,%d %d,%d 6,6" % (x0 + 2, y0 + 3, x1 + 2, y1 + 3),
             "fill '#ffffff'", "stroke '%s'" % INK_DARK, "stroke-width 2",
             "roundrectangle %d,%d %d,%d 6,6" % (x0, y0, x1, y1),
             "fill none", "stroke '#9fb8d8'", "stroke-width 1.5",
             "roundrectangle %d,%d %d,%d 4,4" % (x0 + 5, y0 + 4, x1 - 5, y1 - 8))
    pic.text((x0 + x1) / 2, (y0 + y1) / 2 + size * 0.3, label, size, INK_DARK, SANS_BOLD, anchor="middle")


def art_escape(pic, code):
    key_cap(pic, 22, 24, 82, 72, "Esc", 18)


def art_space(pic, code):
    key_cap(pic, 4, 34, 100, 70, texts.text("key_space", code), 14)


def art_reach_the_star(pic, code):
    draw_ball(pic, 22, 60, 13)
    pic.draw(*dashed([(38, 56), (58, 44), (74, 46)], "#d8432c90", 2.5, (5, 5)))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 72,39 82,47 71,53")
    draw_star(pic, 88, 56, 15)
    pic.draw(*wax_stroke([(6, 76), (100, 76)], PENCIL, 3, seed=621))


def pin(pic, x, y):
    pic.draw("fill '#3a66c4'", "stroke '#1b1b22'", "stroke-width 1.2", "circle %d,%d %d,%d" % (x, y, x + 5, y))


def art_seesaw(pic, code):
    # An iron plank on its pin, a box dropping on its right end, the ball thrown up from the left.
    pic.draw(*wax_stroke([(8, 58), (96, 70)], "#3c5a82", 5, seed=641))
    pin(pic, 52, 64)
    draw_ball(pic, 20, 42, 9)
    pic.draw(*dashed([(20, 30), (22, 12)], "#d8432c90", 2, (4, 4)))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 16,14 22,4 28,14")
    drawn_box = [(76, 14), (76, 38), (98, 38), (98, 14), (76, 14)]
    pic.draw(*wax_stroke(drawn_box, INK, 3, seed=642))
    pic.draw(*dashed([(87, 44), (87, 58)], ORANGE, 2, (4, 4)))


def rope(pic, a, b, sag, seed, cut=False):
    points = [(a[0] + (b[0] - a[0]) * t / 8.0, a[1] + (b[1] - a[1]) * t / 8.0 + sag * math.sin(math.pi * t / 8.0))
              for t in range(9)]
    if cut:
        pic.draw(*wax_stroke(points[:4], "#8a6a3a", 4, seed=seed))
        pic.draw(*wax_stroke(points[5:], "#8a6a3a", 4, seed=seed + 1))
    else:
        pic.draw(*wax_stroke(points, "#8a6a3a", 4, seed=seed))
    return points


def art_cut_rope(pic, code):
    points = rope(pic, (14, 20), (90, 20), 30, 651, cut=True)
    pin(pic, 14, 20)
    pin(pic, 90, 20)
    puffs(pic, [(points[4][0] - 4, points[4][1], 5), (points[4][0] + 5, points[4][1] + 4, 4)])
    draw_pointer(pic, points[4][0] + 2, points[4][1] + 2, 0.8, pressed=True)


def art_draw_rope(pic, code):
    rope(pic, (14, 30), (90, 30), 26, 661)
    pin(pic, 14, 30)
    pin(pic, 90, 30)
    draw_pointer(pic, 90, 30, 0.8, pressed=True)


def art_rocket(pic, code):
    ground = 78
    pic.draw(*wax_stroke([(4, ground), (100, ground)], PENCIL, 2.5, seed=671))
    pic.draw(*wax_stroke([(10, ground - 2), (10, ground - 20), (58, ground - 20), (58, ground - 2)],
                            "#3c5a82", 2.5, seed=672, closed=True, fill="#7d9cc4"))
    pic.draw("fill '#c8c8d0'", "stroke '#1b1b22'", "stroke-width 1.2",
             "polygon %d,%d %d,%d %d,%d %d,%d" % (18, ground - 24, 46, ground - 24, 54, ground - 29, 18, ground - 34))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 18,%d 6,%d 18,%d" % (ground - 33, ground - 29, ground - 25))
    pic.draw(*dashed([(64, ground - 40), (64, ground), (76, ground), (76, ground - 40), (64, ground - 40)],
                     "#a5692d90", 2, (4, 4)))
    puffs(pic, [(68, ground - 30, 5), (74, ground - 16, 5)])
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 84,%d 98,%d 84,%d" % (ground - 18, ground - 11, ground - 4))


def art_cannon(pic, code):
    ground = 78
    pic.draw(*wax_stroke([(4, ground), (100, ground)], PENCIL, 2.5, seed=681))
    pic.draw(*wax_stroke([(20, ground), (20, ground - 30), (54, ground - 30), (54, ground)], "#28282c", 2.5,
                            seed=682, closed=True, fill="#3a3a40"))
    pic.draw(*wax_stroke([(26, 6), (26, 28), (48, 28), (48, 6), (26, 6)], INK, 3, seed=683))
    pic.draw(*dashed([(37, 34), (37, 44)], ORANGE, 2, (4, 4)))
    for k in range(5):
        a = -math.pi / 2 + (k - 2) * 0.5
        pic.draw("fill none", "stroke '%s'" % ORANGE, "stroke-width 2", "stroke-linecap round",
                 "line %g,%g %g,%g" % (78 + 8 * math.cos(a), 52 + 8 * math.sin(a), 78 + 15 * math.cos(a),
                                       52 + 15 * math.sin(a)))
    draw_ball(pic, 78, ground - 9, 9)


def art_button(pic, code):
    ground = 78
    pic.draw(*wax_stroke([(4, ground), (100, ground)], PENCIL, 2.5, seed=691))
    pic.draw(*wax_stroke([(56, ground), (56, ground - 8), (92, ground - 8), (92, ground)], "#962ea8", 2.5,
                            seed=692, closed=True, fill="#c88cd4"))
    pic.draw(*wax_stroke([(62, 14), (62, 36), (86, 36), (86, 14), (62, 14)], INK, 3, seed=693))
    pic.draw(*dashed([(74, 42), (74, 60)], ORANGE, 2, (4, 4)))
    draw_ball(pic, 22, ground - 9, 9)
    for k in range(5):
        a = -math.pi / 2 + (k - 2) * 0.5
        pic.draw("fill none", "stroke '%s'" % ORANGE, "stroke-width 2", "stroke-linecap round",
                 "line %g,%g %g,%g" % (22 + 12 * math.cos(a), ground + 12 * math.sin(a), 22 + 19 * math.cos(a),
                                       ground + 19 * math.sin(a)))


def art_switch(pic, code):
    ground = 78
    pic.draw(*wax_stroke([(4, ground), (100, ground)], PENCIL, 2.5, seed=701))
    pic.draw(*wax_stroke([(6, ground), (6, ground - 6), (30, ground - 6), (30, ground)], "#962ea8", 2.5,
                            seed=702, closed=True, fill="#c88cd4"))
    pic.draw(*dashed([(62, 16), (62, ground), (70, ground), (70, 16), (62, 16)], "#5a5aa0", 2, (4, 3)))
    draw_ball(pic, 46, ground - 9, 9)
    pic.draw(*dashed([(58, ground - 9), (92, ground - 9)], "#d8432c90", 2, (4, 4)))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 90,%d 100,%d 90,%d" % (ground - 15, ground - 9,
                                                                                  ground - 3))


def art_fuse(pic, code):
    ground = 78
    pic.draw(*wax_stroke([(4, ground), (100, ground)], PENCIL, 2.5, seed=711))
    for k in range(3):
        x = 14 + 7 * k
        pic.draw(*wax_stroke([(x, ground), (x, ground - 24), (x + 5, ground - 24), (x + 5, ground)], "#c83228",
                                2, seed=712 + k, closed=True, fill="#e4675a"))
    pic.draw(*wax_stroke([(24, ground - 26), (30, ground - 36), (24, ground - 46)], "#46403a", 2, seed=716,
                            passes=1))
    pic.draw("fill '#f5c518'", "stroke '%s'" % ORANGE, "stroke-width 1.5", "circle 24,%d 28,%d" % (ground - 48,
                                                                                              ground - 48))
    draw_ball(pic, 54, ground - 9, 9)
    pic.draw(*wax_stroke([(66, 22), (96, 36)], INK, 3, seed=717))
    draw_pointer(pic, 96, 36, 0.7, pressed=True)


# Each hint card's drawing; its two lines of caption are texts.CARDS[name].
ARTS = {
    "draw_a_box": art_draw_a_box, "draw_a_line": art_draw_a_line, "kick_the_ball": art_kick_the_ball,
    "kick_left": art_kick_left, "erase": art_erase, "escape": art_escape, "space": art_space,
    "reach_the_star": art_reach_the_star, "seesaw": art_seesaw, "cut_rope": art_cut_rope,
    "draw_rope": art_draw_rope, "rocket": art_rocket, "cannon": art_cannon, "button": art_button,
    "switch": art_switch, "fuse": art_fuse,
}

# A page: (card, event that ends it, time-out in ms or 0 for none).
ADVICE_MS = 7000
KICK_MS = 12000
# Kicking the ball to the right (a positive horizontal push) raises "event_ball_click_left",
# to the left "event_ball_click_right". Each new move is taught once, in the level where it
# first matters; the card stays until the player makes the move.
TUTORIALS = {
    "tutorial_draw_a_box": [("draw_a_box", "event_draw_object", 0), ("reach_the_star", "event_draw_none", ADVICE_MS)],
    "tutorial_draw_a_line": [("draw_a_line", "event_draw_object", 0), ("space", "event_reset_level", ADVICE_MS)],
    "tutorial_kick_the_ball": [("kick_the_ball", "event_ball_click_left", KICK_MS),
                               ("escape", "event_access_menu", ADVICE_MS)],
    "tutorial_erase": [("erase", "event_erase_object", 0)],
    "meadow_pit": [("kick_left", "event_ball_click_right", 0)],
    "hills_seesaw": [("seesaw", "event_draw_object", 0)],
    "hills_cut_the_rope": [("cut_rope", "event_erase_object", 0)],
    "hills_rope_bridge": [("draw_rope", "event_draw_rope", 0)],
    "coast_rocket": [("rocket", "event_erase_object", 0)],
    "coast_cannon": [("cannon", "event_draw_object", 0)],
    "coast_button": [("button", "event_draw_object", 0)],
    "coast_ghost_gate": [("switch", "event_draw_object", 0)],
    "coast_timer": [("fuse", "event_draw_object", 0)],
}


def card(name, code):
    pic = Picture(CARD_W, CARD_H)
    pic.draw("fill '%s'" % SHADOW, "stroke none", "roundrectangle 5,5 %d,%d 12,12" % (CARD_W - 1, CARD_H - 1),
             "fill '%s'" % CARD, "stroke '%s'" % INK, "stroke-width 2",
             "roundrectangle 2,2 %d,%d 12,12" % (CARD_W - 5, CARD_H - 5))
    drawing = Picture(ART_W, CARD_H - 6)
    ARTS[name](drawing, code)
    pic.paste(drawing, 6, 2)
    lines = texts.card_lines(name, code)
    room = CARD_W - ART_W - 24
    fonts = [SANS_BOLD, SANS]
    size = min(menuart.fit_size(line, fonts[k], room, 22) for k, line in enumerate(lines))
    top = (CARD_H - 4) / 2 - (len(lines) - 1) * size * 0.62 + size * 0.36
    for k, line in enumerate(lines):
        pic.text(ART_W + 14, top + k * size * 1.24, line, size, INK if k == 0 else INK_DARK, fonts[k])
        if menuart.text_width(line, fonts[k], size) > room + 1:
            sys.exit("self-check failed: the caption of %s does not fit in %s" % (name, code))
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
        menu.plain_sprite("data/tutorials/card_%s.xml" % name, lambda code, name=name: card(name, code), CARD_LEFT,
                          CARD_TOP, Z_CARD)
    for level, pages in sorted(TUTORIALS.items()):
        for name, event, timeout in pages:
            if event == "event_draw_none" and not timeout:
                sys.exit("self-check failed: a page of %s can never end" % level)
        tutorial_file(level, pages)
    for line in menu.written:
        print(line)


if __name__ == "__main__":
    main()
