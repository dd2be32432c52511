// A working directory for the CEMS programs made from tests/data/cems: the
// film of examples/cems with its true values (30 A Al; 200 A 57Fe, 33 T,
// BE 60 degrees, dBhf 0.5; a 20 A interface layer holding a doublet; Si),
// IBHF 2, the 512 channels of examples/cems/cems_fe.dat, a 512-point grid of
// +-10 mm/s and a parameter list without parameters. Tests change single
// lines of its files and run a program in it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/input_lines.h"
#include "support/test_support.h"

namespace cemstest {

namespace fs = std::filesystem;
using namespace orvtest::lines;

inline constexpr ModelLines FILM = FOUR_LAYERS;

// The result files every run writes (CEMorig.res only with a measured
// spectrum).
inline const std::vector<std::string> RESULTS = {"CEMfit.res", "EpsCEM.res", "EL_mod.RES", "MODELN.RES",
                                                 "LAYSPC.RES"};

inline const char* const PROGRAMS[] = {"VarnelSx", "Varnel"};

struct CemsDir {
  orvtest::TempDir dir;
  CemsDir() { orvtest::copyTree(orvtest::dataDir() / "cems", dir.path()); }
  fs::path operator/(const std::string& name) const { return dir / name; }

  void set(const std::string& file, int line, const std::string& text) { orvtest::setLine(dir / file, line, text); }
  // CEMS.INP without a measured spectrum.
  void theoryOnly() { set("CEMS.INP", CEMS_NSPCE, "0   NSPCE"); }
  // A multiplet row of film.inf (r: offset from NNN, ROW_BHF = 2 ...) with
  // the values of multiplets 1 and 2.
  void row(int line, int rowNumber, double v1, double v2 = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%3d  %9.4f %9.4f   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000",
                  rowNumber, v1, v2);
    set("film.inf", line, buf);
  }
  // A layer line of film.inf.
  void layer(int N, double h1a, double width, int kstep, const char* el = "-14.850   0.687") {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%5d %9.4f   %s      0.000     0.000 %9.3f     1     1 %5d", N, h1a, el, width,
                  kstep);
    set("film.inf", FILM.layer(N), buf);
  }
  // The parameter list: line 1 and the sets, then the end set.
  void next(const std::string& header, const std::vector<std::string>& sets) {
    std::string t = header + "\n";
    for (const auto& s : sets) t += s + "\n";
    t += "0 0 0. 0 0 0.\n";
    orvtest::writeFile(dir / "NEXT.INP", t);
  }
  orvtest::RunResult run(const std::string& program) const { return orvtest::runEngine(program, dir.path()); }

  // The numbers of a result file, column by column.
  orvtest::Table columns(const std::string& file, int skip = 0) const { return orvtest::columns(dir / file, skip); }
  double number(const std::string& file) const { return orvtest::numbers(dir / file).at(0).at(0); }
};

}  // namespace cemstest
