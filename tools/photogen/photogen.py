#!/usr/bin/env python3
"""Render photo-like JPEG pictures of the TRV-8D serial boards.

The board layouts and the picture framings live in boards.py; this module
turns them into a POV-Ray scene (3D parts from pov/parts.inc on top of a
painted PCB surface), renders it supersampled, and derives the JPEGs.

Run through generate.sh (which installs POV-Ray, numpy and Pillow).
"""

import argparse
import io
import math
import os
import shutil
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = {
    "sans": "DejaVuSans.ttf",
    "bold": "DejaVuSans-Bold.ttf",
    "cond": "DejaVuSansCondensed-Bold.ttf",
    "mono": "DejaVuSansMono.ttf",
    "logo": "DejaVuSans-BoldOblique.ttf",
}


# --------------------------------------------------------------------------
# geometry helpers
# --------------------------------------------------------------------------

def rot2(lx, ly, deg):
    """Rotate a local (y up) vector counter-clockwise by deg."""
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return lx * c - ly * s, lx * s + ly * c


def path45(a, b, first="h"):
    """Polyline from a to b made of one straight run and one 45 degree run.

    Coordinates are board millimetres (y down).  first="h" starts with the
    horizontal/vertical run, first="d" starts with the diagonal.
    """
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    if abs(dx) < 1e-9 or abs(dy) < 1e-9 or abs(abs(dx) - abs(dy)) < 1e-9:
        return [a, b]
    sx = 1 if dx > 0 else -1
    sy = 1 if dy > 0 else -1
    if abs(dx) > abs(dy):
        straight = (sx * (abs(dx) - abs(dy)), 0.0)
    else:
        straight = (0.0, sy * (abs(dy) - abs(dx)))
    if first == "h":
        m = (ax + straight[0], ay + straight[1])
    else:
        m = (bx - straight[0], by - straight[1])
    return [a, m, b]


# --------------------------------------------------------------------------
# parts
# --------------------------------------------------------------------------

def pov_str(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Part:
    """A component: footprint (pads, silkscreen) plus its 3D model."""

    ref_offset = None   # local position of the reference designator

    def __init__(self, ref, x, y, rot=0.0, show_ref=True):
        self.ref = ref
        self.x = float(x)
        self.y = float(y)
        self.rot = float(rot)
        self.show_ref = show_ref

    # local (y up, mm) -> board (y down, mm)
    def xf(self, lx, ly):
        rx, ry = rot2(lx, ly, self.rot)
        return self.x + rx, self.y - ry

    def pads(self):
        """[(kind, lx, ly, w, h)] with kind 'rect', 'round' or 'hole'."""
        return []

    def silk(self):
        """[('box', x0, y0, x1, y1) | ('line', [(x, y), ...]) | ('dot', x, y, d)]"""
        return []

    def body(self):
        """Local rectangle (x0, y0, x1, y1) covered by the part seen from above."""
        return (-0.5, -0.5, 0.5, 0.5)

    def pov(self):
        return ""

    def pin(self, n):
        raise KeyError(n)

    def pin_xy(self, n):
        return self.xf(*self.pin(n))

    def board_bbox(self):
        x0, y0, x1, y1 = self.body()
        pts = [self.xf(x, y) for x, y in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def pov_object(self):
        body = self.pov()
        if not body:
            return ""
        return "object { %s rotate <0, 0, %.3f> translate <%.4f, %.4f, 0> }\n" % (
            body, self.rot, self.x, -self.y)


class Chip(Part):
    """Two-terminal chip resistor or capacitor, long axis along local x."""
    SIZES = {  # L, W, H, pad length, pad width, pad centre
        "0402": (1.0, 0.5, 0.35, 0.55, 0.6, 0.50),
        "0603": (1.6, 0.8, 0.45, 0.80, 0.95, 0.80),
        "0805": (2.0, 1.25, 0.50, 1.00, 1.40, 0.95),
        "1206": (3.2, 1.6, 0.55, 1.15, 1.75, 1.50),
    }

    def __init__(self, ref, x, y, rot=0, size="0603", kind="C", code="", show_ref=False):
        super().__init__(ref, x, y, rot, show_ref)
        self.size = size
        self.kind = kind
        self.code = code

    def dims(self):
        return self.SIZES[self.size]

    def pads(self):
        L, W, H, pl, pw, pc = self.dims()
        return [("rect", -pc, 0, pl, pw), ("rect", pc, 0, pl, pw)]

    def body(self):
        L, W, H, pl, pw, pc = self.dims()
        return (-pc - pl / 2, -pw / 2, pc + pl / 2, pw / 2)

    def pin(self, n):
        pc = self.dims()[5]
        return (-pc, 0) if n == 1 else (pc, 0)

    def pov(self):
        L, W, H = self.dims()[:3]
        if self.kind == "R":
            return "Resistor(%.3f, %.3f, %.3f, %s)" % (L, W, H, pov_str(self.code))
        tex = "T_Ceramic" if self.code != "grey" else "T_CeramicGrey"
        return "Chip2(%.3f, %.3f, %.3f, %.3f, %s)" % (L, W, H, L * 0.2, tex)


class SOIC(Part):
    """Small outline package; pins 1..n/2 along the bottom edge (local)."""

    def __init__(self, ref, x, y, rot=0, pins=14, pitch=1.27, body=(None, 3.9),
                 height=1.55, span=6.0, lead_w=0.42, marks=("", ""), mark_size=0.9):
        super().__init__(ref, x, y, rot)
        self.n = pins
        self.p = pitch
        bl = body[0] if body[0] else pitch * (pins // 2) + 0.4
        self.bl, self.bw = bl, body[1]
        self.h = height
        self.span = span
        self.lw = lead_w
        self.marks = marks
        self.ms = mark_size

    def pin(self, n):
        ns = self.n // 2
        if n <= ns:
            i = n - 1
            return ((i - (ns - 1) / 2) * self.p, -(self.span / 2 - 0.6))
        i = self.n - n
        return ((i - (ns - 1) / 2) * self.p, self.span / 2 - 0.6)

    def pads(self):
        out = []
        pw = min(self.p * 0.6, self.lw + 0.2)
        for n in range(1, self.n + 1):
            x, y = self.pin(n)
            out.append(("rect", x, y, pw, 1.5))
        return out

    def body(self):
        return (-self.bl / 2, -self.span / 2, self.bl / 2, self.span / 2)

    def silk(self):
        bl, bw = self.bl, self.bw
        return [("box", -bl / 2 - 0.2, -bw / 2 + 0.25, bl / 2 + 0.2, bw / 2 - 0.25),
                ("dot", -bl / 2 - 0.8, -self.span / 2 + 0.2, 0.45)]

    def pov(self):
        return "SOIC(%d, %.3f, %.3f, %.3f, %.3f, %.3f, %.3f, %s, %s, %.3f)" % (
            self.n, self.p, self.bl, self.bw, self.h, self.span, self.lw,
            pov_str(self.marks[0]), pov_str(self.marks[1]), self.ms)


class QFP(Part):
    def __init__(self, ref, x, y, rot=0, nx=25, ny=25, pitch=0.5, body=(14, 14),
                 height=1.4, span=(16, 16), lead_w=0.22, marks=("", "", ""), mark_size=2.0):
        super().__init__(ref, x, y, rot)
        self.nx, self.ny, self.p = nx, ny, pitch
        self.bl, self.bw = body
        self.h = height
        self.sx, self.sy = span
        self.lw = lead_w
        self.marks = marks
        self.ms = mark_size

    def pin(self, n):
        """Counter-clockwise from the bottom-left pin of the bottom side."""
        nx, ny, p = self.nx, self.ny, self.p
        n -= 1
        if n < nx:
            return ((n - (nx - 1) / 2) * p, -(self.sy / 2 - 0.7))
        n -= nx
        if n < ny:
            return (self.sx / 2 - 0.7, (n - (ny - 1) / 2) * p)
        n -= ny
        if n < nx:
            return (-(n - (nx - 1) / 2) * p, self.sy / 2 - 0.7)
        n -= nx
        return (-(self.sx / 2 - 0.7), -(n - (ny - 1) / 2) * p)

    def pads(self):
        out = []
        for n in range(1, 2 * (self.nx + self.ny) + 1):
            x, y = self.pin(n)
            k = n - 1
            horizontal_side = k < self.nx or self.nx + self.ny <= k < 2 * self.nx + self.ny
            if horizontal_side:
                out.append(("rect", x, y, self.p * 0.55, 1.5))
            else:
                out.append(("rect", x, y, 1.5, self.p * 0.55))
        return out

    def body(self):
        return (-self.sx / 2, -self.sy / 2, self.sx / 2, self.sy / 2)

    def silk(self):
        bl, bw = self.bl / 2 + 0.3, self.bw / 2 + 0.3
        c = 0.9
        return [("line", [(-bl, bw - c), (-bl, -bw), (bl, -bw), (bl, bw), (-bl + c, bw), (-bl, bw - c)]),
                ("dot", -self.sx / 2 - 0.3, self.sy / 2 + 0.3, 0.6)]

    def pov(self):
        return "QFP(%d, %d, %.3f, %.3f, %.3f, %.3f, %.3f, %.3f, %.3f, %s, %s, %s, %.3f)" % (
            self.nx, self.ny, self.p, self.bl, self.bw, self.h, self.sx, self.sy, self.lw,
            pov_str(self.marks[0]), pov_str(self.marks[1]), pov_str(self.marks[2]), self.ms)


class SOT23(Part):
    def __init__(self, ref, x, y, rot=0, mark="", show_ref=False):
        super().__init__(ref, x, y, rot, show_ref)
        self.mark = mark

    def pin(self, n):
        return {1: (-0.95, -1.05), 2: (0.95, -1.05), 3: (0, 1.05)}[n]

    def pads(self):
        return [("rect", x, y, 0.6, 0.8) for x, y in (self.pin(1), self.pin(2), self.pin(3))]

    def body(self):
        return (-1.45, -1.5, 1.45, 1.5)

    def pov(self):
        return "SOT23(%s)" % pov_str(self.mark)


class SOT223(Part):
    def __init__(self, ref, x, y, rot=0, mark=""):
        super().__init__(ref, x, y, rot)
        self.mark = mark

    def pin(self, n):
        return {1: (-2.3, -2.9), 2: (0, -2.9), 3: (2.3, -2.9), 4: (0, 2.9)}[n]

    def pads(self):
        return [("rect", -2.3, -2.9, 1.0, 1.8), ("rect", 0, -2.9, 1.0, 1.8),
                ("rect", 2.3, -2.9, 1.0, 1.8), ("rect", 0, 2.9, 3.4, 1.8)]

    def body(self):
        return (-3.3, -3.6, 3.3, 3.6)

    def silk(self):
        return [("line", [(-3.6, -1.2), (-3.6, 1.9)]), ("line", [(3.6, -1.2), (3.6, 1.9)])]

    def pov(self):
        return "SOT223(%s)" % pov_str(self.mark)


class Tantalum(Part):
    def __init__(self, ref, x, y, rot=0, size=(3.5, 2.8, 1.9), mark="", show_ref=True):
        super().__init__(ref, x, y, rot, show_ref)
        self.L, self.W, self.H = size
        self.mark = mark

    def pads(self):
        return [("rect", -self.L / 2 - 0.1, 0, 1.4, self.W * 0.8),
                ("rect", self.L / 2 + 0.1, 0, 1.4, self.W * 0.8)]

    def pin(self, n):
        return (self.L / 2 + 0.1, 0) if n == 1 else (-self.L / 2 - 0.1, 0)

    def body(self):
        return (-self.L / 2 - 0.8, -self.W / 2, self.L / 2 + 0.8, self.W / 2)

    def silk(self):
        x = self.L / 2 + 1.1
        return [("line", [(x, -self.W / 2 - 0.2), (x, self.W / 2 + 0.2)])]

    def pov(self):
        return "Tantalum(%.3f, %.3f, %.3f, %s)" % (self.L, self.W, self.H, pov_str(self.mark))


class ElCap(Part):
    def __init__(self, ref, x, y, rot=0, d=6.3, h=5.4, mark=""):
        super().__init__(ref, x, y, rot)
        self.d, self.h, self.mark = d, h, mark

    def pads(self):
        return [("rect", -self.d / 2 + 0.2, 0, 2.2, 1.6), ("rect", self.d / 2 - 0.2, 0, 2.2, 1.6)]

    def pin(self, n):
        return (self.d / 2 - 0.2, 0) if n == 1 else (-self.d / 2 + 0.2, 0)

    def body(self):
        b = self.d / 2 + 0.3
        return (-b - 0.8, -b, b + 0.8, b)

    def silk(self):
        b = self.d / 2 + 0.6
        return [("line", [(-b, 1.2), (-b, b), (b - 1.3, b), (b, b - 1.3), (b, 1.2)]),
                ("line", [(-b, -1.2), (-b, -b), (b - 1.3, -b), (b, -b + 1.3), (b, -1.2)])]

    def pov(self):
        return "ElCap(%.3f, %.3f, %s)" % (self.d, self.h, pov_str(self.mark))


class OscCan(Part):
    def __init__(self, ref, x, y, rot=0, size=(12.8, 12.8, 5.1), marks=("", "", "")):
        super().__init__(ref, x, y, rot)
        self.L, self.W, self.H = size
        self.marks = marks

    def pads(self):
        # through-hole pins under the can, only their rings show beside it
        dx, dy = self.L / 2 - 1.6, self.W / 2 - 1.6
        return [("round", sx * dx, sy * dy, 1.6, 1.6) for sx in (-1, 1) for sy in (-1, 1)]

    def pin(self, n):
        dx, dy = self.L / 2 - 1.6, self.W / 2 - 1.6
        return {1: (-dx, -dy), 7: (dx, -dy), 8: (dx, dy), 14: (-dx, dy)}[n]

    def body(self):
        return (-self.L / 2, -self.W / 2, self.L / 2, self.W / 2)

    def silk(self):
        a, b = self.L / 2 + 0.35, self.W / 2 + 0.35
        return [("box", -a, -b, a, b), ("dot", -a - 0.6, -b + 0.4, 0.5)]

    def pov(self):
        return "OscCan(%.3f, %.3f, %.3f, %s, %s, %s)" % (
            self.L, self.W, self.H, *[pov_str(m) for m in self.marks])


class OscSMD(Part):
    def __init__(self, ref, x, y, rot=0, size=(7.0, 5.0, 1.6), marks=("", "")):
        super().__init__(ref, x, y, rot)
        self.L, self.W, self.H = size
        self.marks = marks

    def pads(self):
        dx, dy = 2.54, 1.6
        return [("rect", sx * dx, sy * dy, 1.8, 1.6) for sx in (-1, 1) for sy in (-1, 1)]

    def pin(self, n):
        return {1: (-2.54, -1.6), 2: (2.54, -1.6), 3: (2.54, 1.6), 4: (-2.54, 1.6)}[n]

    def body(self):
        return (-self.L / 2 - 0.2, -self.W / 2 - 0.2, self.L / 2 + 0.2, self.W / 2 + 0.2)

    def silk(self):
        return [("dot", -self.L / 2 - 0.7, -self.W / 2, 0.45)]

    def pov(self):
        return "OscSMD(%.3f, %.3f, %.3f, %s, %s)" % (self.L, self.W, self.H, *[pov_str(m) for m in self.marks])


class Header(Part):
    """Pin header nx x ny; optional shunt over pins (list of two (i, j))."""
    KINDS = {  # pitch, insulator height, pin tip height, pin width, shunt (L, W, H)
        2.54: (2.54, 2.5, 8.5, 0.64, (5.0, 2.45, 6.3)),
        2.0: (2.0, 2.0, 6.0, 0.50, (3.95, 1.94, 4.4)),
    }

    def __init__(self, ref, x, y, rot=0, nx=2, ny=1, pitch=2.54, shunt=None,
                 shunt_tex="T_Plastic", outline=True, show_ref=True):
        super().__init__(ref, x, y, rot, show_ref)
        self.nx, self.ny = nx, ny
        self.k = self.KINDS[pitch]
        self.shunt = shunt
        self.shunt_tex = shunt_tex
        self.outline = outline

    def pin(self, n):
        p = self.k[0]
        i = (n - 1) % self.nx
        j = (n - 1) // self.nx
        return ((i - (self.nx - 1) / 2) * p, (j - (self.ny - 1) / 2) * p)

    def pin_ij(self, i, j):
        p = self.k[0]
        return ((i - (self.nx - 1) / 2) * p, (j - (self.ny - 1) / 2) * p)

    def pads(self):
        p = self.k[0]
        out = []
        for j in range(self.ny):
            for i in range(self.nx):
                x, y = self.pin_ij(i, j)
                out.append(("round", x, y, p * 0.62, p * 0.62))
        return out

    def body(self):
        p = self.k[0]
        x0, y0 = -self.nx * p / 2, -self.ny * p / 2
        x1, y1 = -x0, -y0
        if self.shunt:
            (a, b) = self.shunt
            ax, ay = self.pin_ij(*a)
            bx, by = self.pin_ij(*b)
            sl, sw, sh = self.k[4]
            cx, cy = (ax + bx) / 2, (ay + by) / 2
            if abs(ax - bx) > abs(ay - by):
                hx, hy = sl / 2, sw / 2
            else:
                hx, hy = sw / 2, sl / 2
            x0, y0 = min(x0, cx - hx), min(y0, cy - hy)
            x1, y1 = max(x1, cx + hx), max(y1, cy + hy)
        return (x0, y0, x1, y1)

    def silk(self):
        if not self.outline:
            return []
        p = self.k[0]
        a, b = self.nx * p / 2 + 0.25, self.ny * p / 2 + 0.25
        return [("box", -a, -b, a, b)]

    def pov(self):
        p, bh, ph, pw, (sl, sw, sh) = self.k
        s = "Header(%d, %d, %.3f, %.3f, %.3f, %.3f)" % (self.nx, self.ny, p, bh, ph, pw)
        if not self.shunt:
            return s
        s = "union { " + s
        if self.shunt:
            (a, b) = self.shunt
            ax, ay = self.pin_ij(*a)
            bx, by = self.pin_ij(*b)
            r = 0 if abs(ax - bx) > abs(ay - by) else 90
            s += " object { Shunt(%.3f, %.3f, %.3f, %.3f, %s) rotate <0, 0, %d> translate <%.3f, %.3f, 0> }" % (
                sl, sw, sh, bh, self.shunt_tex, r, (ax + bx) / 2, (ay + by) / 2)
        return s + " }"


class Dsub(Part):
    """Right-angle high-density D connector against the bracket (x = 0)."""

    def __init__(self, ref, y, flange=69.3, d_len=55.0, d_depth=7.4, zc=6.6, depth=9.0,
                 body_len=63.0, rows=(21, 21, 20), pitch=2.41, screws=63.5, pin_r=0.32,
                 taper=0.176, row_sp=1.9):
        super().__init__(ref, 0.0, y, 0, True)
        self.fl, self.dl, self.dt, self.zc = flange, d_len, d_depth, zc
        self.bd, self.blen, self.rows, self.pitch = depth, body_len, rows, pitch
        self.ss, self.pr, self.taper, self.row_sp = screws, pin_r, taper, row_sp
        self.ref_offset = (self.bd / 2, self.blen / 2 + 2.5)

    def tail_positions(self):
        out = []
        nrows = sum(1 for r in self.rows if r)
        for r, n in enumerate(self.rows):
            if not n:
                continue
            xr = self.bd + 0.8 + (nrows - 1 - r) * self.row_sp
            off = (r % 2) * self.pitch / 2
            for i in range(n):
                y = (i - (n - 1) / 2) * self.pitch + off - self.pitch / 4
                out.append((xr, y))
        return out

    def pads(self):
        d = max(self.pr * 4.0, 0.7)
        out = [("round", x, y, d, d) for x, y in self.tail_positions()]
        for s in (-1, 1):
            out.append(("round", 2.8, s * self.ss / 2, 4.0, 4.0))
        return out

    def body(self):
        xs = [p[0] for p in self.tail_positions()]
        return (-6.4, -self.fl / 2, max(xs) + 0.6, self.fl / 2)

    def silk(self):
        x1 = max(p[0] for p in self.tail_positions()) + 1.2
        return [("line", [(1.0, -self.fl / 2 - 0.3), (x1, -self.fl / 2 - 0.3), (x1, self.fl / 2 + 0.3),
                          (1.0, self.fl / 2 + 0.3)])]

    def pov(self):
        n = list(self.rows) + [0] * (3 - len(self.rows))
        return ("DsubRA(0, %.3f, %.3f, %.3f, %.3f, %.3f, %.3f, %d, %d, %d, %.3f, %.3f, %.3f, %.4f, %.3f)" %
                (self.fl, self.dl, self.dt, self.zc, self.bd, self.blen, n[0], n[1], n[2],
                 self.pitch, self.ss, self.pr, self.taper, self.row_sp))


class Sticker(Part):
    def __init__(self, ref, x, y, rot=0, size=(14, 8), lines=("",), barcode="", seed=1):
        super().__init__(ref, x, y, rot, False)
        self.L, self.W = size
        self.lines = lines
        self.code = barcode
        self.seed = seed
        self.image = "sticker_%s.png" % ref

    def body(self):
        return (-self.L / 2, -self.W / 2, self.L / 2, self.W / 2)

    def make_image(self, path):
        res = 40
        w, h = int(self.L * res), int(self.W * res)
        im = Image.new("RGB", (w, h), (246, 245, 238))
        d = ImageDraw.Draw(im)
        rng = np.random.default_rng(self.seed)
        # barcode: random-width bars, fixed seed
        x = int(0.08 * w)
        x_end = int(0.92 * w)
        top, bot = int(0.10 * h), int(0.55 * h)
        while x < x_end:
            bw = int(rng.integers(1, 4)) * 3
            gap = int(rng.integers(1, 4)) * 3
            d.rectangle([x, top, x + bw - 1, bot], fill=(18, 18, 20))
            x += bw + gap
        font = ImageFont.truetype(os.path.join(FONT_DIR, FONTS["mono"]), int(0.17 * h))
        y = int(0.60 * h)
        for line in self.lines:
            tw = d.textlength(line, font=font)
            d.text(((w - tw) / 2, y), line, fill=(20, 20, 22), font=font)
            y += int(0.19 * h)
        im.save(path)

    def pov(self):
        return "Sticker(%.3f, %.3f, %s)" % (self.L, self.W, pov_str(self.image))


class Fiducial(Part):
    def __init__(self, ref, x, y):
        super().__init__(ref, x, y, 0, False)

    def pads(self):
        return [("round", 0, 0, 1.0, 1.0)]

    def body(self):
        return (-1.5, -1.5, 1.5, 1.5)


# --------------------------------------------------------------------------
# board surface painter
# --------------------------------------------------------------------------

MAT_MASK, MAT_SILK, MAT_TIN, MAT_GOLD, MAT_BARE = 0, 64, 128, 191, 255


class Surface:
    """Raster layers of the board surface, res pixels per mm, square S mm."""

    def __init__(self, size_mm, res):
        self.res = res
        self.size = size_mm
        self.n = int(round(size_mm * res))
        n = self.n
        mk = lambda: Image.new("L", (n, n), 0)
        self.outline = mk()   # inside the board
        self.cu = mk()        # copper under the mask
        self.clear = mk()     # things a pour keeps clear of
        self.pour_ok = mk()   # where pours may go
        self.pad = mk()       # exposed tin
        self.gold = mk()      # exposed gold
        self.bare = mk()      # exposed laminate (no mask, no copper)
        self.hole = mk()      # drilled holes
        self.tent = mk()      # tented via holes
        self.silk = mk()
        self.d = {k: ImageDraw.Draw(getattr(self, k)) for k in
                  ("outline", "cu", "clear", "pour_ok", "pad", "gold", "bare", "hole", "tent", "silk")}

    def p(self, x, y):
        return (x * self.res, y * self.res)

    def poly(self, layer, pts, fill=255):
        self.d[layer].polygon([self.p(x, y) for x, y in pts], fill=fill)

    def circle(self, layer, x, y, dia, fill=255):
        r = dia / 2 * self.res
        cx, cy = self.p(x, y)
        self.d[layer].ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill)

    def line(self, layer, pts, width, fill=255):
        pp = [self.p(x, y) for x, y in pts]
        w = max(1, int(round(width * self.res)))
        self.d[layer].line(pp, fill=fill, width=w, joint="curve")
        for x, y in (pts[0], pts[-1]):
            self.circle(layer, x, y, width, fill)

    def trace(self, pts, width=0.22):
        self.line("cu", pts, width)
        self.line("clear", pts, width)

    def via(self, x, y, dia=0.65, drill=0.3):
        self.circle("cu", x, y, dia)
        self.circle("clear", x, y, dia)
        self.circle("tent", x, y, drill)

    def text(self, s, x, y, size, rot=0, font="bold", anchor="mm", layer="silk"):
        """Silkscreen text, size = cap height in mm, centred on (x, y) by default."""
        px = int(round(size * self.res / 0.73))
        f = ImageFont.truetype(os.path.join(FONT_DIR, FONTS[font]), px)
        l, t, r, b = f.getbbox(s, anchor="ls")
        pad = 4
        w, h = r - l + 2 * pad, b - t + 2 * pad
        im = Image.new("L", (w, h), 0)
        ImageDraw.Draw(im).text((pad - l, pad - t), s, fill=255, font=f, anchor="ls")
        # anchor relative to the cap-height box
        cap_top = pad - t - 0.73 * px
        base = pad - t
        ax = {"l": pad, "m": w / 2, "r": w - pad}[anchor[0]]
        ay = {"t": cap_top, "m": (cap_top + base) / 2, "b": base}[anchor[1]]
        if rot:
            # put the anchor in the middle of a canvas, then rotate about it
            cw = int(2 * max(ax, w - ax)) + 2
            ch = int(2 * max(ay, h - ay)) + 2
            canvas = Image.new("L", (cw, ch), 0)
            canvas.paste(im, (int(round(cw / 2 - ax)), int(round(ch / 2 - ay))))
            im = canvas.rotate(rot, resample=Image.BICUBIC, expand=True)
            ax, ay = im.size[0] / 2, im.size[1] / 2
        cx, cy = self.p(x, y)
        pos = (int(round(cx - ax)), int(round(cy - ay)))
        layer_im = getattr(self, layer)
        cur = layer_im.crop((pos[0], pos[1], pos[0] + im.size[0], pos[1] + im.size[1]))
        layer_im.paste(Image.fromarray(np.maximum(np.asarray(cur), np.asarray(im))), pos)

    def silk_prims(self, part, prims, width=0.16):
        for pr in prims:
            if pr[0] == "box":
                _, x0, y0, x1, y1 = pr
                pts = [part.xf(x0, y0), part.xf(x1, y0), part.xf(x1, y1), part.xf(x0, y1), part.xf(x0, y0)]
                self.line("silk", pts, width)
            elif pr[0] == "line":
                self.line("silk", [part.xf(x, y) for x, y in pr[1]], width)
            elif pr[0] == "dot":
                x, y = part.xf(pr[1], pr[2])
                self.circle("silk", x, y, pr[3])

    def add_part(self, part):
        for kind, lx, ly, w, h in part.pads():
            cx, cy = part.xf(lx, ly)
            if kind == "rect":
                pts = [part.xf(lx + sx * w / 2, ly + sy * h / 2) for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
                self.poly("pad", pts)
                self.poly("cu", pts)
                grown = [part.xf(lx + sx * (w / 2 + 0.05), ly + sy * (h / 2 + 0.05))
                         for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
                self.poly("clear", grown)
            else:
                self.circle("pad", cx, cy, w)
                self.circle("cu", cx, cy, w)
                self.circle("clear", cx, cy, w + 0.1)
                if kind == "round" and w >= 1.2:
                    self.circle("hole", cx, cy, w * 0.45)
                elif kind == "round":
                    self.circle("hole", cx, cy, w * 0.5)
        self.silk_prims(part, part.silk())

    def compose(self, seed, out_dir, tag):
        """Write <tag>_color.png, <tag>_bump.png and <tag>_mat.png."""
        res = self.res
        rng = np.random.default_rng(seed)
        n = self.n

        def arr(im):
            return np.asarray(im, dtype=np.float32) / 255.0

        def grow(im, mm):
            k = int(round(mm * res)) * 2 + 1
            return im.filter(ImageFilter.MaxFilter(k)) if k > 1 else im

        outline = arr(self.outline)
        pour = arr(self.pour_ok) * (1 - arr(grow(self.clear, 0.32)))
        # keep pours away from the board edge
        edge_in = 1 - arr(grow(Image.fromarray((255 - np.asarray(self.outline)).astype(np.uint8)), 0.5))
        pour *= edge_in
        cu = np.maximum(arr(self.cu), pour)
        pad = arr(self.pad)
        gold = arr(self.gold)
        bare = arr(self.bare)
        hole = arr(self.hole)
        tent = arr(self.tent)
        silk = arr(self.silk) * (1 - arr(grow(self.pad, 0.12))) * (1 - gold)

        def blur(a, px):
            im = Image.fromarray((np.clip(a, 0, 1) * 255).astype(np.uint8))
            return arr(im.filter(ImageFilter.GaussianBlur(px)))

        cu_s = blur(cu, 0.06 * res)

        # low frequency mottling and fine grain
        def noise(cells, px_blur):
            small = rng.random((cells, cells)).astype(np.float32)
            im = Image.fromarray((small * 255).astype(np.uint8)).resize((n, n), Image.BICUBIC)
            if px_blur:
                im = im.filter(ImageFilter.GaussianBlur(px_blur))
            return arr(im) - 0.5

        mott = noise(24, 0)
        mott2 = noise(90, 0)
        grain = (rng.random((n, n)).astype(np.float32) - 0.5)

        lam = np.array([12, 62, 40], np.float32) / 255
        over = np.array([36, 102, 54], np.float32) / 255
        col = lam[None, None, :] * (1 - cu_s[..., None]) + over[None, None, :] * cu_s[..., None]
        shade = 1 + 0.10 * mott + 0.05 * mott2 + 0.03 * grain
        col = col * shade[..., None]
        # slight darkening of mask around tented vias
        col = col * (1 - 0.55 * blur(tent, 0.05 * res)[..., None])

        silk_col = np.array([228, 230, 220], np.float32) / 255
        silk_s = blur(silk, 0.03 * res)
        silk_a = silk_s * (0.93 + 0.07 * (1 + grain[...]))
        col = col * (1 - silk_a[..., None]) + silk_col * silk_a[..., None]

        tin_col = np.array([196, 197, 201], np.float32) / 255
        col = col * (1 - pad[..., None]) + (tin_col * (1 + 0.06 * mott2[..., None])) * pad[..., None]
        bare_col = np.array([104, 110, 66], np.float32) / 255
        col = col * (1 - bare[..., None]) + bare_col * (1 + 0.05 * grain[..., None]) * bare[..., None]
        gold_col = np.array([236, 192, 104], np.float32) / 255
        col = col * (1 - gold[..., None]) + gold_col * gold[..., None]
        hole_col = np.array([30, 30, 26], np.float32) / 255
        col = col * (1 - hole[..., None]) + hole_col * hole[..., None]
        # the routed edge shows as a thin lighter line
        inner = 1 - arr(grow(Image.fromarray((255 - np.asarray(self.outline)).astype(np.uint8)), 0.18))
        rim = np.clip(outline - inner, 0, 1) * (1 - gold)
        rim_col = np.array([120, 140, 96], np.float32) / 255
        col = col * (1 - 0.8 * rim[..., None]) + rim_col * 0.8 * rim[..., None]
        col = np.clip(col, 0, 1)
        Image.fromarray((col * 255 + 0.5).astype(np.uint8)).save(os.path.join(out_dir, tag + "_color.png"))

        height = 0.40 + 0.22 * cu_s + 0.20 * silk_s + 0.10 * pad - 0.25 * blur(tent, 0.08 * res) - 0.35 * hole
        height += 0.02 * mott2
        height = blur(np.clip(height, 0, 1), 0.04 * res)
        Image.fromarray((np.clip(height, 0, 1) * 255 + 0.5).astype(np.uint8)).save(
            os.path.join(out_dir, tag + "_bump.png"))

        mat = np.full((n, n), MAT_MASK, np.uint8)
        mat[silk > 0.5] = MAT_SILK
        mat[pad > 0.5] = MAT_TIN
        mat[(bare > 0.5) | (hole > 0.5)] = MAT_BARE
        mat[gold > 0.5] = MAT_GOLD
        Image.fromarray(mat).save(os.path.join(out_dir, tag + "_mat.png"))


# --------------------------------------------------------------------------
# scene writer
# --------------------------------------------------------------------------

BOARD_TEXTURE = r"""
#declare BoardNormal = normal { average normal_map {
    [1.0 bump_map { png "%(tag)s_bump.png" interpolate 2 bump_size %(bump).3f }]
    [0.35 bumps 0.12 scale %(peel).6f] } }
#declare BoardPigment = pigment { image_map { png "%(tag)s_color.png" gamma srgb interpolate 2 } }
#declare BoardTex = texture {
  image_pattern { png "%(tag)s_mat.png" interpolate 0 }
  texture_map {
    [0.000 pigment { BoardPigment } normal { BoardNormal }
           finish { ambient 0 diffuse 0.72 specular 0.25 roughness 0.006 reflection { 0.045 } }]
    [0.124 pigment { BoardPigment } normal { BoardNormal }
           finish { ambient 0 diffuse 0.72 specular 0.25 roughness 0.006 reflection { 0.045 } }]
    [0.126 pigment { BoardPigment } normal { BoardNormal }
           finish { ambient 0 diffuse 0.85 specular 0.06 roughness 0.08 }]
    [0.374 pigment { BoardPigment } normal { BoardNormal }
           finish { ambient 0 diffuse 0.85 specular 0.06 roughness 0.08 }]
    [0.376 pigment { BoardPigment } normal { bumps 0.5 scale %(lump).6f }
           finish { ambient 0 diffuse 0.40 specular 0.9 roughness 0.006 metallic reflection { 0.40 metallic } }]
    [0.624 pigment { BoardPigment } normal { bumps 0.5 scale %(lump).6f }
           finish { ambient 0 diffuse 0.40 specular 0.9 roughness 0.006 metallic reflection { 0.40 metallic } }]
    [0.626 pigment { BoardPigment } normal { bumps 0.08 scale %(lump).6f }
           finish { ambient 0 diffuse 0.75 specular 0.6 roughness 0.006 metallic reflection { 0.30 metallic } }]
    [0.874 pigment { BoardPigment } normal { bumps 0.08 scale %(lump).6f }
           finish { ambient 0 diffuse 0.75 specular 0.6 roughness 0.006 metallic reflection { 0.30 metallic } }]
    [0.876 pigment { BoardPigment } normal { BoardNormal }
           finish { ambient 0 diffuse 0.75 specular 0.10 roughness 0.05 }]
    [1.000 pigment { BoardPigment } normal { BoardNormal }
           finish { ambient 0 diffuse 0.75 specular 0.10 roughness 0.05 }]
  }
  scale %(S).4f translate <0, -%(S).4f, 0>
}
"""


def write_scene(board, window, ppm, work):
    """Write the .pov file for a board; window = (x0, y0, x1, y1) in board mm."""
    x0, y0, x1, y1 = window
    W, H = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, -(y0 + y1) / 2
    S = board.tex_size
    lines = ["#version 3.7;",
             "global_settings { assumed_gamma 1.0 max_trace_level 8 }",
             '#declare FontSans = "DejaVuSans.ttf";',
             '#declare FontBold = "DejaVuSansCondensed-Bold.ttf";',
             '#declare FontMono = "DejaVuSansMono.ttf";',
             '#include "parts.inc"',
             "camera { orthographic location <%.4f, %.4f, -600> direction z right x*%.4f up y*%.4f }"
             % (cx, cy, W, H),
             ]
    bx, by = board.size
    bcx, bcy = bx / 2, -by / 2
    L = board.lights
    for name, n in (("key", 9), ("fill", 5)):
        dx, dy, dz, power, size = L[name]
        lines.append(
            "light_source { <%.2f, %.2f, %.2f> color rgb %.3f area_light <%.1f, 0, 0>, <0, %.1f, 0>, %d, %d "
            "adaptive 2 circular orient }" % (bcx + dx, bcy + dy, dz, power, size, size, n, n))
    dx, dy, dz, power = L["sheen"]
    lines.append("light_source { <%.2f, %.2f, %.2f> color rgb %.3f shadowless }" % (bcx + dx, bcy + dy, dz, power))
    lines.append("light_source { <%.2f, %.2f, -1500> color rgb %.3f shadowless }" % (bcx, bcy, L["top"]))
    lines.append("sky_sphere { pigment { gradient y color_map { [0 rgb 0.25] [0.5 rgb 0.6] [1 rgb 0.9] } } }")
    # a softbox seen only in reflections: a soft bright band over the upper left
    diag = math.hypot(bx, by)
    D = 2.0 * diag
    d = (-math.sqrt(0.5), math.sqrt(0.5))
    tx, ty = bcx - 0.5 * D * d[0], bcy - 0.5 * D * d[1]
    sb = board.softbox
    lines.append(
        "box { <%.2f, %.2f, -220>, <%.2f, %.2f, -219> pigment { gradient x color_map { "
        "[0 rgb 0] [%.3f rgb 0] [%.3f rgb %.3f] [1 rgb %.3f] } scale %.2f rotate <0, 0, 135> "
        "translate <%.2f, %.2f, 0> } finish { ambient 0 diffuse 0 emission 1 } no_image no_shadow }"
        % (x0 - 80, -y1 - 80, x1 + 80, -y0 + 80, sb[0], sb[1], sb[2], sb[3], D, tx, ty))
    # backdrop
    lines.append(
        "plane { z, %.2f texture { pigment { rgb %s } normal { granite 0.04 scale 4 } "
        "finish { ambient 0 diffuse 0.9 } } }" % (board.backdrop_z, board.backdrop_rgb))
    # the board
    lines.append(BOARD_TEXTURE % {"tag": board.tag, "bump": 0.55, "S": S,
                                  "peel": 0.35 / S, "lump": 0.10 / S})
    pts = board.outline
    lines.append("prism { linear_sweep -1.6, 0, %d, %s rotate <-90, 0, 0> texture { BoardTex } }" % (
        len(pts) + 1, ", ".join("<%.4f, %.4f>" % (x, -y) for x, y in pts + [pts[0]])))
    # bracket and parts
    for extra in board.extra_pov:
        lines.append(extra)
    for part in board.parts:
        lines.append(part.pov_object())
    with open(os.path.join(work, board.tag + ".pov"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return int(round(W * ppm)), int(round(H * ppm))


def render(board, window, ppm, work, quality=9, k=1):
    """Render at ppm, or k times as many pixels each way as that render would have.

    The pixel count is rounded before it is multiplied, so that a k-times render
    covers the window exactly as the 1x one does and the pictures cut from both
    line up.
    """
    w, h = write_scene(board, window, ppm, work)
    w, h = w * k, h * k
    out = os.path.join(work, board.tag + ("" if k == 1 else "@%dx" % k) + "_render.png")
    cmd = ["povray", "+I%s.pov" % board.tag, "+O" + out, "+W%d" % w, "+H%d" % h,
           "+Q%d" % quality, "-D", "-V", "+FN8", "File_Gamma=sRGB", "-A",
           "+L" + work, "-GA"]
    res = subprocess.run(cmd, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if res.returncode != 0:
        sys.stderr.write(res.stderr[-3000:])
        raise RuntimeError("povray failed for %s" % board.tag)
    return out


# --------------------------------------------------------------------------
# photographs
# --------------------------------------------------------------------------

def crop_scaled(render_im, window, ppm, frame, size):
    """Cut the picture out of the render.

    frame = (s, u0, v0): picture pixel (u, v) shows board point
    ((u - u0) / s, (v - v0) / s).
    """
    s, u0, v0 = frame
    wpx, hpx = size
    x0w, y0w = window[0], window[1]
    bx0 = ((0 - u0) / s - x0w) * ppm
    by0 = ((0 - v0) / s - y0w) * ppm
    bx1 = ((wpx - u0) / s - x0w) * ppm
    by1 = ((hpx - v0) / s - y0w) * ppm
    assert bx0 >= 0 and by0 >= 0 and bx1 <= render_im.size[0] + 1e-6 and by1 <= render_im.size[1] + 1e-6, \
        "picture frame outside the rendered window"
    return render_im.resize((wpx, hpx), Image.LANCZOS, box=(bx0, by0, bx1, by1))


def photo_grade(im, seed, scale=1):
    """Camera-like finish: gentle tone curve, vignette, sensor noise.

    scale is the picture's pixel density over the 1x one; the sharpening
    radius follows it so that both densities get the same finish.
    """
    a = np.asarray(im, dtype=np.float32) / 255.0
    h, w = a.shape[:2]
    # mild s-curve and warm white balance
    a = a + 0.06 * (a - 0.5) * (1 - np.abs(2 * a - 1))
    a = a * np.array([1.015, 1.0, 0.975], np.float32)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    r2 = ((xx - w / 2) / (w / 2)) ** 2 + ((yy - h / 2) / (h / 2)) ** 2
    a = a * (1 - 0.07 * r2)[..., None]
    rng = np.random.default_rng(seed)
    lum_noise = rng.normal(0, 0.006, (h, w, 1)).astype(np.float32)
    chroma = rng.normal(0, 0.002, (h, w, 3)).astype(np.float32)
    a = a + lum_noise + chroma
    out = Image.fromarray((np.clip(a, 0, 1) * 255 + 0.5).astype(np.uint8))
    return out.filter(ImageFilter.UnsharpMask(radius=0.8 * scale, percent=35, threshold=1))


# Byte budget of a picture by its scale.  The 2x pictures have four times the
# pixels but far less detail per pixel, and the programs carry both, so they
# get three times the 1x budget rather than four.
JPEG_BUDGET = {1: 110_000, 2: 330_000}


def save_jpeg(im, path, budget):
    """Baseline JPEG with the highest quality that stays in the budget."""
    best = None
    for q in range(95, 50, -1):
        buf = io.BytesIO()
        im.save(buf, "JPEG", quality=q, optimize=True, progressive=False, subsampling=2)
        n = buf.tell()
        if n <= budget:
            best = buf.getvalue()
            break
    if best is None:
        raise RuntimeError("cannot fit %s under %d bytes" % (path, budget))
    with open(path, "wb") as f:
        f.write(best)
    return len(best), q


def scaled_picture(pic, k):
    """The picture with k times the pixels each way and the same framing: X.jpg -> X@kx.jpg."""
    if k == 1:
        return pic
    s, u0, v0 = pic["frame"]
    stem, ext = os.path.splitext(pic["name"])
    w, h = pic["size"]
    return {"name": "%s@%dx%s" % (stem, k, ext), "size": (w * k, h * k),
            "frame": (s * k, u0 * k, v0 * k), "highlights": {}}


def px_rect(frame, box):
    """Board-mm box -> picture-pixel box (continuous coordinates)."""
    s, u0, v0 = frame
    x0, y0, x1, y1 = box
    return (u0 + s * x0, v0 + s * y0, u0 + s * x1, v0 + s * y1)


def check_highlights(board, pic):
    """Each jumper listed for a highlight must lie inside its rectangle.

    Rectangles are inclusive pixel coordinates, so pixel column u1 still
    belongs to it: the continuous area is [u0, u1 + 1) x [v0, v1 + 1).
    Returns (ok, lines of report).
    """
    ok = True
    report = []
    for name, (ru0, rv0, ru1, rv1) in pic.get("highlights", {}).items():
        parts = board.highlight_parts.get(name, [])
        if not parts:
            ok = False
            report.append("%s: no parts placed" % name)
            continue
        for part in parts:
            u0, v0, u1, v1 = px_rect(pic["frame"], part.board_bbox())
            inside = u0 >= ru0 and v0 >= rv0 and u1 <= ru1 + 1 and v1 <= rv1 + 1
            ok &= inside
            report.append("%s %-6s px x %.1f..%.1f y %.1f..%.1f  %s" % (
                name, part.ref, u0, u1, v0, v1, "inside" if inside else "OUTSIDE"))
    return ok, report


def debug_overlay(im, board, pic, path):
    scale = 2
    big = im.resize((im.size[0] * scale, im.size[1] * scale), Image.LANCZOS).convert("RGB")
    d = ImageDraw.Draw(big)
    for name, (u0, v0, u1, v1) in pic.get("highlights", {}).items():
        d.rectangle([u0 * scale, v0 * scale, (u1 + 1) * scale - 1, (v1 + 1) * scale - 1],
                    outline=(255, 40, 200), width=2)
        d.text((u0 * scale + 2, v0 * scale - 12), name, fill=(255, 40, 200))
        for part in board.highlight_parts.get(name, []):
            a, b, c, e = px_rect(pic["frame"], part.board_bbox())
            d.rectangle([a * scale, b * scale, c * scale - 1, e * scale - 1], outline=(40, 230, 255), width=1)
    big.save(path)


# Pixel densities written for each picture: X.jpg and X@2x.jpg.
SCALES = (1, 2)


def write_picture(board, pic, k, rim, window, ppm, args):
    """Cut, finish and save one picture at scale k; False when a highlight check fails."""
    spic = scaled_picture(pic, k)
    im = crop_scaled(rim, window, ppm, spic["frame"], spic["size"])
    im = photo_grade(im, board.seed + len(spic["name"]), k)
    assert im.size == tuple(spic["size"])
    path = os.path.join(args.out, spic["name"])
    nbytes, q = save_jpeg(im, path, JPEG_BUDGET[k])
    print("%s: %dx%d, %d bytes (quality %d)" % (spic["name"], im.size[0], im.size[1], nbytes, q))
    if k != 1:
        # the same framing as the 1x picture, whose highlights were checked
        return True
    ok, rep = check_highlights(board, pic)
    for line in rep:
        print("    " + line)
    debug_overlay(Image.open(path), board, pic,
                  os.path.join(args.debug, os.path.splitext(pic["name"])[0] + "-debug.png"))
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets", "photos")))
    ap.add_argument("--work", default="/tmp/photogen-work")
    ap.add_argument("--debug", default="/tmp/photogen-debug")
    ap.add_argument("--only", default="", help="render only this board tag")
    ap.add_argument("--fast", action="store_true", help="quick low-resolution preview")
    args = ap.parse_args()

    sys.path.insert(0, HERE)
    import boards

    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.work, exist_ok=True)
    os.makedirs(args.debug, exist_ok=True)
    shutil.copy(os.path.join(HERE, "pov", "parts.inc"), args.work)
    for f in FONTS.values():
        shutil.copy(os.path.join(FONT_DIR, f), args.work)

    all_ok = True
    for board in boards.build_boards():
        if args.only and board.tag != args.only:
            continue
        surf = Surface(board.tex_size, board.tex_res)
        board.paint(surf)
        for part in board.parts:
            if hasattr(part, "make_image"):
                part.make_image(os.path.join(args.work, part.image))
        surf.compose(board.seed, args.work, board.tag)
        window = board.render_window()
        for k in SCALES:
            # Each scale gets a render of its own at k times the density, so that every
            # picture is cut from the same oversampling and finished alike.
            ppm = board.render_ppm * (0.4 if args.fast else 1.0)
            rim = Image.open(render(board, window, ppm, args.work, quality=9, k=k)).convert("RGB")
            for pic in board.pictures:
                all_ok &= write_picture(board, pic, k, rim, window, ppm * k, args)
    if not all_ok:
        print("highlight check FAILED", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
