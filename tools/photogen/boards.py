"""Scene descriptions: the two TRV-8D boards and how each picture frames them.

Board coordinates are millimetres with x to the right and y downwards,
origin at the top-left corner of the board; the inner face of the mounting
bracket is the line x = 0.  A picture frame (s, u0, v0) says that picture
pixel (u, v) shows board point ((u - u0) / s, (v - v0) / s).

The highlight rectangles (inclusive pixel coordinates) are the areas a
selector program lights up; the jumpers are laid out from them, and
photogen.py checks that they ended up inside.
"""

import math

from photogen import (Chip, Dsub, ElCap, Fiducial, Header, OscCan, OscSMD, QFP, SOIC, SOT23, SOT223,
                      Sticker, Tantalum, path45)


class Board:
    def __init__(self, tag, size, seed):
        self.tag = tag
        self.size = size
        self.seed = seed
        self.parts = []
        self.highlight_parts = {}
        self.pictures = []
        self.outline = []
        self.extra_pov = []
        self.silk_texts = []      # (text, x, y, size, rot, font, anchor)
        self.traces = []          # (points, width)
        self.vias = []
        self.gold_pads = []       # polygons
        self.bare_polys = []      # polygons
        self.pour_polys = []
        self.bracket = None       # (top y, bottom y)
        # offsets from the board centre in mm (x right, y up), height, power, area size
        self.lights = {"key": (-190.0, 140.0, -300.0, 0.95, 130.0),
                       "fill": (220.0, -160.0, -380.0, 0.22, 300.0),
                       "sheen": (-45.0, 30.0, -380.0, 0.22),
                       "top": 0.12}
        # reflected softbox: ramp start, full, brightness, brightest (pattern 0..1 across 2 diagonals)
        self.softbox = (0.50, 0.62, 1.4, 1.8)
        self.backdrop_z = 14.0
        self.backdrop_rgb = "<0.56, 0.56, 0.55>"
        self.tex_res = 14.0
        self.render_ppm = 9.0

    @property
    def tex_size(self):
        return math.ceil(max(self.size) + 2)

    def add(self, part):
        self.parts.append(part)
        return part

    def text(self, s, x, y, size=1.0, rot=0, font="cond", anchor="mm"):
        self.silk_texts.append((s, x, y, size, rot, font, anchor))

    def trace(self, pts, w=0.22):
        self.traces.append((list(pts), w))

    def via(self, x, y):
        self.vias.append((x, y))

    def route_l(self, a, xv, b, w=0.22, ch=0.6):
        """Horizontal from a to column xv, vertical, horizontal into b (45 degree corners)."""
        (ax, ay), (bx, by) = a, b
        if abs(by - ay) < 2 * ch + 0.01:
            self.trace(path45(a, b), w)
            return
        sy = 1 if by > ay else -1
        sx1 = 1 if xv > ax else -1
        sx2 = 1 if bx > xv else -1
        pts = [a, (xv - sx1 * ch, ay), (xv, ay + sy * ch), (xv, by - sy * ch), (xv + sx2 * ch, by), b]
        self.trace(pts, w)

    def route_v(self, a, yh, b, w=0.22, ch=0.6):
        """Vertical from a to row yh, horizontal, vertical into b (45 degree corners)."""
        (ax, ay), (bx, by) = a, b
        if abs(bx - ax) < 2 * ch + 0.01:
            self.trace(path45(a, b, "d"), w)
            return
        sx = 1 if bx > ax else -1
        sy1 = 1 if yh > ay else -1
        sy2 = 1 if by > yh else -1
        pts = [a, (ax, yh - sy1 * ch), (ax + sx * ch, yh), (bx - sx * ch, yh), (bx, yh + sy2 * ch), b]
        self.trace(pts, w)

    def picture(self, name, size, frame, highlights=None):
        self.pictures.append({"name": name, "size": size, "frame": frame, "highlights": highlights or {}})

    def content_box(self):
        """Board, bracket and everything sticking out, in board mm."""
        x0 = -14.0
        y0, y1 = (self.bracket if self.bracket else (0.0, self.size[1]))
        return (x0, min(y0, 0.0), self.size[0] + 0.4, max(y1, self.size[1]))

    def fit_frame(self, size, margin):
        """Frame showing the whole content centred with a margin (pixels)."""
        x0, y0, x1, y1 = self.content_box()
        w, h = size
        s = min((w - 2 * margin) / (x1 - x0), (h - 2 * margin) / (y1 - y0))
        u0 = (w - s * (x1 - x0)) / 2 - s * x0
        v0 = (h - s * (y1 - y0)) / 2 - s * y0
        return (s, u0, v0)

    def render_window(self):
        xs0, ys0, xs1, ys1 = [], [], [], []
        for pic in self.pictures:
            s, u0, v0 = pic["frame"]
            w, h = pic["size"]
            xs0.append((0 - u0) / s)
            ys0.append((0 - v0) / s)
            xs1.append((w - u0) / s)
            ys1.append((h - v0) / s)
        m = 1.5
        return (math.floor(min(xs0) - m), math.floor(min(ys0) - m),
                math.ceil(max(xs1) + m), math.ceil(max(ys1) + m))

    # ------------------------------------------------------------ painting
    def paint(self, surf):
        surf.poly("outline", self.outline)
        for poly in self.pour_polys:
            surf.poly("pour_ok", poly)
        for poly in self.gold_pads:
            surf.poly("gold", poly)
            surf.poly("clear", poly)
        for poly in self.bare_polys:
            surf.poly("bare", poly)
            surf.poly("clear", poly)
        for pts, w in self.traces:
            surf.trace(pts, w)
        for x, y in self.vias:
            surf.via(x, y)
        for part in self.parts:
            surf.add_part(part)
            if part.show_ref:
                x0, y0, x1, y1 = part.board_bbox()
                if part.ref_offset:
                    rx, ry = part.xf(*part.ref_offset)
                    surf.text(part.ref, rx, ry, 1.0, font="cond")
                else:
                    surf.text(part.ref, (x0 + x1) / 2, y0 - 0.9, 1.0, font="cond")
        for s, x, y, size, rot, font, anchor in self.silk_texts:
            surf.text(s, x, y, size, rot=rot, font=font, anchor=anchor)


# ---------------------------------------------------------------- helpers

def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def pci_edge(board, tab_left, main_bottom, bottom):
    """Gold edge contacts of a 32-bit universal card and its two key slots.

    Returns the outline points of the tab (left to right) and the contact
    centres.
    """
    pitch = 1.27
    first = tab_left + 1.6
    keys = (11.5, 49.5)            # slot centre in contact positions (3.3 V and 5 V keys)
    slot_w, slot_d = 1.9, 8.4
    contacts = []
    for k in range(62):
        xc = first + (k + 0.5) * pitch
        if any(abs(xc - (first + (kk + 1.0) * pitch)) < 1.2 * pitch for kk in keys):
            continue
        contacts.append(xc)
        top = main_bottom - 1.6
        board.gold_pads.append([(xc - 0.42, top + 0.4), (xc - 0.2, top), (xc + 0.2, top), (xc + 0.42, top + 0.4),
                                (xc + 0.42, bottom - 0.45), (xc - 0.42, bottom - 0.45)])
    tab_right = first + 62 * pitch + 1.6
    # bare laminate between the contacts
    board.bare_polys.append(rect(tab_left, main_bottom - 1.2, tab_right, bottom + 1))
    # outline of the tab, with the key slots
    pts = [(tab_right, main_bottom), (tab_right, bottom - 0.7), (tab_right - 0.7, bottom)]
    for kk in reversed(keys):
        xc = first + (kk + 1.0) * pitch
        pts += [(xc + slot_w / 2, bottom), (xc + slot_w / 2, bottom - slot_d + slot_w / 2)]
        for a in range(0, 181, 30):
            t = math.radians(a)
            pts.append((xc + slot_w / 2 * math.cos(t), bottom - slot_d + slot_w / 2 - slot_w / 2 * math.sin(t)))
        pts += [(xc - slot_w / 2, bottom - slot_d + slot_w / 2), (xc - slot_w / 2, bottom)]
    pts += [(tab_left + 0.7, bottom), (tab_left, bottom - 0.7), (tab_left, main_bottom)]
    return pts, contacts, tab_right


def rounded_corner(cx, cy, r, a0, a1, steps=6):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def decouple(board, part, n, first_ref, size="0603", dist=2.2, sides="nsew"):
    """Bypass capacitors around a chip, each with a via."""
    x0, y0, x1, y1 = part.board_bbox()
    out = []
    k = 0
    for side in sides:
        for i in range(n):
            t = (i + 1) / (n + 1)
            if side == "n":
                x, y, r = x0 + (x1 - x0) * t, y0 - dist, 0
            elif side == "s":
                x, y, r = x0 + (x1 - x0) * t, y1 + dist, 0
            elif side == "w":
                x, y, r = x0 - dist, y0 + (y1 - y0) * t, 90
            else:
                x, y, r = x1 + dist, y0 + (y1 - y0) * t, 90
            c = board.add(Chip("C%d" % (first_ref + k), x, y, r, size=size))
            out.append(c)
            k += 1
    return out


# ------------------------------------------------------- full height board

def full_board():
    b = Board("full", (188.0, 106.68), seed=8041)
    main_bottom, bottom = 101.0, 106.68
    bx = b.size[0]
    b.bracket = (-11.4, 108.6)

    # --- pictures
    s, u0, v0 = 3.0, 30.0, 34.4
    clock_rect = (248, 88, 584, 112)
    term_rect = (128, 44, 144, 256)
    b.picture("full-board.jpg", (600, 361), (s, u0, v0),
              {"ClockHighlight": clock_rect, "TermHighlight": term_rect})
    b.picture("full-board-pick.jpg", (569, 335), b.fit_frame((569, 335), 9))

    def to_mm(u, v):
        return ((u - u0) / s, (v - v0) / s)

    # --- outline
    tab_pts, contacts, tab_right = pci_edge(b, 44.0, main_bottom, bottom)
    b.outline = ([(0.6, 0.0)] + rounded_corner(bx - 1.5, 1.5, 1.5, -90, 0) +
                 rounded_corner(bx - 1.5, main_bottom - 1.5, 1.5, 0, 90) + tab_pts + [(0.6, main_bottom)])
    b.pour_polys.append(rect(0.6, 0, bx, main_bottom))
    b.extra_pov.append("Bracket(%.3f, %.3f, 12.0, -15.5, 3.2)" % (-b.bracket[0], -b.bracket[1]))

    # --- port rows from the term highlight: eight jumpers stacked evenly
    t_u0, t_v0, t_u1, t_v1 = term_rect
    pitch_px = (t_v1 + 1 - t_v0) / 8
    rows = [to_mm(0, t_v0 + pitch_px * (i + 0.5))[1] for i in range(8)]
    term_x = to_mm((t_u0 + t_u1 + 1) / 2, 0)[0]
    conn_y = (rows[0] + rows[-1]) / 2

    j1 = b.add(Dsub("J1", conn_y))
    tails = sorted(j1.tail_positions(), key=lambda p: p[1])
    tails = [(x, conn_y - y) for x, y in tails]          # board coordinates (local y is up)

    # Each port has two termination positions, one above the other as the popup draws them:
    # LDxO (output pair, RS-485) on top and LDxI (input pair, RS-422) below, x the port letter.
    term = []
    drivers = []
    for i, y in enumerate(rows):
        letter = "ABCDEFGH"[i]
        shunt = None if i in (2, 5) else ((0, 0), (1, 0))
        jp = b.add(Header("JP%d" % (2 * i + 1), term_x, y - 1.6, 0, nx=2, ny=1, pitch=2.54,
                          shunt=shunt, show_ref=False))
        jq = b.add(Header("JP%d" % (2 * i + 2), term_x, y + 1.6, 0, nx=2, ny=1, pitch=2.54,
                          show_ref=False))
        term += [jp, jq]
        b.text("LD%sO" % letter, term_x - 3.05, y - 1.6, 1.05, anchor="rm")
        b.text("LD%sI" % letter, term_x - 3.05, y + 1.6, 1.05, anchor="rm")
        d = b.add(SOT23("D%d" % (i + 1), 19.6, y - 1.9, 90, mark="E4"))
        r = b.add(Chip("R%d" % (i + 1), 27.4, y + 0.2, 90, size="0805", kind="R", code="121"))
        c = b.add(Chip("C%d" % (i + 1), 19.6, y + 2.3, 0, size="0603"))
        u = b.add(SOIC("U%d" % (i + 10), 47.0, y, 0, pins=14, marks=("LD485", "2231"), mark_size=0.95))
        drivers.append(u)
        cb = b.add(Chip("C%d" % (i + 20), 53.8, y - 1.6, 90, size="0603"))
        b.add(Chip("R%d" % (i + 20), 53.8, y + 1.9, 90, size="0603", kind="R"))
        # wiring: connector tails -> protection -> termination -> driver
        near = sorted(tails, key=lambda p: abs(p[1] - y))[:6]
        near = sorted([p for p in near if p[0] > 12.5], key=lambda p: p[1])[:3]
        dpins = [d.pin_xy(1), d.pin_xy(2), d.pin_xy(3)]
        for (tx, ty), (px, py) in zip(near, dpins):
            b.trace(path45((tx, ty), (px, py), "d"))
        b.trace(path45(d.pin_xy(3), r.pin_xy(2), "d"))
        b.trace(path45(r.pin_xy(1), (jp.pin_xy(1)[0], r.pin_xy(1)[1] + 0.8), "d") + [jp.pin_xy(1)])
        b.trace(path45(jp.pin_xy(2), u.pin_xy(1), "d"))
        b.trace(path45(jq.pin_xy(2), u.pin_xy(3), "d"))
        b.trace(path45(jq.pin_xy(1), (jq.pin_xy(1)[0] - 1.4, jq.pin_xy(1)[1] + 1.4), "d"))
        b.via(jq.pin_xy(1)[0] - 1.4, jq.pin_xy(1)[1] + 1.4)
        b.trace(path45(c.pin_xy(1), d.pin_xy(2), "d"))
        b.via(c.pin_xy(2)[0] + 1.0, c.pin_xy(2)[1])
        b.trace([c.pin_xy(2), (c.pin_xy(2)[0] + 1.0, c.pin_xy(2)[1])])
        b.trace(path45(u.pin_xy(2), (30.5, y + 3.9), "h"))
        b.via(30.5, y + 3.9)
        b.trace([cb.pin_xy(2), u.pin_xy(14)])
        b.via(cb.pin_xy(1)[0], cb.pin_xy(1)[1] - 1.0)
        b.trace([cb.pin_xy(1), (cb.pin_xy(1)[0], cb.pin_xy(1)[1] - 1.0)])
    for i, y in enumerate(rows):
        b.text("%d" % (i + 1), 23.6, y + 2.4, 1.1, font="bold")
    b.highlight_parts["TermHighlight"] = term

    # --- clock rate jumpers from the clock highlight
    c_u0, c_v0, c_u1, c_v1 = clock_rect
    unit = (c_u1 + 1 - c_u0) / 8
    cy = to_mm(0, (c_v0 + c_v1 + 1) / 2)[1]
    clock = []
    for k in range(8):
        cx = to_mm(c_u0 + unit * (k + 0.5), 0)[0]
        jp = b.add(Header("JP%d" % (k + 21), cx, cy, 0, nx=3, ny=1, pitch=2.54,
                          shunt=((1, 0), (2, 0)), shunt_tex="T_Maroon", show_ref=False))
        clock.append(jp)
        b.text("8X", cx - 5.45, cy, 1.5, font="cond")
        b.text("1X", cx + 5.45, cy, 1.5, font="cond")
        b.text("%d" % (k + 1), cx, cy - 2.75, 1.15, font="bold")
    b.highlight_parts["ClockHighlight"] = clock
    x_first = clock[0].x
    b.text("CLOCK RATE  PER PORT", x_first - 6.5, cy - 6.4, 1.25, anchor="lm")

    osc = b.add(OscCan("X1", 64.6, 20.6, 0, marks=("14.7456", "MHZ", "T8 0419")))
    osc.ref_offset = (-7.9, 0)
    div = b.add(SOIC("U3", 64.6, 35.2, 0, pins=16, marks=("CLKDV8", "2226"), mark_size=0.95))
    b.trace(path45(osc.pin_xy(7), (div.pin_xy(16)[0], 29.2), "h") + [div.pin_xy(16)], 0.3)
    # divider outputs run under the row; each jumper has a series resistor
    for k, jp in enumerate(clock):
        p8, pm, p1 = jp.pin_xy(1), jp.pin_xy(2), jp.pin_xy(3)
        b.trace([p8, (p8[0], 25.0), (p8[0] - 1.3, 26.3)])
        b.via(p8[0] - 1.3, 26.3)
        b.trace([p1, (p1[0], 25.0), (p1[0] + 1.3, 26.3)])
        b.via(p1[0] + 1.3, 26.3)
        r = b.add(Chip("R%d" % (50 + k), pm[0], 29.6, 90, size="0603", kind="R"))
        b.trace([pm, r.pin_xy(2)])
        b.trace([r.pin_xy(1), (pm[0], 32.0)])
        b.via(pm[0], 32.0)
    for k in range(4):
        a = div.pin_xy(9 + k)
        b.trace([a, (a[0], 31.2)])
        b.via(a[0], 31.2)

    # --- main chips
    uart = b.add(QFP("U1", 92.5, 50.5, 0, nx=30, ny=20, pitch=0.65, body=(20, 14), height=2.7,
                     span=(23.2, 17.2), lead_w=0.3, marks=("UART8", "OCTAL SERIAL", "2231 A3"), mark_size=2.0))
    pci = b.add(QFP("U2", 124.0, 74.0, 0, nx=36, ny=36, pitch=0.5, body=(20, 20), height=1.45,
                    span=(22, 22), lead_w=0.22, marks=("PCI-IF", "BUS BRIDGE", "2228 C1"), mark_size=1.9))
    decouple(b, uart, 2, 40, sides="nsew", dist=1.6)
    decouple(b, pci, 2, 50, sides="nwe", dist=1.6)

    # drivers -> UART left side, nested L routes
    ul = [uart.pin_xy(2 * 30 + 20 + 1 + k) for k in range(20)]   # left side, top to bottom
    ul = sorted(ul, key=lambda p: p[1])
    starts = []
    for u in drivers:
        starts.append(u.pin_xy(8))
        starts.append(u.pin_xy(6))
    starts = sorted(starts, key=lambda p: p[1])
    targets = ul[2:18]
    above = [(a, t) for a, t in zip(starts, targets) if a[1] < t[1] - 1.3]
    below = [(a, t) for a, t in zip(starts, targets) if a[1] > t[1] + 1.3]
    level = [(a, t) for a, t in zip(starts, targets) if abs(a[1] - t[1]) <= 1.3]
    for k, (a, t) in enumerate(above):
        xv = 56.6 + 0.62 * (len(above) - 1 - k)
        b.route_l(a, xv, t)
    for k, (a, t) in enumerate(below):
        xv = 56.6 + 0.62 * k
        b.route_l(a, xv, t)
    for a, t in level:
        b.trace(path45(a, t, "h"))

    # UART <-> PCI bridge: bottom pins of the UART to the left pins of the bridge
    ub = [uart.pin_xy(1 + k) for k in range(6, 28)]
    pl = sorted([pci.pin_xy(36 * 3 + 1 + k) for k in range(36)], key=lambda p: p[1])
    for k, (a, t) in enumerate(zip(sorted(ub, key=lambda p: -p[0]), pl[4:26])):
        b.route_v(a, 62.0 + 0.55 * k, t)

    # PCI edge: contacts to the bridge's bottom pins or to vias
    top_c = main_bottom - 1.6
    pb = sorted([pci.pin_xy(1 + k) for k in range(36)], key=lambda p: p[0])
    near = [c for c in contacts if 104 <= c <= 144]
    near = near[: len(pb)]
    for c, t in zip(near, pb[(len(pb) - len(near)) // 2:]):
        b.trace(path45((c, top_c), t, "d"), 0.2)
    for i, c in enumerate(contacts):
        if c in near:
            continue
        yv = top_c - 2.2 - 1.3 * (i % 3)
        b.trace([(c, top_c), (c, yv)], 0.25 if i % 5 else 0.5)
        b.via(c, yv)

    eep = b.add(SOIC("U4", 150.5, 82.0, 90, pins=8, body=(4.9, 3.9), marks=("EE64", "228"), mark_size=0.8))
    for n in (5, 6, 7):
        b.trace(path45(eep.pin_xy(n), pci.pin_xy(36 + 4 + n), "h"))
    reg = b.add(SOT223("U5", 165.5, 70.0, 0, mark="REG33"))
    e1 = b.add(ElCap("C60", 178.0, 70.0, 90, d=6.3, h=5.4, mark="47"))
    e2 = b.add(ElCap("C61", 178.0, 84.0, 90, d=6.3, h=5.4, mark="47"))
    t1 = b.add(Tantalum("C62", 165.0, 60.5, 0, mark="106"))
    b.add(Tantalum("C63", 104.0, 90.0, 0, mark="106"))
    b.trace([reg.pin_xy(4), (reg.pin_xy(4)[0], 64.0), (174.0, 64.0), e1.pin_xy(1)], 0.9)
    b.trace([reg.pin_xy(1), (reg.pin_xy(1)[0], 76.5), (172.0, 76.5), path45((172.0, 76.5), e2.pin_xy(1))[1],
             e2.pin_xy(1)], 0.9)
    b.trace(path45(reg.pin_xy(3), (155.0, 88.5), "d"), 0.6)
    b.trace(path45(t1.pin_xy(1), reg.pin_xy(4), "h"), 0.6)

    buf1 = b.add(SOIC("U6", 152.0, 40.0, 0, pins=20, pitch=0.65, body=(6.5, 4.4), height=1.1, span=6.4,
                      lead_w=0.25, marks=("BUF8", "224"), mark_size=0.8))
    buf2 = b.add(SOIC("U7", 166.0, 40.0, 0, pins=20, pitch=0.65, body=(6.5, 4.4), height=1.1, span=6.4,
                      lead_w=0.25, marks=("GATE4", "224"), mark_size=0.8))
    for k in range(7):
        b.route_v(uart.pin_xy(30 + 20 + 2 + k), 33.5 - 0.55 * k, buf1.pin_xy(1 + k))
    for k in range(10):
        a = buf1.pin_xy(11 + k)
        b.trace(path45(a, (a[0] + 2.0, a[1] - 2.0), "h"))
        b.via(a[0] + 2.0, a[1] - 2.0)
    for k in range(10):
        a = buf2.pin_xy(1 + k)
        b.trace([a, (a[0], a[1] + 2.6 + 0.6 * (k % 2))])
        b.via(a[0], a[1] + 2.6 + 0.6 * (k % 2))
    for k in range(6):
        a = buf2.pin_xy(14 + k)
        b.route_v(a, 31.0 - 0.6 * k, (176.0 + 0.8 * k, 52.0))
        b.via(176.0 + 0.8 * k, 52.0)
    decouple(b, buf1, 1, 70, sides="ew", dist=1.3)
    decouple(b, buf2, 1, 72, sides="ew", dist=1.3)

    # pull-up resistors and spare passives in the open
    for k in range(6):
        r = b.add(Chip("R%d" % (30 + k), 108.0 + 2.2 * k, 36.5, 90, size="0603", kind="R"))
        b.trace(path45(r.pin_xy(1), uart.pin_xy(60 + 9 + k * 2), "d"))
        b.via(r.pin_xy(2)[0], r.pin_xy(2)[1] - 1.2)
        b.trace([r.pin_xy(2), (r.pin_xy(2)[0], r.pin_xy(2)[1] - 1.2)])
    for k in range(4):
        b.add(Chip("R%d" % (40 + k), 140.0, 50.0 + 2.0 * k, 0, size="0603", kind="R"))
        b.trace(path45((141.8, 50.0 + 2.0 * k), pci.pin_xy(36 * 2 + 10 + k), "h"))

    b.add(Sticker("LBL", 160.0, 53.0, 0, size=(15.0, 8.0), lines=("TRV-8D", "S/N 8D0417-2231"), seed=17))

    # --- supply filtering below the connector
    tb = b.add(Tantalum("C64", 10.0, 84.5, 90, mark="476"))
    for k in range(3):
        fb = b.add(Chip("L%d" % (k + 1), 17.5 + 4.2 * k, 80.5, 90, size="0805", code="grey"))
        c = b.add(Chip("C%d" % (k + 65), 17.5 + 4.2 * k, 86.0, 90, size="0603"))
        b.trace([fb.pin_xy(1), c.pin_xy(2)], 0.4)
        b.trace([fb.pin_xy(2), (fb.x, 76.8)], 0.4)
        b.via(fb.x, 76.8)
        b.via(c.x, 88.4)
        b.trace([c.pin_xy(1), (c.x, 88.4)], 0.4)
    b.trace([tb.pin_xy(1), (10.0, 78.0), (17.5, 78.0)], 0.6)
    sup = b.add(SOT23("Q1", 33.0, 84.0, 0, mark="R2"))
    for k in range(3):
        r = b.add(Chip("R%d" % (60 + k), 38.0, 80.5 + 2.2 * k, 0, size="0603", kind="R"))
        b.trace(path45(r.pin_xy(1), sup.pin_xy(1 + k % 3), "h"))
    # around the bridge and the UART
    for k in range(5):
        c = b.add(Chip("C%d" % (80 + k), 70.0 + 2.4 * k, 70.5, 90, size="0603"))
        b.via(c.x, 68.0)
        b.trace([c.pin_xy(2), (c.x, 68.0)])
    b.add(SOIC("U8", 80.0, 84.0, 0, pins=8, body=(4.9, 3.9), marks=("RST5", "225"), mark_size=0.8))
    for k in range(3):
        b.add(Chip("R%d" % (70 + k), 89.0, 80.0 + 2.0 * k, 0, size="0603", kind="R"))
    b.add(SOT23("Q2", 128.0, 41.5, 0, mark="K1"))
    for k in range(3):
        b.add(Chip("C%d" % (90 + k), 121.0 + 2.2 * k, 38.0, 90, size="0603"))
    b.add(Chip("R80", 133.0, 41.5, 90, size="0603", kind="R"))
    b.add(Chip("R81", 135.2, 41.5, 90, size="0603", kind="R"))

    # --- fiducials, identity
    for x, y in ((5.0, 96.0), (184.0, 4.0), (184.0, 96.0)):
        b.add(Fiducial("F", x, y))
    b.text("Travane", 158.0, 89.5, 3.4, font="logo")
    b.text("TRV-8D", 158.0, 95.2, 3.0, font="bold")
    b.text("RS-422/485  8 PORT", 120.0, 96.5, 1.2)
    b.text("REV B", 180.0, 96.2, 1.1)
    b.text("94V-0", 12.0, 96.0, 1.0)
    return b


# ---------------------------------------------------------- low profile

def slim_board():
    b = Board("slim", (109.3, 64.41), seed=8042)
    main_bottom, bottom = 58.8, 64.41
    bx = b.size[0]
    b.bracket = (-9.0, 70.2)
    b.render_ppm = 15.6
    b.tex_res = 20.0

    s, u0, v0 = 5.2, 30.0, 47.8
    clock_rect = (566, 218, 593, 237)
    term_rect = (94, 147, 123, 319)
    b.picture("slim-board.jpg", (600, 414), (s, u0, v0),
              {"ClockHighlight": clock_rect, "TermHighlight": term_rect})
    b.picture("slim-board-pick.jpg", (600, 429), b.fit_frame((600, 429), 9))

    def to_mm(u, v):
        return ((u - u0) / s, (v - v0) / s)

    tab_pts, contacts, tab_right = pci_edge(b, 23.0, main_bottom, bottom)
    b.outline = ([(0.6, 0.0)] + rounded_corner(bx - 1.2, 1.2, 1.2, -90, 0) +
                 rounded_corner(bx - 1.2, main_bottom - 1.2, 1.2, 0, 90) + tab_pts + [(0.6, main_bottom)])
    b.pour_polys.append(rect(0.6, 0, bx, main_bottom))
    b.extra_pov.append("Bracket(%.3f, %.3f, 10.0, -15.5, 3.2)" % (-b.bracket[0], -b.bracket[1]))

    t_u0, t_v0, t_u1, t_v1 = term_rect
    pitch_px = (t_v1 + 1 - t_v0) / 8
    rows = [to_mm(0, t_v0 + pitch_px * (i + 0.5))[1] for i in range(8)]
    xc = to_mm((t_u0 + t_u1 + 1) / 2, 0)[0]
    cols = (xc - 1.3, xc + 1.3)
    conn_y = (rows[0] + rows[-1]) / 2

    j1 = b.add(Dsub("J1", conn_y, flange=44.0, d_len=31.0, d_depth=5.2, zc=5.0, depth=7.0, body_len=33.0,
                    rows=(34, 34), pitch=0.8, screws=38.0, pin_r=0.16, taper=0.10, row_sp=1.27))
    j1.ref_offset = (3.5, 24.0)
    tails = sorted([(x, conn_y - y) for x, y in j1.tail_positions()], key=lambda p: p[1])

    term = []
    for i, y in enumerate(rows):
        for c, x in enumerate(cols):
            shunt = ((0, 0), (0, 1)) if (i + c) % 5 != 3 else None
            jp = b.add(Header("JP%d" % (2 * i + c + 1), x, y, 0, nx=1, ny=2, pitch=2.0, shunt=shunt,
                              outline=False, show_ref=False))
            term.append(jp)
        b.text("%d" % (i + 1), cols[1] + 2.45, y, 1.15, font="bold")
    b.text("OUTPUT", cols[0], rows[0] - 2.7, 1.35, rot=90, anchor="lm")
    b.text("INPUT", cols[1], rows[0] - 2.7, 1.35, rot=90, anchor="lm")
    b.highlight_parts["TermHighlight"] = term

    # line drivers, two columns of four
    drivers = []
    for k in range(8):
        col, row = k // 4, k % 4
        x = 26.0 + col * 8.4
        y = 11.0 + row * 11.2
        u = b.add(SOIC("U%d" % (k + 10), x, y, 90, pins=8, body=(4.9, 3.9), marks=("LD485", "2231"),
                       mark_size=0.75))
        drivers.append(u)
        b.add(Chip("C%d" % (k + 20), x, y + 4.6, 0, size="0402"))
        b.add(Chip("R%d" % (k + 20), x + 2.9, y + 4.6, 0, size="0402", kind="R"))
    # jumper pins -> drivers
    for i, y in enumerate(rows):
        u = drivers[(i // 2) % 4 + 4 * (i % 2)]
        for c in range(2):
            jp = term[2 * i + c]
            a = jp.xf(*jp.pin_ij(0, 0))
            t = u.pin_xy(1 + c + 2 * (i % 2))
            b.trace([a] + path45((a[0] + 1.3, a[1]), t, "d"), 0.15)
        near = sorted(tails, key=lambda p: abs(p[1] - y))[:2]
        for (tx, ty), c in zip(near, range(2)):
            jp = term[2 * i + c]
            b.trace(path45((tx, ty), jp.xf(*jp.pin_ij(0, 1)), "d"), 0.15)

    uart = b.add(QFP("U1", 52.5, 24.0, 0, nx=25, ny=25, pitch=0.5, body=(14, 14), height=1.4,
                     span=(16, 16), lead_w=0.22, marks=("UART8", "OCTAL SERIAL", "2231 A3"), mark_size=1.9))
    pci = b.add(QFP("U2", 79.5, 37.5, 0, nx=32, ny=20, pitch=0.5, body=(20, 14), height=1.4,
                    span=(22, 16), lead_w=0.22, marks=("PCI-IF", "BUS BRIDGE", "2228 C1"), mark_size=2.0))
    decouple(b, uart, 2, 40, size="0402", dist=1.2)
    decouple(b, pci, 2, 50, size="0402", dist=1.2, sides="nwe")

    # drivers -> UART left pins
    ul = sorted([uart.pin_xy(25 * 3 + 1 + k) for k in range(25)], key=lambda p: p[1])
    starts = []
    for u in drivers[4:]:
        starts.append(u.pin_xy(5))
        starts.append(u.pin_xy(6))
    starts = sorted(starts, key=lambda p: p[1])
    for a, t in zip(starts, ul[4:12]):
        b.trace(path45(a, t, "d"), 0.15)
    for u in drivers[:4]:
        a = u.pin_xy(8)
        b.trace([a, (a[0], a[1] - 1.6)], 0.15)
        b.via(a[0], a[1] - 1.6)

    # UART -> bridge
    ur = sorted([uart.pin_xy(25 + 1 + k) for k in range(25)], key=lambda p: p[1])
    pl = sorted([pci.pin_xy(32 * 2 + 20 + 1 + k) for k in range(20)], key=lambda p: p[1])
    for k, (a, t) in enumerate(zip(ur[8:], pl[:17])):
        b.route_l(a, 63.0 + 0.45 * (16 - k) if a[1] < t[1] else 63.0 + 0.45 * k, t, 0.15)

    # PCI edge
    top_c = main_bottom - 1.6
    pb = sorted([pci.pin_xy(1 + k) for k in range(32)], key=lambda p: p[0])
    near = [c for c in contacts if 70 <= c <= 90][:len(pb)]
    for c, t in zip(near, pb[2:]):
        b.trace(path45((c, top_c), t, "d"), 0.15)
    for i, c in enumerate(contacts):
        if c in near:
            continue
        yv = top_c - 1.8 - 1.1 * (i % 3)
        b.trace([(c, top_c), (c, yv)], 0.2 if i % 5 else 0.45)
        b.via(c, yv)

    # clock jumper near the right edge
    cu0, cv0, cu1, cv1 = clock_rect
    cx, cy = to_mm((cu0 + cu1 + 1) / 2, (cv0 + cv1 + 1) / 2)
    ck = b.add(Header("JP17", cx, cy, 0, nx=2, ny=1, pitch=2.54, shunt=((0, 0), (1, 0)), outline=False,
                      show_ref=False))
    b.highlight_parts["ClockHighlight"] = [ck]
    b.text("X8", cx, cy - 3.0, 1.3, font="bold")
    b.text("CLK", cx, cy + 3.0, 1.3, font="bold")
    osc = b.add(OscSMD("X1", 98.0, 45.5, 0, marks=("14.7456", "T8 219")))
    b.trace(path45(osc.pin_xy(3), ck.pin_xy(1), "d"), 0.2)
    b.trace([ck.pin_xy(2), (ck.pin_xy(2)[0], cy - 5.0)] + path45((ck.pin_xy(2)[0], cy - 5.0), (95.0, 24.0), "d")[1:],
            0.2)
    b.via(95.0, 24.0)
    div = b.add(SOIC("U3", 98.0, 30.0, 90, pins=8, body=(4.9, 3.9), marks=("CLKDV", "226"), mark_size=0.7))
    b.trace(path45(osc.pin_xy(4), div.pin_xy(1), "d"), 0.15)

    reg = b.add(SOT223("U5", 97.0, 9.0, 0, mark="REG33"))
    t1 = b.add(Tantalum("C60", 89.0, 18.0, 90, mark="106"))
    t2 = b.add(Tantalum("C61", 104.5, 17.0, 90, mark="106"))
    b.trace([reg.pin_xy(4), (reg.pin_xy(4)[0], 4.0)], 0.8)
    b.trace(path45(reg.pin_xy(1), t1.pin_xy(1), "d"), 0.6)
    b.trace(path45(reg.pin_xy(3), t2.pin_xy(1), "d"), 0.6)
    eep = b.add(SOIC("U4", 66.0, 10.0, 0, pins=8, body=(4.9, 3.9), marks=("EE64", "228"), mark_size=0.75))
    for n in (1, 2, 3):
        b.trace(path45(eep.pin_xy(n), pci.pin_xy(64 + 84 // 4 - n + 2), "d"), 0.15)

    # small parts in the open areas
    for k in range(4):
        r = b.add(Chip("R%d" % (30 + k), 47.0 + 1.6 * k, 11.0, 90, size="0402", kind="R"))
        b.trace([r.pin_xy(1), (r.x, 14.2)], 0.15)
        b.via(r.x, 7.6)
        b.trace([r.pin_xy(2), (r.x, 7.6)], 0.15)
    q = b.add(SOT23("Q1", 92.5, 27.5, 90, mark="K1"))
    for k in range(3):
        c = b.add(Chip("C%d" % (70 + k), 88.0, 24.5 + 2.0 * k, 0, size="0402"))
        b.trace([c.pin_xy(2), (c.pin_xy(2)[0] + 1.2, c.y)], 0.15)
    b.trace(path45(q.pin_xy(3), div.pin_xy(5), "d"), 0.15)
    for k in range(3):
        b.add(Chip("R%d" % (75 + k), 101.5, 38.0 + 1.6 * k, 0, size="0402", kind="R"))

    for x, y in ((4.0, 55.0), (106.0, 3.0)):
        b.add(Fiducial("F", x, y))
    b.text("Travane", 78.0, 5.0, 2.3, font="logo")
    b.text("TRV-8D-S", 78.0, 51.0, 2.2, font="bold")
    b.text("REV B", 58.0, 3.4, 1.0)
    return b


def build_boards():
    return [full_board(), slim_board()]
