// Where a fit stands, read from the engine's protocol file <Program>.RES as
// the engine writes it: its fit driver's own lines, no change to them.
//
//   driver   programs                     stage                    a trial's merit line
//   simplex  GostrinSx PellamSx TobrikSx  "RTOL, FTOL=" lines:     "EPSSS in MAIN=" (1st value),
//            VarnelSx                     the iteration; before    "EPSSP,EPSSD,EPSSS =" (3rd),
//                                         them "realization ITF n" "in MAIN: EPSSPm,AcorS=" (1st),
//                                         (the start vertex)       "EPSS in main =" (1st)
//   stepwise Gostrin Pellam Tobrik Varnel the passes made          "EPSSS =" or "EPSSS,EPSD =" (1st),
//                                                                  "EPSSP,EPSSD,EPSSS =" (3rd),
//                                                                  "JFITP,AMAX,AFON,EPSSP=" (4th),
//                                                                  "EPSS,EPSbest =" (1st)
//   grid     TobrikGr                     "START NET !" and        "JFITP,AMAX,AFON,AcorS,EPSSP ="
//                                         " new NET !": the NET    (5th); the best is the value of
//                                                                  "accept!   EPSN="
//
// The fit's part of the protocol ends with the simplex's " best !" lines,
// the stepwise fit's "E N D  !!!" and the grid search's "repeat the count
// with the best parameters"; what follows (the final calculation) is not
// counted. The best merit is the least finite merit of the trials (a
// stepwise fit keeps a step that is not worse, so its best merit EPSN is
// that least value too); a field of asterisks or any text that is not a
// number is no merit.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/core/context.h"

namespace orv::fe {

enum class FitDriver { Simplex, Stepwise, Grid };

struct MeritLine {
  const char* label;  // the line's text before its numbers, leading blanks aside
  int value;          // which number after it is the merit, from 0
};

// An engine program and its protocol.
struct EngineProtocol {
  const char* program;   // "GostrinSx", ...
  const char* file;      // "GostrinSx.RES", ...
  FitDriver driver;
  MeritLine merits[2];   // a trial's merit line (a second form, or label nullptr)
  const char* display;   // the display command that loads its results: "Gr-SPC", ...
};

// The engine program an executable stands for: its file name, with a ".exe"
// at its end taken off, is one of the nine program names (letter case aside).
// Null for any other name.
const EngineProtocol* engineProtocolOf(const std::filesystem::path& program);

struct FitProgress {
  int vertex = 0;        // simplex: the start vertex being made (realization ITF)
  int stage = 0;         // the iteration (simplex), the pass (stepwise), the NET (grid)
  int evaluations = 0;   // the trials whose merit the protocol gives
  std::optional<double> best;  // the least finite merit of the trials
  bool fitEnded = false; // the fit's part of the protocol is complete
};

// Reads a protocol as it grows: feed() takes the bytes appended since the
// last call (a line cut at the end waits for its rest).
class ProtocolProgress {
 public:
  explicit ProtocolProgress(const EngineProtocol& p) : p_(p) {}
  void feed(std::string_view bytes);
  // Everything read so far forgotten (the protocol was written anew).
  void reset();
  const FitProgress& progress() const { return progress_; }

 private:
  void line(std::string_view text);
  const EngineProtocol& p_;
  FitProgress progress_;
  std::string partial_;
};

// The whole protocol file at once; nothing when it cannot be read.
std::optional<FitProgress> readProtocolProgress(const EngineProtocol& p, const std::filesystem::path& file);

// One line for a run's window: "iteration 12, best merit 0.0025317",
// "start vertex 2", "pass 7, best merit ...", "NET 3, best merit ...";
// empty before the fit's first line.
std::string progressText(const EngineProtocol& p, const FitProgress& f);

// " after N evaluations" (" after 1 evaluation"); empty for none.
std::string afterEvaluations(int n);

// The end of a run the user stopped: "stopped by the user after N
// evaluations" when the protocol gives N, else "stopped by the user".
std::string userStopText(const std::optional<FitProgress>& f);

// After a run of `program` in the working directory that the user stopped
// (STOP.INP holds 0; every start writes 1 first): userStopText with the
// evaluations of the engine's protocol. Empty when STOP.INP holds no 0.
std::string userStopNote(Context& c, const std::filesystem::path& program);

}  // namespace orv::fe
