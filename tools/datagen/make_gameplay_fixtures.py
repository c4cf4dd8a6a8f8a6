#!/usr/bin/env python3
"""Writes the gameplay's test level and its solution under tests/data/play/.

- boxknock.xml: a level of version 1.7.0 in world units (y down): a static floor, a narrow
  static pillar with the ball resting on its top at (0, 0), and one star at (2, 0.4) beside
  the ball, out of its reach. Positions and vertices are written in the 1024 x 768 design
  space (x / 0.781, y / 0.625), circle radii / 0.625, the star's radius as it is.
- boxknock.rec: the engine's input recording of the solution: one closed rectangle drawn
  above the ball's left side (screen pixels 335..383 x 210..258, world x -2.0 to -0.5); the
  box falls on the ball and knocks it onto the star. One event every 10 ms from game time
  5000, a move every 3 pixels along the stroke.

Run from the repository root:  python3 tools/datagen/make_gameplay_fixtures.py
"""

import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = os.path.join(ROOT, "tests", "data", "play")
SX, SY = 0.781, 0.625


def num(v):
    text = ("%.6g" % v)
    return "0" if text in ("-0", "0") else text


def design(x, y):
    return 'x="%s" y="%s"' % (num(x / SX), num(y / SY))


def box_body(centre, half, tag, static):
    hx, hy = half
    corners = [(-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy)]
    vertices = "".join('              <Vertex %s />\n' % design(x, y) for x, y in corners)
    return ('      <Body linearDamping="0" angularDamping="0">\n'
            '        <Position %s />\n        <Rotation>0</Rotation>\n        <Shapes>\n'
            '          <Shape shape_type="2">\n            <LocalPosition x="0" y="0" />\n'
            '            <LocalRotation>0</LocalRotation>\n            <Friction>0.3</Friction>\n'
            '            <Restitution>0.2</Restitution>\n            <Density>%s</Density>\n'
            '            <Vertices>\n%s            </Vertices>\n          </Shape>\n        </Shapes>\n'
            '        <Gfx>\n          <GameSpecificData>%s</GameSpecificData>\n        </Gfx>\n      </Body>\n'
            % (design(*centre), "0" if static else "1", vertices, tag))


def ball_body(centre, radius):
    return ('      <Body linearDamping="0" angularDamping="0">\n'
            '        <Position %s />\n        <Rotation>0</Rotation>\n        <Shapes>\n'
            '          <Shape shape_type="0">\n            <LocalPosition x="0" y="0" />\n'
            '            <LocalRotation>0</LocalRotation>\n            <Friction>0.3</Friction>\n'
            '            <Restitution>0.3</Restitution>\n            <Density>1</Density>\n'
            '            <Radius>%s</Radius>\n          </Shape>\n        </Shapes>\n'
            '        <Gfx reset_phys_pos="1">\n          <GameSpecificData>da_ball</GameSpecificData>\n'
            '        </Gfx>\n      </Body>\n' % (design(*centre), num(radius / SY)))


def level():
    return ('<Level version="1.7.0">\n  <Events />\n'
            '  <Collectables>\n    <Collectable gfx_file="data/gfx/collectable.xml">\n'
            '      <Position %s />\n      <Radius>1</Radius>\n    </Collectable>\n  </Collectables>\n'
            '  <WallPins />\n  <ForceObjects />\n  <UserPins />\n  <World>\n    <Bodies>\n' % design(2.0, 0.4) +
            box_body((0.0, 3.5), (10.0, 0.5), "floor", True) +
            box_body((0.0, 2.0), (0.3, 1.25), "pillar", True) +
            ball_body((0.0, 0.0), 0.75) +
            '    </Bodies>\n  </World>\n  <Ropes />\n</Level>\n')


def recording(points, start):
    lines = [str(start)]
    time = [start]

    def event(text):
        time[0] += 10
        lines.append("%d %s" % (time[0], text))

    event("mm %d %d" % points[0])
    event("md 1")
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        steps = max(1, int(math.hypot(bx - ax, by - ay) / 3.0))
        for k in range(1, steps + 1):
            t = k / float(steps)
            event("mm %d %d" % (int(ax + (bx - ax) * t), int(ay + (by - ay) * t)))
    event("mu 1")
    return "\n".join(lines) + "\n"


def main():
    os.makedirs(FOLDER, exist_ok=True)
    with open(os.path.join(FOLDER, "boxknock.xml"), "w") as f:
        f.write(level())
    stroke = [(335, 210), (383, 210), (383, 258), (335, 258), (335, 212)]
    text = recording(stroke, 5000)
    if text.count(" md 1") != 1 or text.count(" mu 1") != 1:
        raise SystemExit("self-check failed: the recording is not one stroke")
    with open(os.path.join(FOLDER, "boxknock.rec"), "w") as f:
        f.write(text)
    print("tests/data/play/boxknock.xml, boxknock.rec (%d events)" % (len(text.splitlines()) - 1))


if __name__ == "__main__":
    main()
