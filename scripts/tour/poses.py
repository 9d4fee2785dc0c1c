"""The guide's 30 poses: one letter "i" with an eye for its dot, drawn in a 100 by 100 box.

Every pose has the same 32 path points in the same order, so that any two poses blend point by
point: the body (19 points: a closed outline drawn from the baseline as a "c"/"l" sequence), the
upper and the lower eye lid (one curve each, 4 points each) and a closed diamond pupil (5 points).
Poses differ only in their numbers, which come from the few measures below.
"""

BASELINE = 95.0

# Measures of the resting alert figure; a pose overrides some of them.
DEFAULTS = dict(
    cx=50.0,     # the body's middle at the baseline
    w=16.0,      # body width
    r=5.0,       # body corner radius
    top=50.0,    # the body's top edge
    peak=2.0,    # how far the middle of the top edge rises
    lean=0.0,    # how far the top of the body is moved to the right
    lift=0.0,    # the whole figure raised by this much
    ex=50.0,     # eye centre
    ey=30.0,
    rx=16.0,     # half the eye's width
    up=1.0,      # how far the upper lid is open (1 wide open, 0 closed)
    lo=1.0,      # the lower lid likewise
    px=0.0,      # pupil offset from the eye centre
    py=0.0,
    ps=5.0,      # pupil half size
)

POSES = {
    "i_normal": dict(top=54, ey=34, rx=13, up=0.45, lo=0.55, ps=3.5, py=1),
    "i_normal_high": dict(top=54, ey=34, rx=13, up=0.5, lo=0.55, ps=3.5, py=-1, lift=9),
    "i_normal_juggle": dict(top=56, ey=36, rx=14, up=0.4, lo=0.6, ps=3.5, lean=4, ex=53, px=2, w=18),
    "i_eye": dict(),
    "i_eye_semiclosed": dict(up=0.12, lo=0.55, ps=3),
    "i_eye_semiclosed_se": dict(up=0.18, lo=0.55, ps=3, px=4, py=2),
    "i_eye_se": dict(px=6, py=4),
    "i_eye_sw": dict(px=-6, py=4),
    "i_eye_nw": dict(px=-6, py=-4),
    "i_eye_e": dict(px=8, lean=3, ex=52),
    "i_eye_move_r": dict(lean=9, ex=57, px=6, rx=15),
    "i_eye_move_L": dict(lean=-9, ex=43, px=-6, rx=15),
    "i_eye_stop_r": dict(lean=-5, ex=47, px=5, up=0.8),
    "i_eye_cl": dict(lean=-7, ex=44, px=-3, w=15),
    "i_eye_cr": dict(lean=7, ex=56, px=3, w=15),
    "i_eye_wl": dict(lean=-4, ex=47, px=-2, rx=17),
    "i_eye_wr": dict(lean=4, ex=53, px=2, rx=17),
    "i_eye_jump": dict(lift=18, top=46, ey=26, up=1.1, ps=5.5),
    "i_eye_jumpF": dict(lift=12, top=52, ey=31, rx=17, up=0.9),
    "i_eye_F": dict(top=60, ey=40, rx=19, w=20, up=0.7, lo=0.8, ps=5.5),
    "i_eye_exploded": dict(top=46, ey=24, rx=22, up=1.4, lo=1.4, ps=8, w=18),
    "i_eye_hiding": dict(lift=-14, up=0.7, px=-3, py=3),
    "i_eye_hiding2": dict(lift=-30, up=0.5, px=-3, py=3),
    "i_eye_hiding3": dict(lift=-44, up=0.3, px=-3, py=3, ps=3),
    "i_eye_sad": dict(top=53, ey=33, lift=-2, lean=-2, up=0.55, lo=0.85, py=3),
    "i_bf1": dict(top=58, ey=38, rx=15, up=0.6, w=19, peak=0.5),
    "i_bf2": dict(lift=10, top=48, ey=28, up=0.9, peak=3),
    "i_bf3": dict(lift=14, lean=6, ex=55, ey=27, px=3, up=1.1),
    "i_bf4": dict(lift=4, lean=-6, ex=45, ey=29, px=-3),
    "i_bf5": dict(top=52, ey=31, up=0.8, lo=0.9, ps=4),
}

COMMENTS = {
    "i_normal": "--i resting--",
    "i_eye": "--i alert--",
    "i_eye_move_r": "--move right ---",
    "i_eye_move_L": "--move left ---",
}


def number(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def path_text(name):
    m = dict(DEFAULTS)
    m.update(POSES[name])
    lift = m["lift"]
    base = BASELINE - lift
    top = m["top"] - lift
    w, r, lean, peak = m["w"], m["r"], m["lean"], m["peak"]
    left = m["cx"] - w / 2
    side = base - top - 2 * r
    n = number
    body = [
        "M%s,%s" % (n(left + r), n(base)),
        "l%s,0" % n(w - 2 * r),
        "c0,0 %s,0 %s,%s" % (n(r), n(r), n(-r)),
        "l%s,%s" % (n(lean), n(-side)),
        "c0,%s %s,%s %s,%s" % (n(-0.55 * r), n(-0.45 * r), n(-r), n(-r), n(-r)),
        "l%s,%s" % (n(-(w / 2 - r)), n(-peak)),
        "l%s,%s" % (n(-(w / 2 - r)), n(peak)),
        "c%s,0 %s,%s %s,%s" % (n(-0.55 * r), n(-r), n(0.45 * r), n(-r), n(r)),
        "l%s,%s" % (n(-lean), n(side)),
        "c0,%s %s,%s %s,%s" % (n(0.55 * r), n(0.2 * r), n(0.8 * r), n(0.5 * r), n(r)),
        "z",
    ]
    ex, ey, rx = m["ex"], m["ey"] - lift, m["rx"]
    hu = rx * 0.75 * m["up"]
    hl = rx * 0.6 * m["lo"]
    lids = [
        "M%s,%s" % (n(ex - rx), n(ey)),
        "c%s,%s %s,%s %s,0" % (n(rx * 0.3), n(-2 * hu), n(rx * 1.7), n(-2 * hu), n(2 * rx)),
        "M%s,%s" % (n(ex - rx), n(ey)),
        "c%s,%s %s,%s %s,0" % (n(rx * 0.3), n(2 * hl), n(rx * 1.7), n(2 * hl), n(2 * rx)),
    ]
    px, py, ps = ex + m["px"], ey + m["py"], m["ps"]
    pupil = [
        "M%s,%s" % (n(px), n(py - ps)),
        "l%s,%s l%s,%s l%s,%s" % (n(ps), n(ps), n(-ps), n(ps), n(-ps), n(-ps)),
        "z",
    ]
    lines = [COMMENTS.get(name, "--i--")] + body + ["//eye"] + lids + ["//pupill"] + pupil
    return "\r\n".join(lines) + "\r\n"


def poses():
    return [{"Name": name, "Path": path_text(name)} for name in sorted(POSES, key=str.upper)]
