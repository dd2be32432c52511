#!/usr/bin/python3
"""The raw X-ray reflectivity curve of a layer stack against BornAgain.

    xray_bornagain.py FIXTURE_DIR CURVE_FILE

FIXTURE_DIR holds the input files of an X-ray run (Tconst.INI, EXEC.INP, the
reflectivity option file that EXEC.INP line 5 names, FILEM.INP and the model
file that it names); CURVE_FILE is the raw curve the run wrote (RELAY_N.res or
RELAY.res: one line (F10.4,F20.12) per calculation angle, before divergence
averaging, footprint correction and normalisation).

The stack is rebuilt from the model's layer table (thicknesses, electronic
susceptibility chi in units of 1e-6, the repeated block) and computed by
BornAgain's SpecularSimulation with no footprint, resolution or background:
a vacuum on top, the substrate (the last layer) at the bottom, and for each
layer HomogeneousMaterial(delta, beta) with n = sqrt(1 + chi) exactly (chi,
like the thickness, rounded to single precision as the engines hold it),
delta = 1 - Re n, beta = Im n (the linear delta = -Re chi/2 is off by up to
6.5e-5 in R). The angles are those of the calculation grid, UTM(k) =
UT0 + (k-1)*step in single precision as the engines compute it (the file's
F10.4 column only confirms them). Every point must agree within
|dR| <= 2e-6 R + 1e-12. Only sharp interfaces are compared: a model with an
interface width is refused.

Exit status: 0 agreement, 1 disagreement, 2 a fixture or curve that cannot be
compared, 77 BornAgain missing (the test is skipped).
"""

import cmath
import os
import struct
import sys

SKIP = 77
REL_TOL = 2e-6
ABS_TOL = 1e-12
NAMELEN = 32


class FixtureError(Exception):
    pass


def single(x):
    """x rounded to single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def numbers(line):
    """The leading numbers of a line (blank, comma or tab separated)."""
    out = []
    for tok in line.replace(",", " ").replace("\t", " ").split():
        try:
            out.append(float(tok.replace("D", "E").replace("d", "e")))
        except ValueError:
            break
    return out


class Reader:
    """Line-by-line reading as the engines read: a statement that needs
    values takes them from the start of its line and goes on to the next
    lines while values are missing; a statement without values skips one
    line."""

    def __init__(self, path):
        self.path = path
        try:
            with open(path, encoding="latin-1") as f:
                self.lines = f.read().splitlines()
        except OSError as e:
            raise FixtureError("cannot read %s: %s" % (path, e.strerror))
        self.at = 0

    def line(self, what):
        if self.at >= len(self.lines):
            raise FixtureError("%s ends before %s" % (self.path, what))
        self.at += 1
        return self.lines[self.at - 1]

    def skip(self, n=1):
        for _ in range(n):
            self.line("a further line")

    def values(self, n, what):
        got = []
        while len(got) < n:
            got += numbers(self.line(what))[: n - len(got)]
        return got

    def free_name(self, what):
        """A name that ends at a blank, comma, tab or slash (quotes allowed)."""
        while True:
            text = self.line(what).lstrip(" ,\t")
            if not text:
                continue
            if text[0] in "'\"":
                end = text.find(text[0], 1)
                name = text[1:end if end > 0 else len(text)]
            else:
                name = ""
                for ch in text:
                    if ch in " ,\t/":
                        break
                    name += ch
            return name[:NAMELEN]


def read_fixture(fixture):
    path = lambda name: os.path.join(fixture, name)
    t = Reader(path("Tconst.INI"))
    t.skip()
    (eres,) = t.values(1, "ERES")
    at = eres / 2.99792458
    wavelength = 4.13566727 / at  # Angstrom

    e = Reader(path("EXEC.INP"))
    e.skip(4)
    refl_name = e.free_name("the reflectivity option file name")

    r = Reader(path(refl_name))
    r.skip(6)
    (ut0,) = r.values(1, "UT0")
    (ustep,) = r.values(1, "Ustep")
    (nstep,) = r.values(1, "Nstep")
    nstep = int(nstep)

    fm = Reader(path("FILEM.INP"))
    model_name = fm.line("the model file name")[:NAMELEN].rstrip()
    m = Reader(path(model_name))
    m.skip(2)
    (nnn,) = m.values(1, "NNN")
    n1n, n2n = m.values(2, "N1N, N2N")
    (nrn,) = m.values(1, "NRN")
    nnn, n1n, n2n, nrn = int(nnn), int(n1n), int(n2n), int(nrn)
    m.skip(6)  # INORM, ISQ, HKMAX, NM, IBHF, the layer header
    layers = []
    for k in range(1, nnn + 1):
        v = m.values(10, "layer line %d" % k)
        # the parameter table holds single-precision values
        h1a, eldre, eldim, width = (single(x) for x in (v[1], v[2], v[3], v[6]))
        if width != 0:
            raise FixtureError("%s: layer %d has the interface width %g; only sharp interfaces are compared"
                               % (m.path, k, width))
        # the sign rules of the X-ray evaluation
        h1a = max(h1a, 0.0)
        eldre = -abs(eldre)
        eldim = abs(eldim)
        layers.append((h1a, complex(eldre, eldim) * 1e-6))

    # The block is repeated only inside the stack above the substrate, and
    # not when it is a single layer.
    if nrn < 2 or n1n < 1 or n1n >= n2n or n2n >= nnn:
        nrn = 1
    return wavelength, ut0, ustep, nstep, layers, n1n, n2n, nrn


def stack_order(layers, n1n, n2n, nrn):
    """Layer indices (0-based) from the surface down, the block repeated, the
    substrate last."""
    nnn = len(layers)
    if nrn < 2:
        return list(range(nnn))
    above = list(range(n1n - 1))
    block = list(range(n1n - 1, n2n))
    below = list(range(n2n, nnn))
    return above + block * nrn + below


def read_curve(path, nstep):
    rows = []
    try:
        with open(path) as f:
            for i, line in enumerate(f, 1):
                v = numbers(line)
                if len(v) < 2:
                    raise FixtureError("%s line %d: two numbers expected" % (path, i))
                rows.append((v[0], v[1]))
    except OSError as e:
        raise FixtureError("cannot read %s: %s" % (path, e.strerror))
    if len(rows) != nstep:
        raise FixtureError("%s has %d lines for %d calculation angles" % (path, len(rows), nstep))
    return rows


def main(argv):
    if len(argv) != 3:
        print("usage: xray_bornagain.py FIXTURE_DIR CURVE_FILE", file=sys.stderr)
        return 2
    try:
        import bornagain as ba
        import numpy as np
    except ImportError:
        print("SKIPPED: python3-bornagain is not installed (sh scripts/peer_deps.sh installs it)")
        return SKIP

    fixture, curve_path = argv[1], argv[2]
    try:
        wavelength, ut0, ustep, nstep, layers, n1n, n2n, nrn = read_fixture(fixture)
        rows = read_curve(curve_path, nstep)
    except FixtureError as e:
        print("ERROR: %s" % e)
        return 2

    # The calculation grid in single precision, as the engines build it.
    k = np.arange(nstep, dtype=np.float32)
    utm = np.float32(ut0) + k * np.float32(ustep)
    for i, (angle, _) in enumerate(rows):
        if abs(angle - float(utm[i])) > 5.1e-5:
            print("ERROR: %s line %d: angle %.4f where the grid has %.6f" % (curve_path, i + 1, angle, utm[i]))
            return 2
    theta = utm.astype(np.float64) / 1000.0

    def material(name, chi):
        n = cmath.sqrt(1.0 + chi)
        return ba.HomogeneousMaterial(name, 1.0 - n.real, n.imag)

    sample = ba.MultiLayer()
    sample.addLayer(ba.Layer(ba.HomogeneousMaterial("vacuum", 0.0, 0.0)))
    order = stack_order(layers, n1n, n2n, nrn)
    for pos, j in enumerate(order):
        h1a, chi = layers[j]
        if pos == len(order) - 1:
            sample.addLayer(ba.Layer(material("substrate", chi)))
        elif h1a > 0:
            sample.addLayer(ba.Layer(material("layer%d" % (j + 1), chi), h1a / 10.0))

    scan = ba.AngularSpecScan(wavelength / 10.0, [float(t) for t in theta])
    sim = ba.SpecularSimulation()
    sim.setScan(scan)
    sim.setSample(sample)
    sim.runSimulation()
    peer = np.asarray(sim.result().array(), dtype=np.float64)
    if peer.shape != (nstep,):
        print("ERROR: BornAgain returned %s points for %d angles" % (peer.shape, nstep))
        return 2

    ours = np.array([r for _, r in rows], dtype=np.float64)
    diff = np.abs(ours - peer)
    allowed = REL_TOL * peer + ABS_TOL
    worst = int(np.argmax(diff / allowed))
    rel = diff / np.maximum(peer, 1e-300)
    summary = ("%d angles %.4f-%.4f mrad, %d layers, lambda %.7f A: max |dR|/R %.2e at %.4f mrad, "
               "max |dR| %.2e" % (nstep, utm[0], utm[-1], len(order), wavelength, rel.max(),
                                  utm[int(np.argmax(rel))], diff.max()))
    if np.all(diff <= allowed):
        print("PASSED: " + summary)
        return 0
    bad = np.nonzero(diff > allowed)[0]
    print("FAILED: %d of %d points beyond |dR| <= %g R + %g; %s" % (len(bad), nstep, REL_TOL, ABS_TOL, summary))
    for i in bad[:10]:
        print("  %10.4f  ours %.12e  BornAgain %.12e" % (utm[i], ours[i], peer[i]))
    print("  worst at %.4f mrad" % utm[worst])
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
