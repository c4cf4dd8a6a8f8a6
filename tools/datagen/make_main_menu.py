#!/usr/bin/env python3
"""Generates the main menu's pictures and sprite descriptions: the logo, the menu's scene,
the menu buttons (main menu and in-game sets), the options screen, the credits and the
how-to pages with their texts. Everything is drawn in the menus' look, ink and wax on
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
import texts  # noqa: E402
from menuart import (BALL_RED, BARK, BARK_DARK, INK, INK_DARK, LEAF, LEAF_DARK, NAME_FONT, ORANGE,  # noqa: E402
                     ORANGE_DARK,
                     PENCIL, SANS, SANS_BOLD, Picture, wax_stroke, dashed, draw_ball, draw_pointer,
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


def localised_pictures(png_path, pic, opaque=False):
    """Writes a picture. With words, `pic` makes the picture for a language code and every
    language version is written beside the plain one ("x-ru.png", see texts.py), all of one
    size; answers the plain picture."""
    if not callable(pic):
        write_picture(png_path, pic, opaque)
        return pic
    versions = [(suffix, pic(code)) for suffix, code in texts.LANGUAGES]
    plain = versions[0][1]
    for suffix, version in versions:
        if (version.width, version.height) != (plain.width, plain.height):
            sys.exit("self-check failed: %s is not one size in every language" % png_path)
        write_picture(texts.localised_name(png_path, suffix), version, opaque)
    return plain


def image_elements(png_path, pic):
    """The description's picture: localised versions (ImgText) when the picture has words."""
    return ("    <ImageFilename>%s</ImageFilename>\n" % png_path +
            ("    <ImgText>1</ImgText>\n" if callable(pic) else ""))


def plain_sprite(xml_path, pic, left, top, depth, centre=None, opaque=False):
    """A plain sprite over its own picture (same name, ".png") at the pixel (left, top). A
    callable `pic` makes the picture for each language."""
    png_path = xml_path[:-4] + ".png"
    plain = localised_pictures(png_path, pic, opaque)
    x, y = design(left, SCALE_X), design(top, SCALE_Y)
    if (x * SCALE_X // 1000, y * SCALE_Y // 1000) != (left, top):
        sys.exit("self-check failed: %s is not placed at (%d, %d)" % (xml_path, left, top))
    text = '<Sprite type="sprite_base">\n' + image_elements(png_path, pic)
    if centre:
        text += '    <CenterPoint x="%d" y="%d"/>\n' % centre
    text += ('    <ImageRect x="%d" y="%d" w="%d" h="%d"/>\n' % (x, y, plain.width, plain.height) +
             '    <Z>%d</Z>\n</Sprite>\n' % depth)
    write_text(xml_path, text)


def frame_rect(x, y, w, h):
    return '<Rect x="%d" y="%d" w="%d" h="%d"/>' % (design(x, SCALE_X), design(y, SCALE_Y), design(w, SCALE_X),
                                                      design(h, SCALE_Y))


def animated_sprite(xml_path, pic, frame_w, frame_h, current, animations, depth=None):
    """An animated sprite over a sheet of frames stacked downwards; animations: (name, frame
    indexes). The sheet has the same name as the description, with ".png"; a callable `pic`
    makes the sheet for each language."""
    png_path = xml_path[:-4] + ".png"
    localised_pictures(png_path, pic)
    for value, scale in ((frame_w, SCALE_X), (frame_h, SCALE_Y)):
        if design(value, scale) * scale // 1000 != value:
            sys.exit("self-check failed: %s frames do not convert back" % xml_path)
    text = ('<Sprite type="sprite_animated">\n' + image_elements(png_path, pic) +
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
    """A menu button; a label that is a key of texts.TEXTS is written in every language."""
    w, h = screen_size(design_w, design_h)
    if label in texts.TEXTS:
        def sheet(code):
            return menuart.card_sheet(w, h, texts.text(label, code), size=size, painter=painter)
    else:
        sheet = menuart.card_sheet(w, h, label, size=size, painter=painter)
    animated_sprite(xml_path, sheet, w, h, "mouse_out", BUTTON_EVENTS)


# The main menu's scene.

def scene_background():
    pic = menuart.paper(SCREEN_W, SCREEN_H, seed=11)
    title, size = "Skribo Tinker", 60
    pic.text(375, 89, title, size, ORANGE, NAME_FONT, anchor="middle")
    pic.text(371, 85, title, size, INK, NAME_FONT, anchor="middle", stroke="#ffffff", stroke_width=1.5)
    width = menuart.text_width(title, NAME_FONT, size)
    squiggle = [(375 - width / 2 + 10 + i * (width - 20) / 12, 103 + (3 if i % 2 else -1)) for i in range(13)]
    pic.draw(*wax_stroke(squiggle, ORANGE, 4, seed=21))
    # A drawn ramp with the ball at its top and a star below its end, at the lower left.
    pic.draw(*wax_stroke([(50, 366), (140, 398), (226, 428)], PENCIL, 5, seed=22))
    draw_ball(pic, 86, 357, 17)
    draw_star(pic, 266, 420, 19)
    # The tree's trunk on the right, with grass at its foot.
    trunk = [(694, 480), (708, 400), (716, 300), (718, 210), (722, 168), (742, 168), (744, 220), (748, 320),
             (760, 410), (782, 480)]
    pic.draw(*wax_stroke(trunk, BARK_DARK, 3, seed=23, closed=True, fill=BARK))
    pic.draw(*wax_stroke([(728, 230), (732, 280), (729, 330)], BARK_DARK, 2, seed=24))
    pic.draw(*wax_stroke([(738, 360), (744, 420)], BARK_DARK, 2, seed=25))
    grass = []
    for i, x in enumerate(range(560, 800, 9)):
        grass += wax_stroke([(x, 481), (x + 3 - (i % 3) * 3, 468 - (i * 7) % 9)], LEAF, 2.5, seed=30 + i,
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
    pic.draw(*wax_stroke(local, BARK_DARK, width + 2, seed))
    pic.draw(*wax_stroke(local, BARK, width - 1, seed + 1, passes=1))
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
    apple.draw(*wax_stroke([(20, 2), (20, 16)], BARK_DARK, 3, seed=80))
    apple.draw("fill '%s'" % LEAF, "stroke '%s'" % LEAF_DARK, "stroke-width 1.2", "ellipse 27,10 7,3.5 0,360")
    draw_ball(apple, 20, 35, 16, seed=81)
    plain_sprite("data/gfx/ui/main_menu_apple.xml", apple, 612, 130, Z_APPLE, centre=(20, 2))
    for side in ("left", "right"):
        plain_sprite("data/gfx/ui/main_menu_ripped_%s.xml" % side, ripped_edge(side == "right"),
                     0 if side == "left" else SCREEN_W - 28, 0, Z_RIPPED)
    def notice(code):
        pic = Picture(360, 20)
        pic.draw("fill '#fffaf0c8'", "stroke none", "roundrectangle 0,0 359,19 8,8")
        line = "Skribo Tinker %s  \u00b7  \u00a9 %s" % (texts.text("release", code), texts.text("team", code))
        pic.text(180, 14, line, menuart.fit_size(line, SANS, 344, 11.5), INK_DARK, SANS, anchor="middle")
        return pic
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

MAIN_MENU_BUTTONS = [("mainmenu_button0", 282, "continue"), ("mainmenu_button1", 268, "new_game"),
                     ("mainmenu_button2", 413, "how_to_play"), ("mainmenu_button3", 491, "credits"),
                     ("mainmenu_button4", 190, "quit"), ("mainmenu_button5", 222, "options")]
OPEN_MENU_BUTTONS = [("openmenu_button0", 464, "continue"), ("openmenu_button1", 492, "restart_level"),
                     ("openmenu_button2", 296, "level_map"), ("openmenu_button3", 423, "main_menu")]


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
    for name, key, (top, h) in (("option_sound", "music", (129, 43)), ("option_language", "language", (196, 38))):
        def label(code, key=key, h=h):
            pic = Picture(label_w, h)
            word = texts.text(key, code)
            pic.text(label_w - 8, h / 2 + 9, word, menuart.fit_size(word, SANS_BOLD, label_w - 12, 24), INK,
                     anchor="end")
            return pic
        plain_sprite("data/gfx/ui/%s.xml" % name, label, 410 - label_w, top, Z_PAGE)
    w, h = screen_size(240, 69)
    for state, on in (("on", True), ("off", False)):
        def sheet(code, on=on, key=state):
            word = texts.text(key, code)

            def painter(pic, top, look):
                switch_painter(on)(pic, top, look)
                colour = [INK, ORANGE_DARK, "#ffffff"][look]
                sink = 1 if look == 2 else 0
                pic.text(24 + sink, top + h / 2 + 8 + sink, word, menuart.fit_size(word, SANS_BOLD, w - 110, 22),
                         colour)
            return menuart.card_sheet(w, h, "", painter=painter)
        animated_sprite("data/gfx/ui/option_sound_%s.xml" % state, sheet, w, h, "mouse_out", BUTTON_EVENTS)
    # Each language is named in itself, the same in every language.
    for index, language in enumerate(texts.LANGUAGE_NAMES):
        button("data/gfx/ui/option_language%d.xml" % index, 230, 61, language, size=19)


# Pages: the logo, the credits and the how-to pages.

def logo():
    pic = menuart.paper(SCREEN_W, SCREEN_H, seed=12, ruled=False)
    rays = []
    colours = [ORANGE, "#f5c518", INK, "#4f9d4a", BALL_RED]
    for k in range(36):
        a = k * 2 * math.pi / 36 + 0.05 * math.sin(k * 3.1)
        r0, r1 = 200 + (k * 37) % 40, 330 + (k * 53) % 90
        rays += wax_stroke([(400 + r0 * math.cos(a), 236 + r0 * 0.62 * math.sin(a)),
                               (400 + r1 * math.cos(a), 236 + r1 * 0.62 * math.sin(a))],
                              colours[k % len(colours)], 5, seed=200 + k, passes=1)
    pic.draw(*rays)
    plain_sprite("data/gfx/logo_background.xml", pic, 0, 0, Z_PAGE, opaque=True)
    name = Picture(560, 170)
    name.text(283, 94, "Skribo Tinker", 72, ORANGE, NAME_FONT, anchor="middle")
    name.text(279, 90, "Skribo Tinker", 72, INK, NAME_FONT, anchor="middle", stroke="#ffffff", stroke_width=2)

    def text(code):
        pic = name.copy()
        pic.text(280, 140, texts.text("team", code), 22, INK_DARK, SANS, anchor="middle")
        return pic
    plain_sprite("data/gfx/logo_text.xml", text, 120, 150, Z_TEXT)


def page_paper(seed):
    pic = menuart.paper(SCREEN_W, SCREEN_H, seed=seed, ruled=False)
    pic.draw("fill none", "stroke '%s60'" % INK, "stroke-width 2", "roundrectangle 14,10 785,470 14,14")
    return pic


def tap_hint(pic, text):
    pic.text(772, 446, text, menuart.fit_size(text, SANS, 600, 15), INK, SANS, anchor="end")


def centred(pic, y, text, size, colour, font=SANS, width=720):
    """A line centred on the page, shrunk to the width when a translation is long."""
    pic.text(400, y, text, menuart.fit_size(text, font, width, size), colour, font, anchor="middle")


def credits():
    first_art = page_paper(13)
    draw_ball(first_art, 110, 380, 22)
    draw_star(first_art, 690, 120, 26)
    second_art = page_paper(14)
    second_art.draw(*wax_stroke([(400, 136), (400, 390)], "#9fb8d8", 2, seed=300, passes=1))
    rows = [("SDL 1.2", texts.TEXTS["lgpl"]), ("SDL_image 1.2", "zlib"), ("Box2D 2.4", "MIT"),
            ("libpng", "libpng"), ("zlib", "zlib"), (texts.TEXTS["dejavu"], "Bitstream Vera"),
            ("WenQuanYi Micro Hei", "Apache 2.0")]

    def sheet(code):
        first = first_art.copy()
        centred(first, 72, texts.text("credits", code), 44, INK, SANS_BOLD)
        first.text(400, 136, "Skribo Tinker", 30, ORANGE_DARK, NAME_FONT, anchor="middle")
        centred(first, 162, texts.text("release", code), 16, INK_DARK)
        centred(first, 214, texts.text("about_1", code), 19, INK_DARK)
        centred(first, 240, texts.text("about_2", code), 19, INK_DARK)
        centred(first, 298, texts.text("made_by", code), 18, INK_DARK)
        centred(first, 334, texts.text("team", code), 30, INK, SANS_BOLD)
        centred(first, 364, texts.text("made_what", code), 17, INK_DARK)
        tap_hint(first, texts.text("page_2_of_2", code))
        second = second_art.copy()
        centred(second, 72, texts.text("free_software", code), 38, INK, SANS_BOLD)
        centred(second, 104, texts.text("thanks", code), 17, INK_DARK)
        for i, (name, licence) in enumerate(rows):
            y = 150 + i * 38
            name = name[code] if isinstance(name, dict) else name
            licence = licence[code] if isinstance(licence, dict) else texts.text("licence", code).format(licence)
            second.text(385, y, name, menuart.fit_size(name, SANS_BOLD, 360, 22), ORANGE_DARK, SANS_BOLD,
                        anchor="end")
            second.text(410, y, licence, menuart.fit_size(licence, SANS, 360, 20), INK_DARK, SANS)
        tap_hint(second, texts.text("go_back", code))
        pic = Picture(SCREEN_W, 2 * SCREEN_H)
        pic.paste(first, 0, 0)
        pic.paste(second, 0, SCREEN_H)
        return pic
    animated_sprite("data/gfx/ui/credit.xml", sheet, SCREEN_W, SCREEN_H, "page1", [("page1", [0]), ("page2", [1])],
                    depth=Z_PAGE)


def ground(pic, y=410):
    pic.draw(*wax_stroke([(40, y), (300, y + 1), (560, y - 1), (760, y)], PENCIL, 4, seed=400))
    hatch = ["fill none", "stroke '#4a4a5230'", "stroke-width 1.5"]
    for x in range(48, 760, 14):
        hatch.append("line %d,%d %d,%d" % (x, y + 6, x - 10, y + 18))
    pic.draw(*hatch)


def plank(pic, x0, x1, y, seed):
    pts = [(x0, y), (x1, y), (x1, y + 12), (x0, y + 12)]
    pic.draw(*wax_stroke(pts, BARK_DARK, 2.5, seed, closed=True, fill="#c8955f"))


def drawn_box(pic, x0, y0, x1, y1, seed, solid=False):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    pic.draw(*wax_stroke(pts, INK, 5, seed, closed=True, fill="#9fc1ea" if solid else None))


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


def inset(pic, box, art):
    """A small card on a page that shows one more thing the game does; its caption (the two
    lines of a hint card, texts.CARDS) is written per language by inset_caption."""
    x0, y0, x1, y1 = box
    pic.draw("fill '%s'" % menuart.SHADOW, "stroke none", "roundrectangle %d,%d %d,%d 10,10" % (x0 + 3, y0 + 3,
                                                                                           x1 + 3, y1 + 3),
             "fill '%s'" % menuart.CARD, "stroke '%s'" % INK, "stroke-width 2",
             "roundrectangle %d,%d %d,%d 10,10" % (x0, y0, x1, y1))
    art(pic, x0, y0)


def inset_caption(pic, box, card, code):
    x0, y0, x1, y1 = box
    first, second = texts.card_lines(card, code)
    room = x1 - x0 - 16
    pic.text((x0 + x1) / 2, y1 - 30, first, menuart.fit_size(first, SANS_BOLD, room, 15), INK, SANS_BOLD,
             anchor="middle")
    pic.text((x0 + x1) / 2, y1 - 11, second, menuart.fit_size(second, SANS, room, 14), INK_DARK, SANS,
             anchor="middle")


INSET = (524, 60, 780, 236)


def rope_art(pic, x0, y0):
    """Two pins and the rope drawn from one to the other."""
    a, b = (x0 + 50, y0 + 40), (x0 + 206, y0 + 40)
    sag = [(a[0] + (b[0] - a[0]) * t / 10.0, a[1] + 46 * math.sin(math.pi * t / 10.0)) for t in range(11)]
    pic.draw(*wax_stroke(sag, "#8a6a3a", 5, seed=470))
    pic.draw(*dashed([(a[0] + 4, a[1] - 12), (b[0] - 4, b[1] - 12)], "#2a4d8f90", 2, (5, 5)))
    for x, y in (a, b):
        pic.draw("fill '#3a66c4'", "stroke '#1b1b22'", "stroke-width 1.5", "circle %d,%d %d,%d" % (x, y, x + 7, y))
    draw_ball(pic, x0 + 128, y0 + 70, 13)
    draw_pointer(pic, b[0], b[1], 0.8, pressed=True)


def cannon_art(pic, x0, y0):
    """A box dropped on the black box, which fires the ball beside it up and away."""
    gx = y0 + 118
    pic.draw(*wax_stroke([(x0 + 14, gx), (x0 + 242, gx)], PENCIL, 3, seed=471))
    pic.draw(*wax_stroke([(x0 + 40, gx), (x0 + 40, gx - 40), (x0 + 84, gx - 40), (x0 + 84, gx)], "#28282c", 3,
                            seed=472, closed=True, fill="#3a3a40"))
    drawn_box(pic, x0 + 46, y0 + 14, x0 + 78, y0 + 44, 473, solid=True)
    pic.draw(*dashed([(x0 + 62, y0 + 50), (x0 + 62, y0 + 70)], ORANGE, 2.5, (5, 5)))
    for k in range(7):
        a = -math.pi / 2 + (k - 3) * 0.42
        pic.draw("fill none", "stroke '%s'" % ORANGE, "stroke-width 2.5", "stroke-linecap round",
                 "line %g,%g %g,%g" % (x0 + 62 + 24 * math.cos(a), gx - 40 + 12 * math.sin(a),
                                       x0 + 62 + 34 * math.cos(a), gx - 40 + 20 * math.sin(a)))
    draw_ball(pic, x0 + 104, gx - 13, 13)
    pic.draw(*dashed([(x0 + 116, gx - 26), (x0 + 160, y0 + 26), (x0 + 206, y0 + 30)], "#d8432c90", 2.5, (5, 5)))
    draw_star(pic, x0 + 222, y0 + 36, 14)


def rocket_art(pic, x0, y0):
    """The rocket cart held by a wooden post: the post erased, the cart runs."""
    gx = y0 + 118
    pic.draw(*wax_stroke([(x0 + 14, gx), (x0 + 242, gx)], PENCIL, 3, seed=474))
    pic.draw(*wax_stroke([(x0 + 24, gx - 2), (x0 + 24, gx - 26), (x0 + 92, gx - 26), (x0 + 92, gx - 2)],
                            "#3c5a82", 3, seed=475, closed=True, fill="#7d9cc4"))
    pic.draw("fill '#c8c8d0'", "stroke '#1b1b22'", "stroke-width 1.5",
             "path 'M %d,%d L %d,%d L %d,%d L %d,%d Z'" % (x0 + 34, gx - 30, x0 + 74, gx - 30, x0 + 84, gx - 36,
                                                          x0 + 34, gx - 42))
    for k, colour in enumerate(("#f5c518", ORANGE)):
        pic.draw("fill '%s'" % colour, "stroke none", "polygon %d,%d %d,%d %d,%d" % (
            x0 + 34, gx - 41 + k * 3, x0 + 14 - k * 6, gx - 36, x0 + 34, gx - 31 - k * 3))
    pic.draw(*dashed([(x0 + 100, gx - 44), (x0 + 100, gx), (x0 + 114, gx), (x0 + 114, gx - 44),
                      (x0 + 100, gx - 44)], "#a5692d80", 2, (4, 4)))
    for px, py, r in [(x0 + 104, gx - 32, 5), (x0 + 112, gx - 20, 6), (x0 + 106, gx - 10, 4)]:
        pic.draw("fill '#a8a39a70'", "stroke '#8a8474'", "stroke-width 1.2", "circle %d,%d %d,%d" % (px, py, px + r, py))
    pic.draw(*dashed([(x0 + 124, gx - 14), (x0 + 200, gx - 14)], "#3c5a8290", 2.5, (6, 5)))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon %d,%d %d,%d %d,%d" % (x0 + 198, gx - 21, x0 + 212,
                                                                                gx - 14, x0 + 198, gx - 7))
    draw_ball(pic, x0 + 226, gx - 13, 13)


def wood(pic, x0, y0, x1, y1, seed):
    """A wooden post, as the levels draw what may be erased: brown, with its grain."""
    pic.draw(*wax_stroke([(x0, y0), (x0, y1), (x1, y1), (x1, y0)], "#a5692d", 4, seed, closed=True,
                            fill="#e2c08e"))
    for k, x in enumerate((x0 + (x1 - x0) * 0.35, x0 + (x1 - x0) * 0.68)):
        pic.draw(*wax_stroke([(x, y0 + 8), (x + 3, (y0 + y1) / 2), (x - 2, y1 - 10)], "#a5692d", 2, seed + k,
                                passes=1))


def howto_art():
    """The eight pages without their words; pages[i] is data/gfx/how/howto<i>."""
    pages = {}
    # Draw a box: it falls onto the ball on the shelf and knocks it down to the star.
    for stage in range(3):
        pic = page_paper(20 + stage)
        ground(pic)
        plank(pic, 100, 400, 262, 410)
        pic.draw(*wax_stroke([(150, 274), (150, 410)], BARK_DARK, 6, seed=411))
        draw_star(pic, 626, 384, 24)
        if stage < 2:
            draw_ball(pic, 370, 239, 22)
        if stage == 0:
            drawn = [(318, 112), (318, 172), (378, 172), (378, 132)]
            pic.draw(*wax_stroke(drawn, INK, 5, seed=420))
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
            inset(pic, INSET, cannon_art)
        pages[3 + stage] = pic
    # Draw a line: the ball rolls off the ledge, down the line, to the star.
    for stage in range(2):
        pic = page_paper(30 + stage)
        ground(pic)
        plank(pic, 30, 196, 176, 430)
        draw_star(pic, 704, 384, 24)
        if stage == 0:
            draw_ball(pic, 172, 154, 22)
            pic.draw(*wax_stroke([(196, 236), (330, 276), (470, 318)], INK, 5, seed=431))
            pic.draw(*dashed([(470, 318), (560, 345), (660, 372)], "#2a4d8f90"))
            draw_pointer(pic, 470, 318, 1.3, pressed=True)
        else:
            pic.draw(*wax_stroke([(196, 236), (330, 276), (470, 318), (560, 345), (660, 372)], INK, 5, seed=431))
            trail(pic, [(230, 222), (300, 243), (370, 264)], 22)
            draw_ball(pic, 450, 285, 22)
            pic.draw(*dashed([(480, 300), (560, 322), (640, 348)], "#d8432c90"))
            inset(pic, INSET, rope_art)
        pages[stage] = pic
    # Click the ball: the left button kicks it right, up onto the shelf with a star; the right
    # button kicks it left, onto the other shelf.
    pic = page_paper(40)
    ground(pic)
    plank(pic, 560, 720, 280, 440)
    plank(pic, 80, 240, 280, 441)
    draw_star(pic, 640, 254, 24)
    draw_star(pic, 160, 254, 24)
    draw_ball(pic, 400, 388, 22)
    pic.draw(*dashed([(424, 372), (500, 250), (570, 200), (620, 214), (640, 232)], "#d8432c90"))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 632,222 648,230 634,240")
    pic.draw(*dashed([(376, 372), (300, 250), (230, 200), (180, 214), (160, 232)], "#d8432c90"))
    pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 168,222 152,230 166,240")
    draw_pointer(pic, 392, 392, 1.3, pressed=True)
    pages[2] = pic
    # Right-click: the wooden post in the ball's way goes; then the rocket cart held by one.
    for stage in range(2):
        pic = page_paper(50 + stage)
        ground(pic)
        mouse_icon(pic, 80, 170)
        draw_ball(pic, 330, 388, 22)
        draw_star(pic, 660, 384, 24)
        if stage == 0:
            wood(pic, 460, 300, 500, 410, 451)
            draw_pointer(pic, 482, 350, 1.3, pressed=True)
        else:
            pic.draw(*dashed([(460, 300), (460, 410), (500, 410), (500, 300), (460, 300)], "#a5692d60", 2, (5, 6)))
            puffs = []
            for k, (x, y) in enumerate([(472, 332), (492, 350), (470, 374), (488, 392)]):
                puffs += ["fill '#a8a39a60'", "stroke '#8a8474'", "stroke-width 1.5",
                          "circle %d,%d %d,%d" % (x, y, x + 8 + k, y)]
            pic.draw(*puffs)
            pic.draw(*dashed([(360, 388), (500, 388), (628, 388)], "#d8432c90"))
            pic.draw("fill '%s'" % ORANGE, "stroke none", "polygon 626,380 640,388 626,396")
            inset(pic, INSET, rocket_art)
        pages[6 + stage] = pic
    return pages


def howto_pages():
    art = howto_art()
    captions = {5: "cannon", 1: "draw_rope", 7: "rocket"}
    for index in range(8):
        # The order in which the menu shows them: 3, 4, 5, 0, 1, 2, 6, 7.
        number = [3, 4, 5, 0, 1, 2, 6, 7].index(index) + 1

        def page(code, index=index, number=number):
            pic = art[index].copy()
            if index in captions:
                inset_caption(pic, INSET, captions[index], code)
            if index == 2:
                for x, key in ((160, "right_kicks_left"), (640, "left_kicks_right")):
                    line = texts.text(key, code)
                    pic.text(x, 322, line, menuart.fit_size(line, SANS_BOLD, 300, 17), INK, SANS_BOLD,
                             anchor="middle")
            if index in (6, 7):
                pic.text(128, 336, texts.text("right_button", code), 15, INK_DARK, SANS, anchor="middle")
            if index == 6:
                line = texts.card_lines("erase", code)[1]
                pic.text(480, 288, line, menuart.fit_size(line, SANS, 300, 16), INK_DARK, SANS, anchor="middle")
            tap_hint(pic, texts.text("page_of_8", code).format(number))
            return pic
        plain_sprite("data/gfx/how/howto%d.xml" % index, page, 0, 0, Z_PAGE, opaque=True)


def title_lines(text, room, size, rows):
    """The title on one line, or, when it is wider than `room` at `size` and `rows` allows
    two, on two lines split at the space that makes the longer one shortest."""
    if rows < 2 or menuart.text_width(text, SANS_BOLD, size) <= room or " " not in text:
        return [text]
    spaces = [i for i, c in enumerate(text) if c == " "]
    cut = min(spaces, key=lambda i: max(menuart.text_width(text[:i], SANS_BOLD, size),
                                        menuart.text_width(text[i + 1:], SANS_BOLD, size)))
    return [text[:cut], text[cut + 1:]]


def text_sprite(xml_path, key, place, widest, shown=None, rows=1):
    """A tutorial text: a line on a yellow wax mark, as wide as its longest translation
    (up to `widest` pixels, where the line shrinks to fit). With `rows` 2 a line too wide at
    full size goes on two lines instead. The menu puts the sprite at `place`; a title
    `shown` elsewhere keeps the picture clear to its left and above it."""
    size = 30
    row_pitch = 40
    left, top = (shown[0] - place[0], shown[1] - place[1]) if shown else (0, 0)
    lines = {code: title_lines(texts.text(key, code), widest - 16, size, rows) for code in texts.CODES}
    w = min(widest, int(max(menuart.text_width(line, SANS_BOLD, size)
                            for code_lines in lines.values() for line in code_lines)) + 16)
    h = 46 + row_pitch * (max(len(code_lines) for code_lines in lines.values()) - 1)

    def pic(code):
        out = Picture(left + w, top + h)
        # One size for the whole title: the size at which its widest line fits.
        line_size = min(menuart.fit_size(line, SANS_BOLD, w - 16, size) for line in lines[code])
        for row, line in enumerate(lines[code]):
            y = top + row * row_pitch
            length = min(w - 6, menuart.text_width(line, SANS_BOLD, line_size) + 10)
            out.draw(*wax_stroke([(left + 6, y + 36), (left + length, y + 34)], "#f5c518", 12, seed=500 + row,
                                 passes=1))
            out.text(left + 8, y + 33, line, line_size, INK)
        return out
    plain_sprite(xml_path, pic, place[0], place[1], Z_TEXT)


def howto_texts():
    # The menu places each text by its top-left corner; the description's place is where
    # the first page that shows it puts it. Each ends by x 492 (630 in the design space,
    # where the menu would move a longer one), clear of its pages' insets. The titles of the
    # last three pages, placed by the menu near the page's top-left corner, show where the
    # first pages' title does, on up to two lines.
    first_title = (260, 46)
    for name, key, place, shown in (("text_draw_a_box", "draw_a_box", (260, 46), None),
                                    ("text_draw_a_line", "draw_a_line", (234, 30), None),
                                    ("text_click_the_ball", "click_the_ball", (23, 20), first_title),
                                    ("text_use_right_click", "right_click_erases", (47, 38), first_title)):
        start = shown if shown else place
        widest = (630 - design(start[0], SCALE_X)) * SCALE_X // 1000 - 1
        text_sprite("data/tutorials/%s.xml" % name, key, place, widest, shown, rows=2 if shown else 1)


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
