#!/usr/bin/env python3
"""Generates the level editor's pictures, sprite descriptions and its empty level, in the
menus' look (ink and wax on cream paper, button cards of three frames).

Written files (pictures beside their descriptions):
- data/editor/empty_level.xml: the level a new level starts from: the plain paper background
  and the static ground our levels stand on, across the whole view (world x -12.6 to 12.6,
  top at y 2.5, screen pixels 445 to 477), so that what the author draws first has a floor.
- data/gfx/ui/toolbar_background.xml, toolbar_but_add_ball.xml, toolbar_but_add_star.xml,
  toolbar_but_start.xml, toolbar_but_add_pin_02.xml .. _05.xml: the editing toolbar (a
  paper strip) and its buttons (drop the ball, drawn as the levels show it, a star, one of the
  four wall pins; start the test run).
- data/gfx/ui/stopmenu_background.xml, stopmenu_but_stop.xml: the test run's stop window.
- data/gfx/ui/editmenu_close.xml, _new, _load, _save, _quit: the editor menu's buttons.
- data/gfx/ui/editmenu_file.xml (a text sprite in the tiny bold font) over
  editmenu_file_back.xml (its card): the load list's file buttons and its page buttons.
- data/gfx/ui/editmenu_title.xml (a text sprite in the small font) over
  editmenu_title_back.xml (an orange ribbon): the load list's title.
- data/gfx/ui/editor_notice.xml (a text sprite of two lines in the small font, placed at the
  top middle of the screen) over editor_notice_back.xml (an ink ribbon): what a save did, what
  the editor refused and why.

The eraser brush, data/gfx/eraser_brush.xml, comes from make_brushes.py.

Every picture is drawn at the screen size its widget takes (the widget's design rectangle
converted to the 800 x 480 screen), so nothing is scaled. Buttons animate on "mouse_out",
"mouse_over", "mouse_button_down" and "mouse_button_up"; the widgets set every depth.

Run from the repository root:  python3 tools/datagen/make_editor_ui.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content_levels as levels  # noqa: E402
import make_main_menu as mainmenu  # noqa: E402
import make_popups as popups  # noqa: E402
import menuart  # noqa: E402
from menuart import INK, Picture, wax_stroke, draw_star  # noqa: E402

ROOT = mainmenu.ROOT
UI = "data/gfx/ui/"
WIDGET_DEPTH = 25

# Design sizes of the widgets (the game's rectangles).
TOOLBAR = (971, 168)
STOPMENU = (200, 171)
BALL_BUTTON = (119, 91)
STAR_BUTTON = (108, 99)
START_BUTTON = (113, 106)
STOP_BUTTON = (113, 101)
PIN_BUTTON = (20, 20)
MENU_BUTTON = (400, 64)
FILE_BUTTON = (250, 36)
FILE_FONT = "skribo_tiny_bold"
FILE_FONT_HEIGHT = 13
FILE_LIST_TITLE = (512, 36)
TITLE_FONT = popups.SMALL
# The longest title the load list shows (its page count never reaches three digits).
LONGEST_TITLE = "Load a level - page 99 of 99"
# The notice that tells what a save did or what the editor refused and why, at the top middle
# of the screen (design x, y, w, h); two lines (the game moves a text of one line down to the
# middle).
NOTICE = (132, 16, 760, 80)
NOTICE_LINES = 2
LONGEST_NOTICE = ("level_9999.xml cannot be opened: it holds drawings that ask for pictures of more than "
                  "8000000 pixels. A save makes a new level.")

# The wall pins' heads, as the level's pin sprites colour them (numbers 2 to 5).
PIN_COLOURS = {2: "#d8432c", 3: "#2a8a48", 4: "#2a4d8f", 5: "#e0b020"}

def size_of(design_size):
    return mainmenu.screen_size(*design_size)


def strip(design_size, seed):
    """A torn paper strip with an ink rim, filling the picture."""
    w, h = size_of(design_size)
    pic = Picture(w, h)
    body = menuart.paper(w - 6, h - 6, seed=seed, ruled=False)
    pic.paste(body, 3, 3)
    pic.draw(*wax_stroke([(4, 4), (w - 5, 4), (w - 5, h - 5), (4, h - 5)], INK, 3.0, seed, closed=True))
    return pic


def background(name, design_size, seed):
    mainmenu.plain_sprite(UI + name + ".xml", strip(design_size, seed), 0, 0, WIDGET_DEPTH)


def icon_button(name, design_size, painter):
    """A card button with a picture drawn on each of its three frames."""
    w, h = size_of(design_size)
    sheet = menuart.card_sheet(w, h, "", painter=lambda pic, top, look: painter(pic, w, h, top, look))
    mainmenu.animated_sprite(UI + name + ".xml", sheet, w, h, "mouse_out", mainmenu.BUTTON_EVENTS)


# The ball as the levels show it (make_levels.py's BALL_RED, make_level_objects.py's ball
# picture): a red wax ring with a pale shine, drawn with the stroke brush.
BALL_RING = "#c83c28"
BALL_SHINE = "#ffe1d2"


def paint_ball(pic, w, h, top, look):
    cx, cy, r = w / 2 + look, top + h / 2 + look, min(w, h) * 0.3
    ring = [(cx + r * math.cos(k * math.pi / 12), cy + r * math.sin(k * math.pi / 12)) for k in range(24)]
    pic.draw(*wax_stroke(ring, BALL_RING, 3.0, 5, closed=True))
    shine = [(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a))
             for a in [math.pi * (1.05 + 0.06 * k) for k in range(8)]]
    pic.draw(*wax_stroke(shine, BALL_SHINE, 2.5, 9))


def paint_star(pic, w, h, top, look):
    draw_star(pic, w / 2 + look, top + h / 2 + look, min(w, h) * 0.36)


def paint_triangle(colour):
    def paint(pic, w, h, top, look):
        cx, cy, r = w / 2 + look, top + h / 2 + look, min(w, h) * 0.28
        pic.draw(*wax_stroke([(cx - r * 0.7, cy - r), (cx + r, cy), (cx - r * 0.7, cy + r)], colour, 3.0,
                                11, closed=True, fill=colour))
    return paint


def paint_square(colour):
    def paint(pic, w, h, top, look):
        cx, cy, r = w / 2 + look, top + h / 2 + look, min(w, h) * 0.24
        pic.draw(*wax_stroke([(cx - r, cy - r), (cx + r, cy - r), (cx + r, cy + r), (cx - r, cy + r)], colour,
                                3.0, 13, closed=True, fill=colour))
    return paint


def pin_button(number):
    """A small pin head: a coloured disc with a dark rim and a light spot."""
    w, h = size_of(PIN_BUTTON)
    colour = PIN_COLOURS[number]
    sheet = Picture(w, 3 * h)
    for look in range(3):
        top = look * h
        cx, cy = (w - 1) / 2.0, top + (h - 1) / 2.0
        r = min(w, h) / 2.0 - 0.6 - (0.5 if look == 2 else 0.0)
        sheet.draw("fill '%s'" % colour, "stroke '#1b1b22'", "stroke-width 1",
                   "circle %g,%g %g,%g" % (cx, cy, cx + r, cy))
        if look == 1:
            sheet.draw("fill none", "stroke '%s'" % menuart.ORANGE, "stroke-width 1.5",
                       "circle %g,%g %g,%g" % (cx, cy, cx + r, cy))
        sheet.draw("fill '#ffffffa0'", "stroke none", "circle %g,%g %g,%g" % (cx - r * 0.35, cy - r * 0.35,
                                                                             cx - r * 0.1, cy - r * 0.35))
    mainmenu.animated_sprite(UI + "toolbar_but_add_pin_%02d.xml" % number, sheet, w, h, "mouse_out",
                             mainmenu.BUTTON_EVENTS)


def toolbar():
    background("toolbar_background", TOOLBAR, 21)
    icon_button("toolbar_but_add_ball", BALL_BUTTON, paint_ball)
    icon_button("toolbar_but_add_star", STAR_BUTTON, paint_star)
    icon_button("toolbar_but_start", START_BUTTON, paint_triangle("#2f8a3c"))
    for number in sorted(PIN_COLOURS):
        pin_button(number)


def stop_menu():
    background("stopmenu_background", STOPMENU, 23)
    icon_button("stopmenu_but_stop", STOP_BUTTON, paint_square("#c0392b"))


def dark_card_sheet(w, h):
    """Three frames of an ink card (normal, under the pointer, pressed): the fonts' glyphs are
    white, so the file names need a dark ground."""
    pic = Picture(w, 3 * h)
    looks = [(menuart.INK_DARK, menuart.INK), (menuart.ORANGE_DARK, menuart.ORANGE), (menuart.ORANGE, "#ffffff")]
    for k, (fill, border) in enumerate(looks):
        top = k * h
        pic.draw("fill '%s'" % fill, "stroke '%s'" % border, "stroke-width 1.5",
                 "roundrectangle 1,%d %d,%d 6,6" % (top + 1, w - 2, top + h - 2))
    return pic


# Labels are keys of texts.TEXTS: the buttons are written in every language.
MENU_BUTTONS = [("editmenu_close", "close"), ("editmenu_new", "new_level"), ("editmenu_load", "load_level"),
                ("editmenu_save", "save_level"), ("editmenu_quit", "quit_editor")]


def menu():
    for name, label in MENU_BUTTONS:
        mainmenu.button(UI + name + ".xml", MENU_BUTTON[0], MENU_BUTTON[1], label, size=21)
    w, h = size_of(FILE_BUTTON)
    mainmenu.animated_sprite(UI + "editmenu_file_back.xml", dark_card_sheet(w, h), w, h, "mouse_out",
                             mainmenu.BUTTON_EVENTS)
    font_rect = popups.centred_line((w, h), FILE_FONT_HEIGHT, 6, 6)
    text = popups.text_sprite((w, h), FILE_FONT, "center", font_rect, "editmenu_file_back.xml")
    mainmenu.write_text(UI + "editmenu_file.xml", text)
    file_list_title()


def file_list_title():
    """The load list's title: white text in the small font on an orange ribbon."""
    w, h = size_of(FILE_LIST_TITLE)
    pic = Picture(w, h)
    pic.draw("fill '%s'" % menuart.ORANGE, "stroke '%s'" % menuart.ORANGE_DARK, "stroke-width 1.5",
             "roundrectangle 1,1 %d,%d 6,6" % (w - 2, h - 2))
    mainmenu.plain_sprite(UI + "editmenu_title_back.xml", pic, 0, 0, WIDGET_DEPTH)
    font_rect = popups.centred_line((w, h), popups.Fonts().line_height(TITLE_FONT), 6, 6)
    popups.check_fits(popups.Fonts(), "editmenu_title.xml", TITLE_FONT, font_rect, LONGEST_TITLE)
    text = popups.text_sprite((w, h), TITLE_FONT, "center", font_rect, "editmenu_title_back.xml")
    mainmenu.write_text(UI + "editmenu_title.xml", text)


def notice():
    """The editor's notice: white text of up to two lines in the small font on an ink ribbon,
    placed by its description at the top middle of the screen."""
    x, y, dw, dh = NOTICE
    w, h = size_of((dw, dh))
    pic = Picture(w, h)
    pic.draw("fill '%s'" % menuart.INK_DARK, "stroke '%s'" % menuart.INK, "stroke-width 1.5",
             "roundrectangle 1,1 %d,%d 8,8" % (w - 2, h - 2))
    mainmenu.plain_sprite(UI + "editor_notice_back.xml", pic, 0, 0, WIDGET_DEPTH)
    fonts = popups.Fonts()
    fx, fy, fw, fh = popups.centred_line((w, h), NOTICE_LINES * fonts.line_height(TITLE_FONT), 8, 8)
    popups.check_fits(fonts, "editor_notice.xml", TITLE_FONT, (fx, fy, fw, fh), LONGEST_NOTICE, NOTICE_LINES)
    text = ('<Sprite type="sprite_text">\n' + popups.rect_element("ImageRect", x, y, dw, dh) +
            popups.rect_element("FontRect", mainmenu.design(fx, mainmenu.SCALE_X),
                                popups.signed_design(fy, mainmenu.SCALE_Y), mainmenu.design(fw, mainmenu.SCALE_X),
                                mainmenu.design(fh, mainmenu.SCALE_Y)) +
            '    <BackdropFile>%s</BackdropFile>\n' % (UI + "editor_notice_back.xml") +
            '    <FontFile>data/gfx/fonts/%s.ogf</FontFile>\n' % TITLE_FONT +
            '    <FontAlignment>center</FontAlignment>\n</Sprite>\n')
    mainmenu.write_text(UI + "editor_notice.xml", text)


def empty_level():
    levels.ml.checks.clear()
    text = levels.ml.level("1.7.0", [
        "<Events></Events>",
        levels.ml.background([], []),
        "<Collectables></Collectables>",
        "<WallPins></WallPins>",
        "<ForceObjects></ForceObjects>",
        "<UserPins></UserPins>",
        "<World><Bodies>%s</Bodies></World>" % levels.floor(),
        "<Ropes></Ropes>",
    ])
    levels.ml.check_level("empty_level", text)
    mainmenu.write_text("data/editor/empty_level.xml", levels.pretty(text))


def main():
    parts = [toolbar, stop_menu, menu, notice, empty_level]
    chosen = sys.argv[1:]
    for part in parts:
        if not chosen or part.__name__ in chosen:
            part()
    for line in mainmenu.written:
        print(line)


if __name__ == "__main__":
    main()
