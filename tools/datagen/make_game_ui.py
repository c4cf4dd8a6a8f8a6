#!/usr/bin/env python3
"""Generates the running game's own pictures and descriptions, and the built-in tutorial's
last two texts.

Files:
- data/gfx/ui/openmenu_menu_button.xml/.png: the in-game menu button at the top right (design
  rectangle 931, 0, 94, 100, so 73 x 62 screen pixels a frame): a paper card with three ink
  lines, three frames (normal, under the pointer, pressed) played on the widget events.
- data/gfx/ui/small_display_star.xml/.png: the star counter's panel, a dark rounded plate at
  the top left with a star at its left end; data/gfx/ui/small_display_text.xml: the text
  sprite over it that shows "x N" in the big bold font (DejaVu Sans Bold).
- data/gfx/big_star.xml/.png: the star that rises where the ball took one (66 x 63, its tip
  up; the game turns it about 33, 56).
- data/gfx/movie_bar.xml/.png: the black bar the game slides in above and below (806 x 81).
- data/tutorials/text_use_esc_to.xml/.png and text_use_spacebar_to.xml/.png: the third and
  fourth texts of the built-in tutorial, in the look of the other tutorial texts and in every
  language (texts.py).
- data/tutorials/tutorial_two_pages.xml: a small tutorial file of two pages (the tests').
- data/levels/one_box.xml: a level one box solves (the game's smoke test plays it): the ball
  rests on a narrow pillar in the middle of the screen, the star floats beside it out of
  reach; a box drawn above the ball's left side falls on it and knocks it onto the star.
  Positions are world units (32 screen pixels each) from the screen point (400, 365), written
  through the level generator's helpers.

Depths (lower is nearer): movie bars 5, big star 20, the counter's text 30 and its plate 31,
tutorial texts 45.

Run from the repository root:  python3 tools/datagen/make_game_ui.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402
import make_main_menu as mm  # noqa: E402
import menuart  # noqa: E402
from menuart import INK, Picture, draw_star  # noqa: E402
from raster import SCALE_X, SCALE_Y, design  # noqa: E402

Z_BAR, Z_BIG_STAR, Z_COUNT_TEXT, Z_COUNT_PLATE, Z_TEXT = 5, 20, 30, 31, 45

# The counter: plate at (4, 4), the text's box inside it.
PLATE = (4, 4, 170, 44)
COUNT_TEXT = (50, 9, 120, 34)


def menu_button():
    w, h = mm.screen_size(94, 100)

    def lines(pic, top, look):
        colour = "#ffffff" if look == 2 else INK
        items = ["fill none", "stroke '%s'" % colour, "stroke-width 5", "stroke-linecap round"]
        for k in range(3):
            y = top + h // 2 - 13 + k * 13 + (1 if look == 2 else 0)
            items.append("line %d,%d %d,%d" % (20, y, w - 22, y))
        pic.draw(*items)

    sheet = menuart.card_sheet(w, h, "", painter=lines)
    mm.animated_sprite("data/gfx/ui/openmenu_menu_button.xml", sheet, w, h, "mouse_out", mm.BUTTON_EVENTS)


def counter():
    left, top, w, h = PLATE
    plate = Picture(w, h)
    plate.draw("fill '#1d3566c8'", "stroke '#f5c518'", "stroke-width 2",
               "roundrectangle 1,1 %d,%d 12,12" % (w - 2, h - 2))
    draw_star(plate, 24, h // 2 + 1, 17)
    mm.plain_sprite("data/gfx/ui/small_display_star.xml", plate, left, top, Z_COUNT_PLATE)
    x, y, tw, th = COUNT_TEXT
    dx, dy = design(x, SCALE_X), design(y, SCALE_Y)
    dw, dh = design(tw, SCALE_X), design(th, SCALE_Y)
    mm.write_text("data/gfx/ui/small_display_text.xml",
                  '<Sprite type="sprite_text">\n'
                  '    <ImageRect x="%d" y="%d" w="%d" h="%d"/>\n' % (dx, dy, dw, dh) +
                  '    <Z>%d</Z>\n' % Z_COUNT_TEXT +
                  '    <FontRect x="0" y="0" w="%d" h="%d"/>\n' % (dw, dh) +
                  '    <FontFile>data/gfx/fonts/skribo.ogf</FontFile>\n'
                  '    <FontAlignment>left</FontAlignment>\n</Sprite>\n')


def big_star():
    pic = Picture(66, 63)
    draw_star(pic, 33, 33, 30, seed=11)
    mm.plain_sprite("data/gfx/big_star.xml", pic, 0, 0, Z_BIG_STAR)


def movie_bar():
    pic = Picture(806, 81, background=(12, 12, 16))
    pic.draw("fill none", "stroke '#2a2a33'", "stroke-width 2", "line 0,1 806,1", "line 0,79 806,79")
    mm.plain_sprite("data/gfx/movie_bar.xml", pic, 0, 0, Z_BAR, opaque=True)


def tutorial_texts():
    for name, key, place in (("text_use_esc_to", "esc_for_menu", (240, 46)),
                             ("text_use_spacebar_to", "space_to_restart", (220, 46))):
        mm.text_sprite("data/tutorials/%s.xml" % name, key, place, 800 - place[0] - 20)


def test_tutorial():
    mm.write_text("data/tutorials/tutorial_two_pages.xml",
                  '<TutorialGeneric>\n'
                  '    <TutorialPage event_trigger="event_draw_object" image_filename="data/tutorials/'
                  'text_draw_a_box.xml" timeout="0" use_timeout="0"/>\n'
                  '    <TutorialPage event_trigger="event_erase_object" image_filename="data/tutorials/'
                  'text_use_right_click.xml" timeout="8000" use_timeout="1"/>\n'
                  '</TutorialGeneric>\n')


def one_box_level():
    ml.checks.clear()
    ball = ml.body("ball", 0.0, 0.0, [ml.shape(0, radius=0.75, restitution=0.0)],
                   ml.circle_points(0, 0, 0.75)[:-1], ml.BALL_RED, tag="da_ball", reset=True)
    text = ml.level("1.7.0", [
        "<Events></Events>",
        ml.background([], []),
        "<Collectables>%s</Collectables>" % ml.star(2.0, 0.4),
        "<WallPins></WallPins>", "<ForceObjects></ForceObjects>", "<UserPins></UserPins>",
        "<World><Bodies>%s%s%s</Bodies></World>" % (ml.ground(0.0, 3.5, 10.0, 0.5), ml.ground(0.0, 2.0, 0.3, 1.25),
                                                   ball),
        "<Ropes></Ropes>",
    ])
    ml.check_level("data/levels/one_box.xml", text)
    root = ml.ElementTree.fromstring(text)
    ml.ElementTree.indent(root, space="  ")
    mm.write_text("data/levels/one_box.xml", ml.ElementTree.tostring(root, encoding="unicode") + "\n")


def main():
    for part in (menu_button, counter, big_star, movie_bar, tutorial_texts, test_tutorial, one_box_level):
        part()
    for line in mm.written:
        print(line)


if __name__ == "__main__":
    main()
