#!/usr/bin/env python3
"""Generates the main menu's pictures and sprite descriptions: the logo, the menu's scene,
the menu buttons (main menu and in-game sets), the options screen, the credits and the
how-to pages with their texts. Everything is drawn in the menus' look, ink and crayon on
cream paper; the texts are DejaVu, in English (the language buttons name each language in
its own script where DejaVu has its letters).

Written files (pictures beside their descriptions unless said otherwise):
- data/gfx/logo_background.xml (800 x 480, fills the screen), data/gfx/logo_text.xml.
- data/gfx/ui/: main_menu_background.xml, copyright.xml (the notice line),
  main_menu_branch_01.xml .. _04.xml, main_menu_apple.xml (each turning about its stem, its
  CenterPoint), main_menu_ripped_left.xml and _right.xml.
- data/gfx/ui/: mainmenu_button0.xml .. 5 (continue, new game, how to play, credits, quit,
  options), openmenu_button0.xml .. 3 (continue, restart, level map, main menu): button
  sheets of three frames, animated on "mouse_out", "mouse_over", "mouse_button_down" and
  "mouse_button_up".
- data/gfx/ui/: option_sound.xml and option_language.xml (labels), option_sound_on.xml and
  option_sound_off.xml (the switch), option_language0.xml .. 9 (in the order of the engine's
  language suffixes: English, Chinese, French, German, Italian, Russian, Swedish, Norwegian,
  Danish, Spanish), credit.xml (two pages; the event "page2" shows the second).
- data/gfx/how/howto0.xml .. 7 (full-screen pages) and data/tutorials/text_draw_a_box.xml,
  text_draw_a_line.xml, text_click_the_ball.xml, text_use_right_click.xml.

Buttons are planned in screen pixels at the size their widgets take (the widget rectangles
of the menus, converted from the 1024 x 768 design space) and written in the design space,
so a button's picture fills its widget exactly and is never scaled. Plain sprites keep their
picture's own size (their ImageRect size is the picture's) and are placed at design values
that convert back to the planned pixel. Depths: buttons are widgets (25 and nearer); the
notice 40; texts 45; logo, how-to pages, credits and option labels 60; the scene behind
them, from the ripped edges (150) to the picture itself (200).

Run from the repository root:  python3 tools/datagen/make_main_menu.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menuart  # noqa: E402
import pngfile  # noqa: E402
from menuart import (BALL_RED, BARK, BARK_DARK, INK, INK_DARK, LEAF, LEAF_DARK, ORANGE, ORANGE_DARK,  # noqa: E402
                     PENCIL, SANS, SANS_BOLD, Picture, crayon_stroke, dashed, draw_ball, draw_pointer,
                     draw_star)
from raster import SCALE_X, SCALE_Y, design  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCREEN_W, SCREEN_H = 800, 480

Z_NOTICE, Z_TEXT, Z_PAGE = 40, 45, 60
Z_RIPPED, Z_APPLE, Z_BRANCH, Z_SCENE = 150, 170, 180, 200


def screen_size(design_w, design_h):
    """The pixel size of a widget of that design size."""
    return design_w * SCALE_X // 1000, design_h * SCALE_Y // 1000


# Writing.

written = []


def write_picture(path, pic, opaque=False):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    channels = 3 if opaque else 4
    pixels = pic.rgb_bytes() if opaque else pic.rgba_bytes()
    # Large pictures take only the "up" filter: the pure-Python encoder stays quick.
    filters = (2,) if pic.width * pic.height > 100000 else (0, 1, 2, 3, 4)
    pngfile.write_png(full, pic.width, pic.height, pixels, channels, filters)
    if pngfile.read_png(full) != (pic.width, pic.height, channels, pixels):
        sys.exit("self-check failed: %s does not read back" % path)
    written.append("%s: %d x %d" % (path, pic.width, pic.height))


def write_text(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(path)


def plain_sprite(xml_path, pic, left, top, depth, centre=None, opaque=False):
    """A plain sprite over its own picture (same name, ".png") at the pixel (left, top)."""
    png_path = xml_path[:-4] + ".png"
    write_picture(png_path, pic, opaque)
    x, y = design(left, SCALE_X), design(top, SCALE_Y)
    if (x * SCALE_X // 1000, y * SCALE_Y // 1000) != (left, top):
        sys.exit("self-check failed: %s is not placed at (%d, %d)" % (xml_path, left, top))
    text = '<Sprite type="sprite_base">\n    <ImageFilename>%s</ImageFilename>\n' % png_path
    if centre:
        text += '    <CenterPoint x="%d" y="%d"/>\n' % centre
    text += ('    <ImageRect x="%d" y="%d" w="%d" h="%d"/>\n' % (x, y, pic.width, pic.height) +
             '    <Z>%d</Z>\n</Sprite>\n' % depth)
    write_text(xml_path, text)


def frame_rect(x, y, w, h):
    return '<Rect x="%d" y="%d" w="%d" h="%d"/>' % (design(x, SCALE_X), design(y, SCALE_Y), design(w, SCALE_X),
                                                      design(h, SCALE_Y))


def animated_sprite(xml_path, pic, frame_w, frame_h, current, animations, depth=None):
    """An animated sprite over a sheet of frames stacked downwards; animations: (name, frame
    indexes). The sheet has the same name as the description, with ".png"."""
    png_path = xml_path[:-4] + ".png"
    write_picture(png_path, pic, opaque=False)
    for value, scale in ((frame_w, SCALE_X), (frame_h, SCALE_Y)):
        if design(value, scale) * scale // 1000 != value:
            sys.exit("self-check failed: %s frames do not convert back" % xml_path)
    text = ('<Sprite type="sprite_animated">\n    <ImageFilename>%s</ImageFilename>\n' % png_path +
            '    <ImageRect x="0" y="0" w="%d" h="%d"/>\n' % (design(frame_w, SCALE_X), design(frame_h, SCALE_Y)))
    if depth is not None:
        text += '    <Z>%d</Z>\n' % depth
    text += '    <CurrentAnimation>%s</CurrentAnimation>\n' % current
    for name, frames in animations:
        text += '    <Animation name="%s" loop="0">\n' % name
        for index in frames:
            text += ('        <Frame type="frame_rect">\n            %s\n' % frame_rect(0, index * frame_h, frame_w,
                                                                                   frame_h) +
                     '            <FrameLength>300</FrameLength>\n        </Frame>\n')
        text += '    </Animation>\n'
    write_text(xml_path, text + '</Sprite>\n')


BUTTON_EVENTS = [("mouse_out", [0]), ("mouse_over", [1]), ("mouse_button_down", [2]), ("mouse_button_up", [1])]


def button(xml_path, design_w, design_h, label, painter=None, size=None):
    w, h = screen_size(design_w, design_h)
    sheet = menuart.card_sheet(w, h, label, size=size, painter=painter)
    animated_sprite(xml_path, sheet, w, h, "mouse_out", BUTTON_EVENTS)


# The main menu's scene.

def scene_background():
    pic = menuart.paper(SCREEN_W, SCREEN_H, seed=11)
    title, size = "Skribo Tinker", 60
    pic.text(375, 89, title, size, ORANGE, anchor="middle")
    pic.text(371, 85, title, size, INK, anchor="middle", stroke="#ffffff", stroke_width=1.5)
    width = menuart.text_width(title, SANS_BOLD, size)
    squiggle = [(375 - width / 2 + 10 + i * (width - 20) / 12, 103 + (3 if i % 2 else -1)) for i in range(13)]
    pic.draw(*crayon_stroke(squiggle, ORANGE, 4, seed=21))
    # A drawn ramp with the ball at its top and a star below its end, at the lower left.
    pic.draw(*crayon_stroke([(50, 366), (140, 398), (226, 428)], PENCIL, 5, seed=22))
    draw_ball(pic, 86, 357, 17)
    draw_star(pic, 266, 420, 19)
    # The tree's trunk on the right, with grass at its foot.
    trunk = [(694, 480), (708, 400), (716, 300), (718, 210), (722, 168), (742, 168), (744, 220), (748, 320),
             (760, 410), (782, 480)]
    pic.draw(*crayon_stroke(trunk, BARK_DARK, 3, seed=23, closed=True, fill=BARK))
    pic.draw(*crayon_stroke([(728, 230), (732, 280), (729, 330)], BARK_DARK, 2, seed=24))
    pic.draw(*crayon_stroke([(738, 360), (744, 420)], BARK_DARK, 2, seed=25))
    grass = []
    for i, x in enumerate(range(560, 800, 9)):
        grass += crayon_stroke([(x, 481), (x + 3 - (i % 3) * 3, 468 - (i * 7) % 9)], LEAF, 2.5, seed=30 + i,
                               passes=1)
    pic.draw(*grass)
    return pic


def leaves(pic, cx, cy, radius, seed):
    """A clump of pointed leaves in three greens, each with its midrib, turned every way."""
    rng = random.Random(seed)
    items = []
    for k in range(26):
        a = rng.uniform(0, 2 * math.pi)
        r = radius * math.sqrt(rng.uniform(0.05, 1.0))
        x, y = cx + r * math.cos(a), cy + r * 0.72 * math.sin(a)
        turn = rng.uniform(0, 2 * math.pi)
        length = radius * rng.uniform(0.6, 0.9)
        dx, dy = math.cos(turn) * length / 2, math.sin(turn) * length / 2
        nx, ny = -dy * 0.75, dx * 0.75
        base, tip = (x - dx, y - dy), (x + dx, y + dy)
        colour = ["#5aa84f", LEAF, "#78c067"][k % 3]
        items += ["fill '%s'" % colour, "stroke '%s'" % LEAF_DARK, "stroke-width 1.2",
                  "path 'M %.1f,%.1f Q %.1f,%.1f %.1f,%.1f Q %.1f,%.1f %.1f,%.1f Z'"
                  % (base + (x + nx, y + ny) + tip + (x - nx, y - ny) + base),
                  "fill none", "stroke '%s90'" % LEAF_DARK, "stroke-width 0.8",
                  "line %.1f,%.1f %.1f,%.1f" % (base + tip)]
    pic.draw(*items)


def branch(path, box, stem, points, clumps, width, seed):
    """A branch picture cut to the box (screen pixels); it turns about the stem."""
    left, top, right, bottom = box
    pic = Picture(right - left, bottom - top)
    local = [(x - left, y - top) for x, y in points]
    pic.draw(*crayon_stroke(local, BARK_DARK, width + 2, seed))
    pic.draw(*crayon_stroke(local, BARK, width - 1, seed + 1, passes=1))
    for k, (x, y, r) in enumerate(clumps):
        leaves(pic, x - left, y - top, r, seed + 10 + k)
    plain_sprite(path, pic, left, top, Z_BRANCH, centre=(stem[0] - left, stem[1] - top))


def scene_sprites():
    plain_sprite("data/gfx/ui/main_menu_background.xml", scene_background(), 0, 0, Z_SCENE, opaque=True)
    # Branch 1 stands still and carries the apple; the others swing.
    branch("data/gfx/ui/main_menu_branch_01.xml", (566, 86, 760, 184), (732, 174),
           [(732, 174), (690, 150), (640, 132), (598, 122)], [(598, 114, 30), (664, 122, 24), (720, 130, 20)], 8, 40)
    branch("data/gfx/ui/main_menu_branch_02.xml", (724, 118, 800, 224), (740, 216),
           [(740, 216), (762, 186), (786, 156)], [(782, 146, 26)], 7, 50)
    branch("data/gfx/ui/main_menu_branch_03.xml", (606, 206, 730, 270), (724, 258),
           [(724, 258), (690, 250), (650, 240)], [(640, 236, 26)], 6, 60)
    branch("data/gfx/ui/main_menu_branch_04.xml", (744, 282, 800, 334), (748, 324),
           [(748, 324), (770, 312), (790, 304)], [(786, 300, 18)], 5, 70)
    # The apple hangs from branch 1 by its stem.
    apple = Picture(40, 56)
    apple.draw(*crayon_stroke([(20, 2), (20, 16)], BARK_DARK, 3, seed=80))
    apple.draw("fill '%s'" % LEAF, "stroke '%s'" % LEAF_DARK, "stroke-width 1.2", "ellipse 27,10 7,3.5 0,360")
    draw_ball(apple, 20, 35, 16, seed=81)
    plain_sprite("data/gfx/ui/main_menu_apple.xml", apple, 612, 130, Z_APPLE, centre=(20, 2))
    for side in ("left", "right"):
        plain_sprite("data/gfx/ui/main_menu_ripped_%s.xml" % side, ripped_edge(side == "right"),
                     0 if side == "left" else SCREEN_W - 28, 0, Z_RIPPED)
    notice = Picture(360, 20)
    notice.draw("fill '#fffaf0c8'", "stroke none", "roundrectangle 0,0 359,19 8,8")
    notice.text(180, 14, "Skribo Tinker release 38  \u00b7  \u00a9 the Skribo Tinker team", 11.5, INK_DARK, SANS,
                anchor="middle")
    plain_sprite("data/gfx/ui/copyright.xml", notice, 220, 458, Z_NOTICE)


def ripped_edge(right):
    """A strip of the desk beyond a torn paper edge, with the edge's shadow on the paper."""
    w = 28
    pic = Picture(w, SCREEN_H)
    rng = random.Random(90 + right)
    edge = [(14 + rng.uniform(-5, 5), y) for y in range(-6, SCREEN_H + 12, 9)]

    def side(points):
        return [(w - x, y) for x, y in points] if right else points

    desk = side([(0, -6)] + edge + [(0, SCREEN_H + 12)])
    shadow = side([(0, -6)] + [(x + 3, y) for x, y in edge] + [(0, SCREEN_H + 12)])
    fibre = side([(x + 1.2, y) for x, y in edge])
    poly = lambda pts: " ".join("%.1f,%.1f" % p for p in pts)  # noqa: E731
    pic.draw("fill '#00000028'", "stroke none", "polygon %s" % poly(shadow),
             "fill '#3b4a5e'", "stroke none", "polygon %s" % poly(desk),
             "fill none", "stroke '#fffdf6'", "stroke-width 2", "polyline %s" % poly(fibre))
    return pic


# Buttons.

MAIN_MENU_BUTTONS = [("mainmenu_button0", 282, "Continue"), ("mainmenu_button1", 268, "New game"),
                     ("mainmenu_button2", 413, "How to play"), ("mainmenu_button3", 491, "Credits"),
                     ("mainmenu_button4", 190, "Quit"), ("mainmenu_button5", 222, "Options")]
OPEN_MENU_BUTTONS = [("openmenu_button0", 464, "Continue"), ("openmenu_button1", 492, "Restart level"),
                     ("openmenu_button2", 296, "Level map"), ("openmenu_button3", 423, "Main menu")]
# In the order of the engine's language suffixes ("", "-ch", "-fr", "-gr", "-it", "-ru",
# "-scn-A", "-scn-B", "-scn-C", "-sp"). DejaVu has no Chinese letters: that one is in English.
LANGUAGES = ["English", "Chinese", "Fran\u00e7ais", "Deutsch", "Italiano", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439",
             "Svenska", "Norsk", "Dansk", "Espa\u00f1ol"]


def menu_buttons():
    for name, design_w, label in MAIN_MENU_BUTTONS + OPEN_MENU_BUTTONS:
        button("data/gfx/ui/%s.xml" % name, design_w, 64, label, size=21)


def switch_painter(on):
    def paint(pic, top, look):
        w, h = pic.width, pic.height // 3
        sink = 1 if look == 2 else 0
        x0, y0 = w - 74 + sink, top + h // 2 - 11 + sink
        track = "#4f9d4a" if on else "#a8a39a"
        knob_x = x0 + (41 if on else 11)
        pic.draw("fill '%s'" % track, "stroke '%s'" % menuart.INK_DARK, "stroke-width 1.5",
                 "roundrectangle %d,%d %d,%d 11,11" % (x0, y0, x0 + 52, y0 + 22),
                 "fill '#ffffff'", "stroke '%s'" % menuart.INK_DARK, "stroke-width 1.5",
                 "circle %d,%d %d,%d" % (knob_x, y0 + 11, knob_x + 8, y0 + 11))
    return paint


def option_pictures():
    label_w = 185
    for name, text, (top, h) in (("option_sound", "Music", (129, 43)), ("option_language", "Language", (196, 38))):
        pic = Picture(label_w, h)
        pic.text(label_w - 8, h / 2 + 9, text, 24, INK, anchor="end")
        plain_sprite("data/gfx/ui/%s.xml" % name, pic, 410 - label_w, top, Z_PAGE)
    w, h = screen_size(240, 69)
    for state, on in (("on", True), ("off", False)):
        label = "On" if on else "Off"

        def painter(pic, top, look, on=on, label=label):
            switch_painter(on)(pic, top, look)
            colour = [INK, ORANGE_DARK, "#ffffff"][look]
            sink = 1 if look == 2 else 0
            pic.text(24 + sink, top + h / 2 + 8 + sink, label, 22, colour)
        sheet = menuart.card_sheet(w, h, "", painter=painter)
        animated_sprite("data/gfx/ui/option_sound_%s.xml" % state, sheet, w, h, "mouse_out", BUTTON_EVENTS)
    for index, language in enumerate(LANGUAGES):
        button("data/gfx/ui/option_language%d.xml" % index, 230, 61, language, size=19)


# Pages: the logo, the credits and the how-to pages.

def logo():
    pic = menuart.paper(SCREEN_W, SCREEN_H, seed=12, ruled=False)
    rays = []
    colours = [ORANGE, "#f5c518", INK, "#4f9d4a", BALL_RED]
    for k in range(36):
        a = k * 2 * math.pi / 36 + 0.05 * math.sin(k * 3.1)
        r0, r1 = 200 + (k * 37) % 40, 330 + (k * 53) % 90
        rays += crayon_stroke([(400 + r0 * math.cos(a), 236 + r0 * 0.62 * math.sin(a)),
                               (400 + r1 * math.cos(a), 236 + r1 * 0.62 * math.sin(a))],
                              colours[k % len(colours)], 5, seed=200 + k, passes=1)
    pic.draw(*rays)
    plain_sprite("data/gfx/logo_background.xml", pic, 0, 0, Z_PAGE, opaque=True)
    text = Picture(560, 170)
    text.text(283, 94, "Skribo Tinker", 72, ORANGE, anchor="middle")
    text.text(279, 90, "Skribo Tinker", 72, INK, anchor="middle", stroke="#ffffff", stroke_width=2)
    text.text(280, 140, "the Skribo Tinker team", 22, INK_DARK, SANS, anchor="middle")
    plain_sprite("data/gfx/logo_text.xml", text, 120, 150, Z_TEXT)


def page_paper(seed):
    pic = menuart.paper(SCREEN_W, SCREEN_H, seed=seed, ruled=False)
    pic.draw("fill none", "stroke '%s60'" % INK, "stroke-width 2", "roundrectangle 14,10 785,470 14,14")
    return pic


def tap_hint(pic, text):
    pic.text(772, 446, text, 15, INK, SANS, anchor="end")


def credits():
    sheet = Picture(SCREEN_W, 2 * SCREEN_H)
    first = page_paper(13)
    first.text(400, 72, "Credits", 44, INK, anchor="middle")
    first.text(400, 136, "Skribo Tinker", 30, ORANGE_DARK, anchor="middle")
    first.text(400, 162, "release 38", 16, INK_DARK, SANS, anchor="middle")
    first.text(400, 214, "A physics puzzle about drawing: boxes, lines and ropes", 19, INK_DARK, SANS, anchor="middle")
    first.text(400, 240, "fall into the world, and the ball must reach every star.", 19, INK_DARK, SANS,
               anchor="middle")
    first.text(400, 298, "Made by", 18, INK_DARK, SANS, anchor="middle")
    first.text(400, 334, "the Skribo Tinker team", 30, INK, anchor="middle")
    first.text(400, 364, "design, code, pictures, levels and music", 17, INK_DARK, SANS, anchor="middle")
    draw_ball(first, 110, 380, 22)
    draw_star(first, 690, 120, 26)
    tap_hint(first, "Tap for page 2 of 2")
    second = page_paper(14)
    second.text(400, 72, "Built on free software", 38, INK, anchor="middle")
    second.text(400, 104, "Thank you to the people who made and share it.", 17, INK_DARK, SANS, anchor="middle")
    rows = [("SDL 1.2", "GNU LGPL 2.1 or later"), ("SDL_image 1.2", "zlib licence"), ("Box2D 2.4", "MIT licence"),
            ("libpng", "libpng licence"), ("zlib", "zlib licence"), ("DejaVu fonts", "Bitstream Vera licence")]
    for i, (name, licence) in enumerate(rows):
        y = 160 + i * 42
        second.text(385, y, name, 22, ORANGE_DARK, anchor="end")
        second.text(410, y, licence, 20, INK_DARK, SANS)
    second.draw(*crayon_stroke([(400, 136), (400, 390)], "#9fb8d8", 2, seed=300, passes=1))
    tap_hint(second, "Tap to go back")
    sheet.paste(first, 0, 0)
    sheet.paste(second, 0, SCREEN_H)
    animated_sprite("data/gfx/ui/credit.xml", sheet, SCREEN_W, SCREEN_H, "page1", [("page1", [0]), ("page2", [1])],
                    depth=Z_PAGE)


def ground(pic, y=410):
    pic.draw(*crayon_stroke([(40, y), (300, y + 1), (560, y - 1), (760, y)], PENCIL, 4, seed=400))
    hatch = ["fill none", "stroke '#4a4a5230'", "stroke-width 1.5"]
    for x in range(48, 760, 14):
        hatch.append("line %d,%d %d,%d" % (x, y + 6, x - 10, y + 18))
    pic.draw(*hatch)


def plank(pic, x0, x1, y, seed):
    pts = [(x0, y), (x1, y), (x1, y + 12), (x0, y + 12)]
    pic.draw(*crayon_stroke(pts, BARK_DARK, 2.5, seed, closed=True, fill="#c8955f"))


def drawn_box(pic, x0, y0, x1, y1, seed, solid=False):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    pic.draw(*crayon_stroke(pts, INK, 5, seed, closed=True, fill="#9fc1ea" if solid else None))


def trail(pic, points, r):
    """Faded copies of the ball along the way it went."""
    for k, (x, y) in enumerate(points):
        alpha = 40 + 30 * k
        pic.draw("fill '#d8432c%02x'" % alpha, "stroke none", "circle %g,%g %g,%g" % (x, y, x + r, y))


def mouse_icon(pic, x, y):
    """A mouse seen from above, its right button lit."""
    pic.draw("fill '#ffffff'", "stroke '%s'" % INK_DARK, "stroke-width 3", "roundrectangle %d,%d %d,%d 40,40"
             % (x, y, x + 96, y + 140),
             "fill '%s'" % ORANGE, "stroke none", "path 'M %d,%d L %d,%d L %d,%d Q %d,%d %d,%d Z'"
             % (x + 49, y + 2, x + 49, y + 58, x + 94, y + 58, x + 94, y + 2, x + 52, y + 2),
             "fill none", "stroke '%s'" % INK_DARK, "stroke-width 3", "line %d,%d %d,%d" % (x + 48, y, x + 48, y + 58),
             "line %d,%d %d,%d" % (x, y + 58, x + 96, y + 58),
             "fill '%s'" % INK_DARK, "roundrectangle %d,%d %d,%d 3,3" % (x + 44, y + 18, x + 52, y + 40))
    pic.text(x + 48, y + 166, "right button", 15, INK_DARK, SANS, anchor="middle")


def howto_pages():
    pages = {}
    # Draw a box: it falls onto the ball on the shelf and knocks it down to the star.
    for stage in range(3):
        pic = page_paper(20 + stage)
        ground(pic)
        plank(pic, 100, 400, 262, 410)
        pic.draw(*crayon_stroke([(150, 274), (150, 410)], BARK_DARK, 6, seed=411))
        draw_star(pic, 626, 384, 24)
        if stage < 2:
            draw_ball(pic, 370, 239, 22)
        if stage == 0:
            drawn = [(318, 112), (318, 172), (378, 172), (378, 132)]
            pic.draw(*crayon_stroke(drawn, INK, 5, seed=420))
            pic.draw(*dashed([(378, 132), (378, 112), (318, 112)], "#2a4d8f90"))
            draw_pointer(pic, 378, 132, 1.3, pressed=True)
        elif stage == 1:
            drawn_box(pic, 318, 112, 378, 172, 421)
            pic.draw(*dashed([(348, 182), (348, 212)], ORANGE, 3, (6, 6)))
            pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 340,210 356,210 348,222")
            draw_pointer(pic, 392, 96, 1.3)
        else:
            drawn_box(pic, 330, 202, 390, 262, 421, solid=True)
            trail(pic, [(420, 250), (470, 282), (520, 322)], 22)
            draw_ball(pic, 570, 360, 22)
            pic.draw(*dashed([(392, 240), (430, 248), (475, 270), (520, 305), (562, 350)], "#d8432c90"))
        tap_hint(pic, "%d / 8  \u00b7  tap to go on" % (stage + 1))
        pages[3 + stage] = pic
    # Draw a line: the ball rolls off the ledge, down the line, to the star.
    for stage in range(2):
        pic = page_paper(30 + stage)
        ground(pic)
        plank(pic, 30, 196, 176, 430)
        draw_star(pic, 704, 384, 24)
        if stage == 0:
            draw_ball(pic, 172, 154, 22)
            pic.draw(*crayon_stroke([(196, 236), (330, 276), (470, 318)], INK, 5, seed=431))
            pic.draw(*dashed([(470, 318), (560, 345), (660, 372)], "#2a4d8f90"))
            draw_pointer(pic, 470, 318, 1.3, pressed=True)
        else:
            pic.draw(*crayon_stroke([(196, 236), (330, 276), (470, 318), (560, 345), (660, 372)], INK, 5, seed=431))
            trail(pic, [(230, 222), (300, 243), (370, 264)], 22)
            draw_ball(pic, 450, 285, 22)
            pic.draw(*dashed([(480, 300), (560, 322), (640, 348)], "#d8432c90"))
        tap_hint(pic, "%d / 8  \u00b7  tap to go on" % (4 + stage))
        pages[stage] = pic
    # Click the ball: it jumps away from the pointer, up onto the shelf with the star.
    pic = page_paper(40)
    ground(pic)
    plank(pic, 540, 700, 280, 440)
    draw_star(pic, 620, 254, 24)
    draw_ball(pic, 300, 388, 22)
    pic.draw(*dashed([(324, 372), (400, 250), (480, 196), (560, 210), (605, 246)], "#d8432c90"))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 596,236 612,244 598,254")
    draw_pointer(pic, 290, 392, 1.3, pressed=True)
    tap_hint(pic, "6 / 8  \u00b7  tap to go on")
    pages[2] = pic
    # Right-click: the box in the ball's way goes.
    for stage in range(2):
        pic = page_paper(50 + stage)
        ground(pic)
        mouse_icon(pic, 80, 170)
        draw_ball(pic, 330, 388, 22)
        draw_star(pic, 660, 384, 24)
        if stage == 0:
            drawn_box(pic, 440, 330, 520, 410, 451, solid=True)
            draw_pointer(pic, 478, 362, 1.3, pressed=True)
        else:
            pic.draw(*dashed([(440, 330), (440, 410), (520, 410), (520, 330), (440, 330)], "#2a4d8f50", 2, (5, 6)))
            puffs = []
            for k, (x, y, r) in enumerate([(462, 352, 9), (492, 340, 12), (505, 372, 8), (470, 384, 7)]):
                puffs += ["fill '#a8a39a60'", "stroke '#8a8474'", "stroke-width 1.5",
                          "circle %d,%d %d,%d" % (x, y, x + r, y)]
            pic.draw(*puffs)
            pic.draw(*dashed([(360, 388), (500, 388), (628, 388)], "#d8432c90"))
            pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 626,380 640,388 626,396")
            draw_pointer(pic, 560, 300, 1.3)
        tap_hint(pic, "%d / 8  \u00b7  tap to go on" % (7 + stage))
        pages[6 + stage] = pic
    for index in range(8):
        plain_sprite("data/gfx/how/howto%d.xml" % index, pages[index], 0, 0, Z_PAGE, opaque=True)


def howto_texts():
    # The menu places each text by its top-left corner; the description's place is where
    # the first page that shows it puts it.
    texts = [("text_draw_a_box", "Draw a box", (260, 46)), ("text_draw_a_line", "Draw a line", (234, 30)),
             ("text_click_the_ball", "Click the ball to kick it", (23, 20)),
             ("text_use_right_click", "Right-click to erase", (47, 38))]
    for name, text, (left, top) in texts:
        size = 30
        w = int(menuart.text_width(text, SANS_BOLD, size)) + 16
        pic = Picture(w, 46)
        pic.draw(*crayon_stroke([(6, 36), (w - 6, 34)], "#f5c518", 12, seed=500, passes=1))
        pic.text(8, 33, text, size, INK)
        plain_sprite("data/tutorials/%s.xml" % name, pic, left, top, Z_TEXT)


def main():
    parts = [scene_sprites, menu_buttons, option_pictures, logo, credits, howto_pages, howto_texts]
    # Names on the command line make only those parts ("logo credits").
    chosen = sys.argv[1:]
    for part in parts:
        if not chosen or part.__name__ in chosen:
            part()
    for line in written:
        print(line)


if __name__ == "__main__":
    main()
