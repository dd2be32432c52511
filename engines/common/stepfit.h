// The stepwise fit: one listed cell of the parameter table is varied at a
// time. A step is added, the whole model evaluated, and the change kept when
// the total merit is not worse; otherwise the best table comes back and the
// step is reversed and shrunk (0.7 of it; halved without reversal when the
// tried value was exactly 0). A cell is finished when the relative change of
// the merit is small or its variation count reaches the limit; then the next
// set is read from the open parameter list. The stop file is read before each
// new set and (but in Tobrik) before each variation. The list ends at its end set (in1 = 0) or
// at the end of the file; a set that cannot be read ends the fit too, and the
// run reports it once its results are written.
//
// The driver is shared by the stepwise engines. What it evaluates, how it
// reads the stop file, the end threshold and the correlation of cells come
// from the program; the few points where the engines' drivers differ are a
// StepVariant.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "core/records.h"
#include "core/textout.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
#include "engines/common/run_frame.h"

namespace orv {

// The state of the driver, one per run.
struct STEPSTATE {
  // Pass counter: 0 in the first pass; 1 in a pass with the best table and
  // in every pass of the check mode (but with checkModeCountsPasses); 2 once
  // a set is read; raised by 1 before every variation pass, so the k-th
  // variation of a set runs with k + 2.
  int JREP = 0;
  float EPSN = 0;       // best total merit so far (0 before the first pass)
  float EPSD = 0;       // relative change (EPSSS - EPSN)/EPSSS of the last variation pass
  float bestEPSSP = 0;  // prompt merit of the best pass
  float bestEPSSD = 0;  // delayed merit of the best pass
  int accepted = 0;     // the last variation pass was kept
  int stopValue = 1;    // last value of the stop file
  bool stopped = false; // the fit ended on the stop file
  bool ended = false;   // a pass ended the fit (PassMerits::endFit, tableNotFinite)
  bool tableNotFinite = false;  // the fit ended on a pass that left values that are not finite in the table
  bool notFinite = false;  // a set ended because neither its step nor the best table had a finite merit
  std::string listError;  // the input error of a set that could not be read ("" when none)
};

// What one evaluation pass gives the driver.
struct PassMerits {
  bool calculated = true;  // false: Jcalc = 0, the pass built the model only
  float EPSSS = 0;         // the total merit the fit minimises
  float EPSSP = 0, EPSSD = 0;  // partial merits, kept with the best pass (0 where a program has none)
  bool endFit = false;     // the program ends the fit after this pass (no further set is read)
};

// Where the stepwise engines' drivers differ.
struct StepVariant {
  // Every finished set is followed by a pass with the best table, also when
  // its last variation was kept; the line that announces that pass has no
  // empty lines before it, and " no step! new parameter" is never written.
  bool bestPassAfterEverySet;
  // The merit line of a variation pass shows EPSSS and EPSD, not EPSD alone.
  bool meritInEpsdLine;
  // The line that announces a pass with the best table has no empty lines
  // before it (always so with bestPassAfterEverySet).
  bool bareBestPassLine = false;
  // The protocol line of a kept variation.
  const char* acceptLine = "accept ! EPSN=EPSSS";
  // The stop file is read before a new set only, never before a variation.
  bool stopOnlyBeforeSet = false;
  // The check mode counts its passes as a fit does (the first pass JREP = 0,
  // each step JREP = 3) instead of running every pass with JREP = 1.
  bool checkModeCountsPasses = false;
  // " EPSD small" is written when EPSD with its sign is at most the end
  // threshold (so also after a large improvement that ends the set at
  // ISTOP), not only when |EPSD| is; the set ends on |EPSD| as always.
  bool signedEpsdSmall = false;
};
inline constexpr StepVariant STEP_REFLECTIVITY{false, false};  // Pellam
inline constexpr StepVariant STEP_SPECTRA{true, true};         // Gostrin
inline constexpr StepVariant STEP_CEMS{false, false, true, "accept ! EPSN=EPSS", false, true};  // Varnel
inline constexpr StepVariant STEP_XRAY{false, false, false, "accept ! EPSN=EPSSS", true, true, true};  // Tobrik

// A set whose merit keeps changing ends after this many variations.
inline constexpr int MAXVARIATIONS = 1000;

// What the driver needs from its program.
struct StepFit {
  StepVariant variant = STEP_REFLECTIVITY;
  // ITEST = 1: each set's step is applied once and evaluated, nothing is
  // decided or undone, and every calculating pass stands as the result (its
  // merits and fitted curves are kept like those of a best pass).
  bool checkMode = false;
  int ISTOP = 0;            // a set ends at its variation pass with JREP = ISTOP (<= 2: never)
  float endThreshold = 0;   // a set ends when |EPSD| is at most this (EPFIND, EPFIN)
  int NNN = 0;              // layers: the signed rows (signedRow) may change sign
  // The cells that the best table keeps and a rejected step restores: rows
  // 1..lastRow of columns 1..lastCol (copyCells); the whole table unless a
  // program keeps fewer.
  int lastRow = TABROWS, lastCol = TABCOLS;

  // One evaluation of YV with the current set's column and switch; st.JREP
  // tells which files the pass writes, par.header (Jcalc) = 0 asks for the
  // model alone.
  std::function<PassMerits(const STEPSTATE& st, const PARSET& par)> pass;
  // Keeps the fitted curves of the pass just evaluated as the best ones
  // (may be empty).
  std::function<void()> keepBest;
  // The stop file: 0 ends the fit.
  std::function<int()> stop;
  // Makes other cells of YV follow the step of cell (in1, ip1): sp1 the step,
  // old the cell before it; YV holds the stepped values (may be empty).
  std::function<void(int in1, int ip1, float sp1, float old, PTABLE& YV)> correlate;
};

// The correlation of a program: CORREL over the list of the calculation
// options, computed from a copy of the table. Empty when the list has no
// entry.
std::function<void(int, int, float, float, PTABLE&)> correlationOf(const CALCPARAMS& calc, int NNN, int NM,
                                                                  Protocol& prot);

// The set-up every stepwise program shares: the check mode (ITEST = 1), the
// variation limit ISTOP and the correlation list of the calculation options,
// the layers of the model, the stop file of the run frame, the program's
// variant and end threshold. The program adds its pass (and keepBest).
StepFit stepFitOf(const StepVariant& variant, float endThreshold, const CALCPARAMS& calc, const MODEL& M,
                  RunFrame& fr);

// Runs the fit on the working table YV, keeping the best table in YVS. The
// parameter list is open and its first line read (par.header = Jcalc).
// Console: one "*" per pass outside the check mode and the "EPSN=" block per
// set read; the line of "*" is ended at the end of the fit.
//
// Decisions: a tie keeps the change; a merit that is not finite is worse than
// any finite merit, and its undefined relative change does not end the set; a
// variation pass with the merit 0 ends its set (the change counts as 0, since
// no merit is lower); a set ends after MAXVARIATIONS variations at the latest.
// A variation pass whose merit is not finite, while the best merit is not
// finite either, ends its set after one step, with the line STEP_NOT_FINITE
// in the protocol and on the console (st.notFinite): there is nothing to
// judge a further step by, and each would run to the set's limit.
// When the first pass built the model only (Jcalc = 0) outside the check mode,
// the unchanged table is evaluated before the first step, so the fit has a
// reference merit and a rejected step restores the table as read.
//
// A pass that is to be kept (the first calculating pass, a kept step, a pass
// of the check mode) but could not be evaluated (its merit, or a curve its
// files left points out of, not finite) and whose conversion left values that
// are not finite in the table's kept cells (a density normalisation that
// overflowed) ends the fit on that pass, with the line TABLE_NOT_FINITE in the
// protocol and on the console (st.tableNotFinite, st.EPSN its merit): a fit
// continued from that table would describe a model other than the one read
// (the conversion takes such a density for 0) and its results would pass for
// a fit. The run's checks of its final curves and merit then end the run.
// A pass that builds the model only (Jcalc = 0) and leaves such values gets
// the table as read back, so that the calculation that follows computes it.
//
// At the end YV holds the best table (in the check mode: the table of the last
// pass), and the last evaluated pass is a pass of YV: after a stop that
// follows a rejected variation one more pass evaluates the best table.
//
// The end of the list: at the end set the fit ends as it always has. A file
// that ends where a set would begin ends the list the same way, with the line
// END_SET_MISSING in the protocol and on the console. A set that cannot be
// read ends the fit as well and its InputError is kept in st.listError, for
// throwListError after the program has written its results: the passes made
// are not lost.
void STEPFIT(PTABLE& YV, PTABLE& YVS, PARSET& par, NextList& list, STEPSTATE& st, const StepFit& fit,
             Protocol& prot, std::ostream& console);

inline constexpr const char* STEP_NOT_FINITE =
    " neither the step nor the best table has a finite merit: nothing to judge by, next parameter";

inline constexpr const char* TABLE_NOT_FINITE =
    " this pass could not be evaluated and left values that are not finite in the parameter table: the fit ends here";

inline constexpr const char* END_SET_MISSING =
    " NEXT.INP ends without its end set (in1 = 0): the fit ends after the sets read";

// Ends the run with the input error of an unreadable set, if the fit met one;
// called once the results are written.
void throwListError(const STEPSTATE& st);

}  // namespace orv
