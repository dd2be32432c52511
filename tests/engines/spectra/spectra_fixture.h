// A working directory for the spectra programs made from tests/data/spectra:
// a 100 A 57Fe film (one multiplet, 33 T, field along the polar axis of the
// orientation set) on a Si substrate, two glancing angles (3 and 4 mrad), a
// 256-point velocity grid of +-10 mm/s and no measured spectra. Tests change
// single lines of its files and run a program in it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/input_lines.h"
#include "support/test_support.h"

namespace spectratest {

namespace fs = std::filesystem;
using namespace orvtest::lines;

// Line numbers of film.inf, a model file of two layers.
inline constexpr ModelLines FILM{2};
inline constexpr int LAYER1 = FILM.layer(1), LAYER2 = FILM.layer(2), DENS1 = FILM.density(1),
                     DENS2 = FILM.density(2), WEIGHTS = FILM.weights(), BHF = FILM.hyperfine(0),
                     DBHF = FILM.hyperfine(1), ISHIFT = FILM.hyperfine(2), EFGLINE = FILM.hyperfine(3),
                     GRDLINE = FILM.hyperfine(4), BELINE = FILM.orientation(0), GALINE = FILM.orientation(1),
                     RANDLINE = FILM.orientation(2);

// The result files of a run of two angles (OLD_ANG.RES and the protocol
// apart).
inline const std::vector<std::string> TWO_ANGLE_RESULTS = {
    "RESULT.res", "BUFFEN1.RES", "BUFFEN2.RES", "BUFFsp1.RES", "BUFFsp2.RES", "E_spcN.res",
    "EnerTest.res", "ANGLE.RES", "LAYSPC.RES", "EL_mod.RES", "MODELN.RES"};

struct SpectraDir {
  orvtest::TempDir dir;
  SpectraDir() { orvtest::copyTree(orvtest::dataDir() / "spectra", dir.path()); }
  fs::path operator/(const std::string& name) const { return dir / name; }

  void set(const std::string& file, int line, const std::string& text) { orvtest::setLine(dir / file, line, text); }
  // Calcul.INP: EMAXR and the number of grid points.
  void grid(double emax, int imm) {
    set("Calcul.INP", CALCUL_EMAXR, std::to_string(emax) + "   EMAXR");
    set("Calcul.INP", CALCUL_IMMR, std::to_string(imm) + "   IMMR");
  }
  // A multiplet row of film.inf with value v in column 1.
  void row(int line, int rowNumber, double v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%3d  %9.4f   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000",
                  rowNumber, v);
    set("film.inf", line, buf);
  }
  // The resonant film: thickness (A) and density.
  void film(double h1a, double v) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "    1 %9.4f   -14.850   0.687      0.000     0.000     0.000     1     1     0", h1a);
    set("film.inf", LAYER1, buf);
    std::snprintf(buf, sizeof buf,
                  "    1  %9.5f  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000    0.0    0.0    0.000 "
                  "0.000    0.0",
                  v);
    set("film.inf", DENS1, buf);
  }
  // Measured spectra named in FIL_exp.INP.
  void measured(const std::vector<std::string>& names) {
    std::string t = std::to_string(names.size()) + "\n";
    for (const auto& n : names) t += n + "\n";
    orvtest::writeFile(dir / "FIL_exp.INP", t);
  }
  orvtest::RunResult run(const std::string& program) const { return orvtest::runEngine(program, dir.path()); }

  // The numbers of a result file, column by column (header lines skipped).
  orvtest::Table columns(const std::string& file, int skip = 0) const { return orvtest::columns(dir / file, skip); }
};

}  // namespace spectratest
