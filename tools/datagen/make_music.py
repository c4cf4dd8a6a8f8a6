#!/usr/bin/env python3
"""Synthesises the game's music loop: data/skribo07.wav (16-bit PCM, 22050 Hz, mono).

Eight bars in C major at 105 beats per minute (exactly 12600 samples a beat): a marimba-
like melody with a dotted-eighth echo, off-beat chord stabs, a plucked bass, a soft kick
and a shaker. The music restarts whenever it ends, so it must loop without a click: every
sound, echo and decay tail that runs past the end of the loop is added back at its start,
as if the loop had been playing before, and notes open with a short fade-in. The file
therefore ends exactly where it begins.

Run from the repository root:  python3 tools/datagen/make_music.py
"""

import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join(ROOT, "data", "skribo07.wav")

RATE = 22050
BEAT = 12600  # samples: 105 beats per minute at 22050 Hz
BARS, BEATS_PER_BAR = 8, 4
LENGTH = BARS * BEATS_PER_BAR * BEAT
ATTACK = int(0.004 * RATE)  # a note that starts at full level clicks

# One chord per half bar: (root of the bass, chord notes), MIDI numbers.
C, G, AM, F = (36, (60, 64, 67)), (43, (59, 62, 67)), (45, (57, 60, 64)), (41, (57, 60, 65))
HARMONY = [C, C, G, G, AM, AM, F, F, C, C, G, G, F, G, C, C]

# Melody per bar: (beat within the bar, MIDI note, length in beats).
MELODY = [
    [(0, 76, 1), (1, 79, 1), (2, 81, .5), (2.5, 79, .5), (3, 76, 1)],
    [(0, 74, 1.5), (1.5, 71, .5), (2, 74, 1), (3, 79, 1)],
    [(0, 76, 1), (1, 72, 1), (2, 76, .5), (2.5, 79, .5), (3, 81, 1)],
    [(0, 79, 1.5), (1.5, 77, .5), (2, 76, 1), (3, 72, 1)],
    [(0, 76, .5), (.5, 79, .5), (1, 84, 1), (2, 81, .5), (2.5, 79, .5), (3, 76, 1)],
    [(0, 74, 1), (1, 79, 1), (2, 83, 1), (3, 81, 1)],
    [(0, 81, 1), (1, 77, 1), (2, 79, 1), (3, 74, 1)],
    [(0, 72, 1.5), (1.5, 76, .5), (2, 79, 1), (3, 74, 1)],
]


def frequency(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def add_tone(mix, start, seconds, freq, level, partials, decay):
    """Adds a decaying tone; partials are (frequency ratio, relative level, decay factor)."""
    count = int(seconds * RATE)
    steps = [2 * math.pi * freq * ratio / RATE for ratio, _, _ in partials]
    for i in range(count):
        t = i / RATE
        env = level * min(1.0, i / ATTACK) * math.exp(-t * decay)
        value = sum(w * math.exp(-t * decay * (k - 1)) * math.sin(step * i)
                    for step, (_, w, k) in zip(steps, partials))
        mix[(start + i) % LENGTH] += env * value


def add_kick(mix, start, level):
    phase = 0.0
    for i in range(int(0.22 * RATE)):
        t = i / RATE
        phase += 2 * math.pi * (48 + 90 * math.exp(-t * 30)) / RATE
        mix[(start + i) % LENGTH] += level * min(1.0, i / ATTACK) * math.exp(-t * 18) * math.sin(phase)


def add_shaker(mix, start, level, rng):
    previous = 0.0
    for i in range(int(0.06 * RATE)):
        noise = rng.uniform(-1, 1)
        bright, previous = noise - previous, noise  # a first difference keeps only the hiss
        env = min(1.0, i / (ATTACK // 2)) * math.exp(-i / RATE * 70)
        mix[(start + i) % LENGTH] += level * env * bright


def echo(voice, delay, gain, taps):
    out = list(voice)
    for tap in range(1, taps + 1):
        g, shift = gain ** tap, delay * tap
        for i, v in enumerate(voice):
            out[(i + shift) % LENGTH] += g * v
    return out


def compose():
    rng = random.Random(7)
    mix, lead = [0.0] * LENGTH, [0.0] * LENGTH
    marimba = [(1, 1.0, 1.0), (4, 0.35, 3.0), (10, 0.08, 5.0)]
    keys = [(1, 1.0, 1.0), (2, 0.25, 1.8), (3, 0.1, 2.5)]
    pluck = [(1, 1.0, 1.0), (2, 0.45, 1.6), (3, 0.15, 2.2)]
    for bar, notes in enumerate(MELODY):
        for beat, note, length in notes:
            start = int((bar * BEATS_PER_BAR + beat) * BEAT)
            add_tone(lead, start, length * BEAT / RATE + 0.5, frequency(note), 0.32, marimba, 4.5)
    lead = echo(lead, BEAT * 3 // 4, 0.3, 3)
    for half, (root, chord) in enumerate(HARMONY):
        base = half * 2 * BEAT
        for beat in (0, 1):
            add_tone(mix, base + beat * BEAT, 0.45, frequency(root), 0.30, pluck, 6.0)
            for note in chord:
                add_tone(mix, base + beat * BEAT + BEAT // 2, 0.3, frequency(note), 0.055, keys, 9.0)
        add_tone(mix, base + BEAT + BEAT * 3 // 4, 0.2, frequency(root + 12), 0.14, pluck, 10.0)
    for beat in range(BARS * BEATS_PER_BAR):
        if beat % 2 == 0:
            add_kick(mix, beat * BEAT, 0.32)
        for eighth in (0, 1):
            add_shaker(mix, beat * BEAT + eighth * BEAT // 2, 0.05 if eighth == 0 else 0.09, rng)
    return [m + v for m, v in zip(mix, lead)]


def main():
    samples = compose()
    mean = sum(samples) / LENGTH
    peak = max(abs(s - mean) for s in samples)
    scale = 0.85 * 32767 / peak
    pcm = [int(round((s - mean) * scale)) for s in samples]
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with wave.open(OUTPUT, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % LENGTH, *pcm))
    with wave.open(OUTPUT, "rb") as r:
        params = (r.getnchannels(), r.getsampwidth(), r.getframerate(), r.getnframes())
        back = struct.unpack("<%dh" % LENGTH, r.readframes(LENGTH))
    largest_step = max(abs(a - b) for a, b in zip(back, back[1:]))
    if params != (1, 2, RATE, LENGTH) or list(back) != pcm or abs(back[0] - back[-1]) > largest_step:
        sys.exit("self-check failed: the file does not read back or does not loop smoothly")
    print("%s: %.2f s, %d bytes, seam step %d (largest step %d); self-check passed"
          % (os.path.relpath(OUTPUT, ROOT), LENGTH / RATE, os.path.getsize(OUTPUT),
             abs(back[0] - back[-1]), largest_step))


if __name__ == "__main__":
    main()
