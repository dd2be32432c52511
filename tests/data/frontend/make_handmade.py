#!/usr/bin/env python3
"""Writes the hand-made result files of the front-end's tests, in the layouts
the CEMS and X-ray engines write, until those engines' own outputs replace
them. Deterministic: run it again and the files come out byte for byte.

cems/  CEMfit.res (F11.3,10F11.6) with a measured spectrum of 128 channels
       and two multiplets, EpsCEM.res (F10.4).
       Channel i lies at (i - chan0) * Hmms / Hchan mm/s with chan0 = 64.5,
       Hmms = 10, Hchan = 64. Multiplet 1: the alpha-Fe sextet (lines at
       +-5.312, +-3.076, +-0.840 mm/s, 3:4:1:1:4:3 for an in-plane field),
       multiplet 2: a doublet at 0.30 +- 0.30 mm/s; Lorentzians of half
       width 0.15 mm/s. Theory = the sum divided by its maximum; fitted curve
       AMAX * theory + AFON with AMAX = 0.94, AFON = 0.03; partials
       AMAX * partial + AFON; the measured column is the fitted curve with a
       fixed ripple, normalised to 0..1 as the engine normalises counts.
xray/  PROMP2.res (F11.3,2F20.10) of 57 measured points and RESULTI.res
       (3F15.8: merit, 0.0, merit). Reflectivity of 200 A Fe on Si at
       1.5406 A (delta, beta: Fe 2.24e-5, 2.9e-6; Si 7.6e-6, 1.75e-7) by the
       Parratt recursion, smooth interfaces, angles 2.0 .. 30.0 mrad in steps
       of 0.5 shifted by 0.012 mrad; the theory column is YEXPMAX * (AMAX * R
       / max R + AFON), the measured one the theory with a fixed ripple.
"""
import cmath
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def f(width, decimals, v):
    s = "%*.*f" % (width, decimals, v)
    return s if len(s) <= width else "*" * width


def cems():
    chan0, hmms, hchan, n = 64.5, 10.0, 64.0, 128
    hw = 0.15
    lines1 = [(-5.312, 3), (-3.076, 4), (-0.840, 1), (0.840, 1), (3.076, 4), (5.312, 3)]
    lines2 = [(0.0, 1), (0.6, 1)]

    def lor(v, lines):
        return sum(a * hw * hw / ((v - c) ** 2 + hw * hw) for c, a in lines)

    vel = [(i - chan0) * hmms / hchan for i in range(1, n + 1)]
    p1 = [lor(v, lines1) for v in vel]
    p2 = [0.8 * lor(v, lines2) for v in vel]
    tot = [a + b for a, b in zip(p1, p2)]
    top = max(tot)
    amax, afon = 0.94, 0.03
    fit = [amax * t / top + afon for t in tot]
    raw = [y + 0.015 * math.sin(1.7 * i) for i, y in enumerate(fit)]
    lo, hi = min(raw), max(raw)
    meas = [(y - lo) / (hi - lo) for y in raw]
    with open(os.path.join(HERE, "cems", "CEMfit.res"), "w") as out:
        for i in range(n):
            row = [meas[i], fit[i], amax * p1[i] / top + afon, amax * p2[i] / top + afon]
            out.write(f(11, 3, vel[i]) + "".join(f(11, 6, v) for v in row) + "\n")
    eps = sum((m - y) ** 2 for m, y in zip(meas, fit)) / n
    with open(os.path.join(HERE, "cems", "EpsCEM.res"), "w") as out:
        out.write(f(10, 4, eps * 100) + "\n")


def xray():
    lam = 1.5406
    k0 = 2 * math.pi / lam
    layers = [(1 - 2.24e-5 + 2.9e-6j, 200.0)]  # (refractive index, thickness in A)
    sub = 1 - 7.6e-6 + 1.75e-7j
    shift, yexpmax, amax, afon = 0.012, 98000.0, 0.97, 2.0e-5

    def refl(theta):
        c = math.cos(theta)
        kz = [k0 * math.sin(theta)] + [k0 * cmath.sqrt(nn * nn - c * c) for nn, _ in layers] + [k0 * cmath.sqrt(sub * sub - c * c)]
        r = 0
        for j in range(len(kz) - 2, -1, -1):
            rj = (kz[j] - kz[j + 1]) / (kz[j] + kz[j + 1])
            if j + 1 <= len(layers):
                ph = cmath.exp(2j * kz[j + 1] * layers[j][1])
                r = (rj + r * ph) / (1 + rj * r * ph)
            else:
                r = rj
        return abs(r) ** 2

    angles = [2.0 + 0.5 * k for k in range(57)]
    r = [refl(a / 1000) for a in angles]
    top = max(r)
    theo = [yexpmax * (amax * x / top + afon) for x in r]
    meas = [t * (1 + 0.04 * math.sin(2.3 * k)) for k, t in enumerate(theo)]
    with open(os.path.join(HERE, "xray", "PROMP2.res"), "w") as out:
        for a, m, t in zip(angles, meas, theo):
            out.write(f(11, 3, a + shift) + f(20, 10, m) + f(20, 10, t) + "\n")
    eps = sum(math.log(m / t) ** 2 for m, t in zip(meas, theo)) / len(meas)
    with open(os.path.join(HERE, "xray", "RESULTI.res"), "w") as out:
        out.write(f(15, 8, eps) + f(15, 8, 0.0) + f(15, 8, eps) + "\n")


if __name__ == "__main__":
    for d in ("cems", "xray"):
        os.makedirs(os.path.join(HERE, d), exist_ok=True)
    cems()
    xray()
