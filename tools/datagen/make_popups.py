#!/usr/bin/env python3
"""Generates the pictures and sprite descriptions of the pop-up windows under data/gfx/ui/.

The pop-ups (login box, connecting notice, message box, upload form) are built from widgets
whose rectangles the game gives in the 1024 x 768 design space; the engine turns each into
screen pixels (x * 781 // 1000, y * 625 // 1000) and resizes the widget's sprite to it. Every
picture here is drawn at exactly that converted size, and its description gives the same
design size, so no picture is ever resampled.

Look: deep blue panels with a warm gold rim, an orange title tab, dark inset text fields with
white text (the fonts' glyphs are white), orange push buttons and a green wide button, each
with three frames played on the widget events (normal on "mouse_out", lighter on
"mouse_over" and "mouse_button_up", darker on "mouse_button_down").

Labels are text sprites in the game's fonts (data/gfx/fonts: skribo_small, skribo_tiny,
skribo_tiny_bold); the game puts the texts in. A button's description is a text sprite over
an animated backdrop, so the label and the frames travel together. The tool checks that each
fixed text of the pop-ups fits its label on as many lines as the label has room for.

Files (all under data/gfx/ui/):
- login_box_background.xml/.png, login_box_title.png ("LOGIN" tab), login_box_description.xml,
  login_box_input_desc.xml, login_box_input.xml/.png, login_box_text_cursor.xml/.png,
  login_box_trouble.xml with popup_link.xml/.png, login_box_wide_button.xml with
  popup_button_wide.xml/.png, login_box_small_button.xml, login_box_remember_me.xml with
  popup_checkbox.xml/.png;
- connecting_to_background.xml/.png, connecting_to_description.xml, connecting_to_email.xml,
  connecting_to_spiral.xml/.png (eight frames of a turning spiral, looped);
- message_box_title.xml, message_box_text.xml, message_box_button.xml;
- the new game's question, whose words are pictures in every language of texts.py (`ImgText`
  1, versions "-ch", "-fr" ... beside each plain picture): confirm_new_game.xml/.png (the
  caption and the question, over the message box's background), confirm_yes.xml/.png and
  confirm_no.xml/.png (push buttons with their word in each frame);
- upload_background.xml/.png, upload_title.png ("UPLOAD LEVEL" tab), upload_description.xml,
  upload_input_desc.xml, upload_input.xml/.png, upload_big_input.xml/.png,
  upload_small_button.xml;
- popup_button_small.xml/.png: the push button frames the small buttons share.

Run from the repository root:  python3 tools/datagen/make_popups.py [--preview dir]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ogf_fonts  # noqa: E402
import menuart  # noqa: E402
import pngfile  # noqa: E402
import raster  # noqa: E402
import texts  # noqa: E402
from raster import mix, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = "data/gfx/ui"
FONTS = "data/gfx/fonts"
SMALL, TINY, TINY_BOLD = "skribo_small", "skribo_tiny", "skribo_tiny_bold"

# Colours.
PANEL_TOP, PANEL_LOW = rgb("#2d4f80"), rgb("#16294a")
RIM, RIM_DARK = rgb("#f0cf7a"), rgb("#0a1322")
TAB_TOP, TAB_LOW, TAB_EDGE = rgb("#ffb347"), rgb("#e2741c"), rgb("#7a3a0a")
FIELD_TOP, FIELD_LOW, FIELD_EDGE = rgb("#08111e"), rgb("#13243b"), rgb("#7fa7dc")
CARET = rgb("#ffd23f")
# Push buttons: (top, bottom) of normal, under the pointer, pressed; and the edge.
ORANGE = [("#ffb347", "#de6f17"), ("#ffc970", "#ee8a2c"), ("#c85f12", "#a34a0c")], "#6b3208"
GREEN = [("#5fcf7e", "#2b8a48"), ("#7ee59b", "#37a257"), ("#26773d", "#1c5c2e")], "#133d20"

TEXT_MARGIN = 4  # pixels between a field's left edge and its text
FIELD_TEXT_TOP = 2  # pixels above a field's text line


def px(design_value, scale):
    """Screen pixels of a design value, truncated as the engine does."""
    return design_value * scale // 1000


def screen_size(w, h):
    return px(w, raster.SCALE_X), px(h, raster.SCALE_Y)


# Pictures.

def panel(size, title_band, rule=True):
    """A rounded panel filling the picture: gradient body, dark outline, gold rim and a soft
    gloss over its title band, with a thin rule under the band when asked."""
    w, h = size
    c = raster.Canvas(w, h)
    c.fill_shape(raster.rounded_rect(0, 0, w, h, 10), RIM_DARK)
    c.fill_shape(raster.rounded_rect(1, 1, w - 1, h - 1, 9), RIM)
    c.fill_shape(raster.rounded_rect(4, 4, w - 4, h - 4, 7),
                 lambda x, y: mix(PANEL_TOP, PANEL_LOW, y / h))
    c.fill_shape(raster.rounded_rect(6, 6, w - 6, title_band, 5), rgb("#ffffff", 0.07))
    if rule:
        c.fill_shape(lambda x, y: 10 <= x < w - 10 and title_band + 2 <= y < title_band + 3,
                     rgb("#f0cf7a", 0.35), samples=1)
    return c


def title_tab(size, text):
    w, h = size
    c = raster.Canvas(w, h)
    c.fill_shape(raster.rounded_rect(0, 0, w, h, 9), TAB_EDGE)
    c.fill_shape(raster.rounded_rect(2, 2, w - 2, h - 2, 7), lambda x, y: mix(TAB_TOP, TAB_LOW, y / h))
    c.fill_shape(raster.rounded_rect(4, 3, w - 4, h // 2, 5), rgb("#ffffff", 0.18))
    label_picture(c, text, 17, 0, 0, w, h, rgb("#ffffff"), shadow=rgb("#6b3208", 0.8))
    return c


def label_picture(canvas, text, size, left, top, width, height, colour, shadow=None, font=raster.SANS_BOLD,
                  embolden=False):
    """Writes bold text centred in the box, with a one-pixel drop shadow when asked. A font
    without a bold face (the one of every language) is emboldened by a second pass one pixel
    to the right."""
    w, h, coverage = raster.render_trimmed(font, size, text)
    x, y = left + (width - w) // 2, top + (height - h) // 2
    passes = (0, 1) if embolden else (0,)
    for dx in passes if shadow else ():
        canvas.draw_coverage(coverage, w, x + dx + 1, y + 1, shadow)
    for dx in passes:
        canvas.draw_coverage(coverage, w, x + dx, y, colour)


def field(size):
    w, h = size
    c = raster.Canvas(w, h)
    c.fill_shape(raster.rounded_rect(0, 0, w, h, 3), FIELD_EDGE)
    c.fill_shape(raster.rounded_rect(1, 1, w - 1, h - 1, 2), lambda x, y: mix(FIELD_TOP, FIELD_LOW, y / h))
    return c


def caret(height):
    w = TEXT_MARGIN + 2
    c = raster.Canvas(w, height)
    c.fill_shape(lambda x, y: x >= TEXT_MARGIN and FIELD_TEXT_TOP <= y < height - 2, CARET, samples=1)
    return c


def button_sheet(size, style):
    looks, edge = style
    w, h = size
    c = raster.Canvas(w, 3 * h)
    for k, (top, low) in enumerate(looks):
        y0 = k * h
        c.fill_shape(raster.rounded_rect(0, y0, w, y0 + h, 7), rgb(edge))
        c.fill_shape(raster.rounded_rect(1.5, y0 + 1.5, w - 1.5, y0 + h - 1.5, 6),
                     lambda x, y, y0=y0, top=top, low=low: mix(rgb(top), rgb(low), (y - y0) / h))
        if k != 2:
            c.fill_shape(raster.rounded_rect(3, y0 + 2.5, w - 3, y0 + h * 0.45, 4), rgb("#ffffff", 0.22))
    return c


def link_sheet(size):
    """Nothing under the link normally; a faint bar and an underline under the pointer."""
    w, h = size
    c = raster.Canvas(w, 3 * h)
    for k in (1, 2):
        y0 = k * h
        c.fill_shape(raster.rounded_rect(0, y0, w, y0 + h, 4), rgb("#ffffff", 0.10 if k == 1 else 0.2))
        c.fill_shape(lambda x, y, y0=y0: 30 <= x < w - 30 and y0 + h - 2 <= y < y0 + h - 1, rgb("#9cc3ff"),
                     samples=1)
    return c


def checkbox_sheet(size):
    """The box at the left, empty and ticked; the label is the text sprite's."""
    w, h = size
    c = raster.Canvas(w, 2 * h)
    box = 14
    for k in range(2):
        y0 = k * h + 5
        c.fill_shape(raster.rounded_rect(2, y0, 2 + box, y0 + box, 3), FIELD_EDGE)
        c.fill_shape(raster.rounded_rect(3.5, y0 + 1.5, 0.5 + box, y0 + box - 1.5, 2), FIELD_TOP)
        if k == 1:
            for a, b in [((6, y0 + 7), (8.5, y0 + 10.5)), ((8.5, y0 + 10.5), (13, y0 + 3.5))]:
                c.fill_shape(raster.thick_line(a, b, 1.4), rgb("#7ee59b"), box=(2, y0, 2 + box, y0 + box))
    return c


def spiral_sheet(size, frames):
    """A turning spiral of dots at the left of each frame; the rest stays clear for the text."""
    w, h = size
    c = raster.Canvas(w, frames * h)
    cx, r = h / 2.0, h / 2.0 - 1.5
    for k in range(frames):
        cy = k * h + h / 2.0
        for dot in range(8):
            angle = 2 * math.pi * (dot / 8.0 + k / float(frames))
            weight = (dot + 1) / 8.0
            x, y = cx + r * 0.72 * math.cos(angle), cy + r * 0.72 * math.sin(angle)
            c.fill_shape(raster.disc(x, y, 1.0 + 1.4 * weight), rgb("#f0cf7a", 0.25 + 0.75 * weight),
                         box=(0, k * h, h, (k + 1) * h))
    return c


# Descriptions.

def rect_element(tag, x, y, w, h):
    return '    <%s x="%d" y="%d" w="%d" h="%d"/>\n' % (tag, x, y, w, h)


def design_size(size):
    return raster.design(size[0], raster.SCALE_X), raster.design(size[1], raster.SCALE_Y)


def image_element(image, localised):
    """The picture of a description; a picture with words has a version in every language."""
    return ('    <ImageFilename>%s/%s</ImageFilename>\n' % (FOLDER, image) +
            ('    <ImgText>1</ImgText>\n' if localised else ''))


def plain_sprite(image, size, localised=False):
    dw, dh = design_size(size)
    return ('<Sprite type="sprite_base">\n' + image_element(image, localised) +
            rect_element("ImageRect", 0, 0, dw, dh) + '</Sprite>\n')


def animated_sprite(image, size, animations, current, frame_ms=300, localised=False):
    """animations: (name, loop, frame indices into the vertical sheet)."""
    dw, dh = design_size(size)
    text = ('<Sprite type="sprite_animated">\n' + image_element(image, localised) +
            rect_element("ImageRect", 0, 0, dw, dh) +
            '    <CurrentAnimation>%s</CurrentAnimation>\n' % current)
    for name, loop, frames in animations:
        text += '    <Animation name="%s" loop="%d">\n' % (name, loop)
        for index in frames:
            x, y, fw, fh = raster.design_rect(0, index * size[1], size[0], size[1])
            text += ('        <Frame type="frame_rect">\n'
                     '            <Rect x="%d" y="%d" w="%d" h="%d"/>\n' % (x, y, fw, fh) +
                     '            <FrameLength>%d</FrameLength>\n' % frame_ms +
                     '        </Frame>\n')
        text += '    </Animation>\n'
    return text + '</Sprite>\n'


BUTTON_ANIMATIONS = [("mouse_out", 0, [0]), ("mouse_over", 0, [1]), ("mouse_button_down", 0, [2]),
                     ("mouse_button_up", 0, [1])]


def signed_design(pixels, scale):
    """A design value for pixels that may be negative: the engine's integer division cuts
    towards zero, so -2 pixels down are design -4 (-2.5), as 2 are design 4."""
    return raster.design(pixels, scale) if pixels >= 0 else -raster.design(-pixels, scale)


def text_sprite(size, font, alignment, font_rect, backdrop=None):
    """font_rect: (x, y, w, h) in screen pixels inside the sprite; y may lie above it."""
    dw, dh = design_size(size)
    x, y, w, h = font_rect
    text = ('<Sprite type="sprite_text">\n' + rect_element("ImageRect", 0, 0, dw, dh) +
            rect_element("FontRect", raster.design(x, raster.SCALE_X), signed_design(y, raster.SCALE_Y),
                         raster.design(w, raster.SCALE_X), raster.design(h, raster.SCALE_Y)))
    if backdrop:
        text += '    <BackdropFile>%s/%s</BackdropFile>\n' % (FOLDER, backdrop)
    return text + ('    <FontFile>%s/%s.ogf</FontFile>\n' % (FONTS, font) +
                   '    <FontAlignment>%s</FontAlignment>\n' % alignment + '</Sprite>\n')


def centred_line(size, font_height, left=0, right=0):
    """A font rectangle of one line, vertically centred in a sprite of the size."""
    w, h = size
    return left, max(0, (h - font_height) // 2), w - left - right, font_height


# The pop-ups' widgets, as the game makes them: design rectangles (x, y, w, h).
LOGIN_ROOT = (276, 250, 472, 261)
CONNECTING_ROOT = (251, 250, 521, 171)
UPLOAD_ROOT = (274, 170, 477, 487)


class Fonts:
    """Line heights and glyph widths of the game's fonts, read as the game reads them."""

    def __init__(self, names=(SMALL, TINY, TINY_BOLD)):
        self.fonts = {}
        for name in names:
            with open(os.path.join(ROOT, FONTS, name + ".ogf"), encoding=make_ogf_fonts.ENCODING) as f:
                description = f.read()
            w, h, _, _ = pngfile.read_png(os.path.join(ROOT, FONTS, name + ".png"))
            line, space, glyphs, _ = make_ogf_fonts.load_description(description, (w, h))
            self.fonts[name] = (line, space, glyphs)

    def line_height(self, font):
        return self.fonts[font][0]

    def width(self, font, text):
        _, space, glyphs = self.fonts[font]
        return sum(space if ch == " " else glyphs[ch][2] for ch in text)

    def lines(self, font, text, width):
        """The number of lines the layout breaks the text into (words at spaces)."""
        _, space, _ = self.fonts[font]
        count, used = 1, 0
        for word in text.split(" "):
            w = self.width(font, word)
            if w > width:
                return None
            if used and used + space + w > width:
                count, used = count + 1, w
            else:
                used = used + space + w if used else w
        return count


# The new game's question: its words in every language (texts.py), drawn into the pictures.
QUESTION_RECT = (48, 22, 424, 100)
YES_RECT, NO_RECT = (141, 124, 109, 43), (271, 124, 109, 43)
CAPTION_SIZE, QUESTION_SIZE, ANSWER_SIZE = 16, 14, 13
QUESTION_MARGIN = 4


def write_lines(canvas, lines, size, baselines, colour, embolden=False):
    """Lines of text in the font of every language, each centred with its baseline given."""
    items = [(int((canvas.width - menuart.text_width(line, texts.FONT, size)) // 2), baseline, line)
             for line, baseline in zip(lines, baselines)]
    coverage = raster.render_coverage(texts.FONT, size, canvas.width, canvas.height, items)
    for dx in (0, 1) if embolden else (0,):
        canvas.draw_coverage(coverage, canvas.width, dx, 0, colour)


def question_lines(text, width):
    """The question on one line, or broken at the space that best halves it."""
    if menuart.text_width(text, texts.FONT, QUESTION_SIZE) <= width:
        return [text]
    spaces = [i for i, ch in enumerate(text) if ch == " "]
    cut = min(spaces, key=lambda i: abs(menuart.text_width(text[:i], texts.FONT, QUESTION_SIZE) -
                                        menuart.text_width(text[i + 1:], texts.FONT, QUESTION_SIZE)))
    lines = [text[:cut], text[cut + 1:]]
    if any(menuart.text_width(line, texts.FONT, QUESTION_SIZE) > width for line in lines):
        sys.exit("self-check failed: \"%s\" does not fit the question on two lines" % text)
    return lines


def question_picture(size, code):
    """The caption in gold over the question in white, on nothing: the message box's
    background shows through."""
    c = raster.Canvas(*size)
    caption = texts.text("are_you_sure", code)
    if menuart.text_width(caption, texts.FONT, CAPTION_SIZE) + 1 > size[0]:
        sys.exit("self-check failed: \"%s\" does not fit the caption" % caption)
    write_lines(c, [caption], CAPTION_SIZE, [16], RIM, embolden=True)
    lines = question_lines(texts.text("new_game_clears", code), size[0] - 2 * QUESTION_MARGIN)
    write_lines(c, lines, QUESTION_SIZE, [41] if len(lines) == 1 else [36, 55], rgb("#ffffff"))
    return c


def answer_sheet(size, style, word):
    """A push button's three frames with its word in each."""
    c = button_sheet(size, style)
    w, h = size
    if menuart.text_width(word, texts.FONT, ANSWER_SIZE) + 9 > w:
        sys.exit("self-check failed: \"%s\" does not fit its button" % word)
    for k in range(3):
        label_picture(c, word, ANSWER_SIZE, 0, k * h, w, h, rgb("#ffffff"), shadow=rgb(style[1], 0.8),
                      font=texts.FONT, embolden=True)
    return c


def check_fits(fonts, description_name, font, font_rect, text, lines_allowed=1):
    lines = fonts.lines(font, text, font_rect[2])
    if lines is None or lines > lines_allowed:
        sys.exit("self-check failed: \"%s\" does not fit %s (%s lines in %d pixels)"
                 % (text, description_name, lines, font_rect[2]))


def build(fonts):
    """Answers ({picture name: canvas}, {description name: text}) and checks the texts."""
    pictures, descriptions = {}, {}
    tiny, small = fonts.line_height(TINY), fonts.line_height(SMALL)

    def describe(name, text):
        descriptions[name] = text

    def label(name, design_wh, font, alignment, texts=(), lines=1, backdrop=None, left=0, top=None):
        size = screen_size(*design_wh)
        height = fonts.line_height(font)
        if lines == 1:
            rect = centred_line(size, height, left)
        else:
            # Room for every line: the layout stops once the lines drawn fill the rectangle.
            rect = (left, 0, size[0] - left, max(size[1], lines * height))
        if top is not None:
            rect = (rect[0], top, rect[2], rect[3])
        for text in texts:
            check_fits(fonts, name, font, rect, text, lines)
        describe(name, text_sprite(size, font, alignment, rect, backdrop))
        return size

    def button(name, design_wh, sheet_name, texts):
        size = screen_size(*design_wh)
        rect = centred_line(size, tiny, 2, 2)
        for text in texts:
            check_fits(fonts, name, TINY_BOLD, rect, text)
        describe(name, text_sprite(size, TINY_BOLD, "center", rect, sheet_name.replace(".png", ".xml")))
        return size

    def text_field(name, picture, design_wh, multi_line=False):
        size = screen_size(*design_wh)
        pictures[picture] = field(size)
        # One-line fields lay the text out wider than the field: a word longer than the field
        # would otherwise not be drawn at all.
        width = size[0] - 2 * TEXT_MARGIN if multi_line else 4 * size[0]
        height = size[1] - FIELD_TEXT_TOP if multi_line else tiny
        dw, dh = design_size(size)
        describe(name, '<Sprite type="sprite_text">\n' + rect_element("ImageRect", 0, 0, dw, dh) +
                 rect_element("FontRect", *raster.design_rect(TEXT_MARGIN, FIELD_TEXT_TOP, width, height)) +
                 '    <BackdropFile>%s/%s</BackdropFile>\n' % (FOLDER, picture) +
                 '    <FontFile>%s/%s.ogf</FontFile>\n' % (FONTS, TINY) +
                 '    <FontAlignment>left</FontAlignment>\n</Sprite>\n')
        return size

    def background(name, root, band, rule=True):
        size = screen_size(root[2], root[3])
        pictures[name + ".png"] = panel(size, band, rule)
        describe(name + ".xml", plain_sprite(name + ".png", size))

    # Shared looks.
    small_button = screen_size(109, 43)
    pictures["popup_button_small.png"] = button_sheet(small_button, ORANGE)
    describe("popup_button_small.xml", animated_sprite("popup_button_small.png", small_button, BUTTON_ANIMATIONS,
                                                       "mouse_out"))

    # Login box.
    background("login_box_background", LOGIN_ROOT, screen_size(0, 51)[1])
    pictures["login_box_title.png"] = title_tab(screen_size(130, 51), "LOGIN")
    label("login_box_description.xml", (365, 30), TINY, "center", ["You must be a registered user to login in."])
    # Field captions stand 2 pixels higher than their label's box, clear of the field below.
    label("login_box_input_desc.xml", (145, 21), TINY_BOLD, "left", ["EMAIL", "PASSWORD"], top=-2)
    field_size = text_field("login_box_input.xml", "login_box_input.png", (148, 26))
    pictures["login_box_text_cursor.png"] = caret(field_size[1])
    describe("login_box_text_cursor.xml", plain_sprite("login_box_text_cursor.png",
                                                       (TEXT_MARGIN + 2, field_size[1])))
    link = screen_size(341, 21)
    pictures["popup_link.png"] = link_sheet(link)
    describe("popup_link.xml", animated_sprite("popup_link.png", link, BUTTON_ANIMATIONS, "mouse_out"))
    label("login_box_trouble.xml", (341, 21), TINY, "center", ["Trouble signing in? Click here for help"],
          backdrop="popup_link.xml")
    wide = screen_size(148, 43)
    pictures["popup_button_wide.png"] = button_sheet(wide, GREEN)
    describe("popup_button_wide.xml", animated_sprite("popup_button_wide.png", wide, BUTTON_ANIMATIONS, "mouse_out"))
    button("login_box_wide_button.xml", (148, 43), "popup_button_wide.png", ["PLAY OFFLINE"])
    button("login_box_small_button.xml", (109, 43), "popup_button_small.png", ["REGISTER", "LOGIN"])
    check = screen_size(200, 50)
    pictures["popup_checkbox.png"] = checkbox_sheet(check)
    describe("popup_checkbox.xml", animated_sprite("popup_checkbox.png", check,
                                                   [("check_false", 0, [0]), ("check_true", 0, [1])], "check_false"))
    check_label = (22, 5 + (14 - tiny) // 2, check[0] - 22, tiny)
    check_fits(fonts, "login_box_remember_me.xml", TINY, check_label, "Remember me")
    describe("login_box_remember_me.xml", text_sprite(check, TINY, "left", check_label, "popup_checkbox.xml"))

    # Connecting notice and message box.
    # Shared by the connecting notice and the message box, whose texts start at different
    # heights: no rule that could cross one of them.
    background("connecting_to_background", CONNECTING_ROOT, screen_size(0, 58)[1], rule=False)
    label("connecting_to_description.xml", (344, 30), SMALL, "left", ["Connecting to...", "Uploading level..."])
    label("connecting_to_email.xml", (344, 30), TINY, "left", ["player@example.com"])
    spiral = screen_size(300, 32)
    pictures["connecting_to_spiral.png"] = spiral_sheet(spiral, 8)
    describe("connecting_to_spiral.xml", animated_sprite("connecting_to_spiral.png", spiral,
                                                         [("spin", 1, list(range(8)))], "spin", frame_ms=90))
    label("message_box_title.xml", (424, 30), SMALL, "left", ["Error:", "Time:"])
    message = screen_size(424, 60)
    # Two lines are taller than the label: they start a little above it, so the second ends
    # clear of the CLOSE button right below.
    label("message_box_text.xml", (424, 60), SMALL, "left",
          ["Sorry, email address or password was incorrect.", " " * 19 + "100:00:00",
           "Sorry, level sharing is not available: the game cannot log in."],
          lines=message[1] // small + 1, top=-5)
    button("message_box_button.xml", (109, 43), "popup_button_small.png", ["CLOSE"])

    # The new game's question, on the message box's background.
    def localised(name, make):
        for suffix, code in texts.LANGUAGES:
            pictures[texts.localised_name(name, suffix)] = make(code)

    question = screen_size(*QUESTION_RECT[2:])
    localised("confirm_new_game.png", lambda code: question_picture(question, code))
    describe("confirm_new_game.xml", plain_sprite("confirm_new_game.png", question, localised=True))
    for name, rect, style, key in (("confirm_yes", YES_RECT, ORANGE, "yes"), ("confirm_no", NO_RECT, GREEN, "no")):
        size = screen_size(*rect[2:])
        localised(name + ".png", lambda code, size=size, style=style, key=key:
                  answer_sheet(size, style, texts.text(key, code)))
        describe(name + ".xml", animated_sprite(name + ".png", size, BUTTON_ANIMATIONS, "mouse_out",
                                                localised=True))

    # Upload form.
    background("upload_background", UPLOAD_ROOT, screen_size(0, 59)[1])
    pictures["upload_title.png"] = title_tab(screen_size(313, 59), "UPLOAD LEVEL")
    label("upload_description.xml", (337, 69), SMALL, "center", ["Time to share your creations with the world"],
          lines=2)
    # The tags hint takes two lines, running into the free room below its label.
    label("upload_input_desc.xml", (337, 21), TINY_BOLD, "left",
          ["Level name", "Description", "Tags", "Separate tags with commas. e.g: sandbox, single star"], lines=2,
          top=-2)
    text_field("upload_input.xml", "upload_input.png", (321, 26))
    text_field("upload_big_input.xml", "upload_big_input.png", (320, 108), multi_line=True)
    button("upload_small_button.xml", (109, 43), "popup_button_small.png", ["CANCEL", "UPLOAD"])
    return pictures, descriptions


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="folder for a sheet of every picture on a grey ground")
    args = parser.parse_args()
    os.makedirs(os.path.join(ROOT, FOLDER), exist_ok=True)
    pictures, descriptions = build(Fonts())
    for name, canvas in sorted(pictures.items()):
        path = os.path.join(ROOT, FOLDER, name)
        pixels = canvas.to_bytes(4, key=raster.MAGENTA)
        pngfile.write_png(path, canvas.width, canvas.height, pixels, 4)
        if pngfile.read_png(path) != (canvas.width, canvas.height, 4, pixels):
            sys.exit("self-check failed: %s does not read back" % name)
        print("%s/%s: %d x %d" % (FOLDER, name, canvas.width, canvas.height))
    for name, text in sorted(descriptions.items()):
        with open(os.path.join(ROOT, FOLDER, name), "w", newline="\n") as f:
            f.write(text)
        print("%s/%s" % (FOLDER, name))
    if args.preview:
        for name, canvas in pictures.items():
            grey = raster.Canvas(canvas.width, canvas.height, rgb("#808080"))
            for i, p in enumerate(canvas.px):
                grey.blend(i % canvas.width, i // canvas.width, p, 1.0)
            pngfile.write_png(os.path.join(args.preview, name), canvas.width, canvas.height,
                              grey.to_bytes(3), 3)


if __name__ == "__main__":
    main()
