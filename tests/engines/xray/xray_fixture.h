// Working directories for the X-ray programs: a copy of a fixture under
// tests/data, or one made from a layer stack and an angle grid, and the runs
// of TobrikGr, TobrikSx and Tobrik in them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/input_lines.h"
#include "support/test_support.h"

namespace xraytest {

namespace fs = orvtest::fs;
using orvtest::has;

inline const char* const PROGRAMS[] = {"TobrikGr", "TobrikSx", "Tobrik"};

// The raw curve file each program writes.
inline std::string relayOf(const std::string& program) {
  return program == "TobrikGr" ? "RELAY_N.res" : "RELAY.res";
}

// One layer of a layer-only model: thickness (A), susceptibility (1e-6),
// interface width (A) at its top with its sublayer count.
struct Layer {
  double H1A, ELDRE, ELDIM;
  double WIDTH = 0;
  int KSTEP = 0;
};

// A model file of kind 2 (layer lines only), the layout the front-end writes.
inline std::string layerModel(const std::vector<Layer>& layers, int N1N = 1, int N2N = 1, int NRN = 1) {
  char b[200];
  std::string t = " 2                    LAYSPC.INF\n test stack, layer lines only\n";
  std::snprintf(b, sizeof b, "%3d      NNN\n%3d%3d   N1N,N2N\n%3d      NRN\n", static_cast<int>(layers.size()), N1N,
                N2N, NRN);
  t += b;
  t += "  3      INORM\n  1      ISQ\n 1.00000   HKMAX\n  1      NM\n  1      IBHF\n";
  t += "       H1A           EL.DENS.        ZD1       ZD2     WIDTH    KIND1 KIND2 KSTEP\n";
  for (size_t i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    std::snprintf(b, sizeof b, "%5d %10.4f %10.4f %9.4f %9.3f %9.3f %9.3f %5d %5d %5d\n", static_cast<int>(i + 1),
                  l.H1A, l.ELDRE, l.ELDIM, 0.0, 0.0, l.WIDTH, 1, 1, l.KSTEP);
    t += b;
  }
  return t;
}

// The calculation grid and the comparison settings of Refl.INP.
struct Grid {
  double UT0 = 1, Ustep = 0.5;
  int Nstep = 19;
  double DIV = 0, ANGBEAM = 0;
  int NSPCE = 0;
  double JFITP = 1, ACOMP1 = 0, ACOMP2 = 100, EPFINP = 0.001, DcorrIniP = 0.01;
};

inline std::string reflText(const Grid& g) {
  char b[1200];
  std::snprintf(b, sizeof b,
                "X-ray reflectivity options of a test\n%d         NSPCE\ncurve.dat                        X-ray file\n"
                "0         (nuclear flag)\nnucl.dat                         (nuclear file)\ngrid\n"
                "%.6g      UT0\n%.6g      Ustep\n%d      Nstep\n%.6g      DIV\n%.6g      ANGBEAM\n%.6g      JFITP\n"
                "%.6g      ACOMP1\n%.6g      ACOMP2\n%.6g      EPFINP\n%.6g      DcorrIniP\n",
                g.NSPCE, g.UT0, g.Ustep, g.Nstep, g.DIV, g.ANGBEAM, g.JFITP, g.ACOMP1, g.ACOMP2, g.EPFINP,
                g.DcorrIniP);
  return b;
}

// A working directory: a copy of tests/data/<fixture>, or of examples/xray.
struct XrayDir {
  orvtest::TempDir dir;
  explicit XrayDir(const std::string& fixture = "xray") {
    const fs::path from = fixture == "example" ? orvtest::sourceDir() / "examples" / "xray" : orvtest::dataDir() / fixture;
    orvtest::copyTree(from, dir.path());
  }
  // A directory of tests/data/xray's constants and options with this stack,
  // grid and a parameter list with no set.
  XrayDir(const std::vector<Layer>& layers, const Grid& g, int N1N = 1, int N2N = 1, int NRN = 1) : XrayDir() {
    orvtest::writeFile(dir / "model.inf", layerModel(layers, N1N, N2N, NRN));
    orvtest::writeFile(dir / "FILEM.INP", "model.inf\n");
    orvtest::writeFile(dir / "Refl.INP", reflText(g));
    next("1");
  }
  fs::path operator/(const std::string& name) const { return dir / name; }
  const fs::path& path() const { return dir.path(); }

  // NEXT.INP: line 1 and the sets, with the end set appended.
  void next(const std::string& line1, const std::vector<std::string>& sets = {}) const {
    std::string t = line1 + "   line 1\n";
    for (const auto& s : sets) t += s + "\n";
    orvtest::writeFile(dir / "NEXT.INP", t + "0 0 0 0 0 0   end\n");
  }
  orvtest::RunResult run(const std::string& program) const { return orvtest::runEngine(program, dir.path()); }
  std::string protocol(const std::string& program) const { return orvtest::readFile(dir / (program + ".RES")); }
  // Column `col` (0-based) of a result file.
  std::vector<double> column(const std::string& file, size_t col) const {
    std::vector<double> v;
    for (const auto& row : orvtest::numbers(dir / file))
      if (row.size() > col) v.push_back(row[col]);
    return v;
  }
};

// Counts the lines of `text` that start with `prefix`.
inline int linesStartingWith(const std::string& text, const std::string& prefix) {
  int n = 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (text.compare(at, prefix.size(), prefix) == 0) ++n;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

}  // namespace xraytest
