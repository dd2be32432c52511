// The frame every engine program shares: the run clock, the protocol file,
// the names read from EXEC.INP and FILEM.INP, the stop file, and the way a
// run ends (normally with the time report, or early with a console message).
#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <string>

#include "core/textout.h"
#include "engines/common/program.h"
#include "engines/common/reader.h"

namespace orv {

inline constexpr const char* EXEC_FILE = "EXEC.INP";
inline constexpr const char* FILEM_FILE = "FILEM.INP";
inline constexpr const char* STOP_FILE = "STOP.INP";
inline constexpr const char* CONST_FILE = "Tconst.INI";

struct RunFrame {
  Program id = Program::PellamSx;               // the program that runs
  std::string program;                          // its name: "PellamSx", "Pellam", ... (the protocol <program>.RES)
  std::chrono::steady_clock::time_point start;  // monotonic: a run across midnight reports its true time
  Protocol protocol;                            // <program>.RES
  FileName FILINP;                              // calculation option file (EXEC.INP line 3)
  FileName reflName;                            // reflectivity option file (EXEC.INP line 5)
  FileName cemsName;                            // CEMS option file (EXEC.INP line 8)
  FileName modelName;                           // model file (FILEM.INP line 1)
  int IFFF = 1;                                 // last value of STOP.INP: 0 = stop
  bool stopUnreadable = false;                  // the last read of STOP.INP found no integer
  int stopReads = 0;                            // reads of STOP.INP so far
};

// Which names a program takes from EXEC.INP: every engine reads the
// calculation option file (line 3); the nuclear reflectivity programs also
// the reflectivity option file (line 5); the CEMS programs lines 3, 5 (a name
// they echo but never open) and the CEMS option file (line 8).
enum class ExecNames { CalcOnly, CalcAndRefl, Cems };

// Creates (or rewrites) the protocol file <program>.RES.
void openProtocol(RunFrame& fr);

// EXEC.INP: line 3 into FILINP and, with CalcAndRefl, line 5 into reflName;
// each name echoed on a line of its own. With Cems lines 3, 5 and 8 into
// FILINP, reflName and cemsName, each echoed after its label ("FILINP =   ",
// "FILang =   ", "CEMINP =   ").
void RDEXEC(RunFrame& fr, ExecNames names);

// FILEM.INP: line 1, the first 32 characters, into modelName.
void RDFILEM(RunFrame& fr);

// STOP.INP: the stop flag, read afresh at every call, into IFFF and returned;
// 0 stops the fit. The front-end rewrites this file while a fit runs, so a
// missing, empty or half-written file must not end a long fit: it counts as
// "go on" (1), and the protocol gets one line saying so each time the file
// turns unreadable. A missing file is created empty. A 0 at the first read
// of the run (left from an earlier stop) is said on the console and in the
// protocol: the fit stops before it has begun.
int RDSTOP(RunFrame& fr);

// The note of a run whose forward model met values that are not finite
// (the 4x4 transfer matrices overflow for thick absorbing stacks): `count`
// such points in the evaluation just made (0: nothing to note), at the
// `points` of the computed curve. One protocol line per run, whatever the
// number of evaluations that meet them; `noted` keeps that it was written.
// The run goes on; its curve files leave out the points whose values were
// lost, and checkFinalCurves ends the run non-zero at its end.
void noteNonFinite(int count, int JWAY, bool& noted, Protocol& prot, const char* points = "energies");

// The checks that end a run once its result files are written, in this
// order. First, a computed curve that holds values that are not finite (its
// file left them out, leftOutPoints) is written to the protocol and ends the
// run with a RunStop naming the program, the first such file, the points
// left out and the first of them, and what sets the curve's scale,
// `inputsOf(file)`, so the run ends with a non-zero status although its files
// are there; with or without measured data (a merit computed from such a
// curve is not finite either, and the curve says more of the cause).
void checkFinalCurves(RunFrame& fr, const std::function<std::string(const std::string& file)>& inputsOf);

// The value of a final merit the run did not compute (no measured data were
// compared, or the final calculation computed no curve): written as such
// into the merit file (RESULTI.res, EpsCEM.res), it leaves the file empty
// (TextOut::putFiniteLine), and into LAYSPC.RES, a blank field, so that
// neither an earlier run's merit nor a 0 is read as this run's. A run that
// computed no merit does not call checkFinalMerit.
inline constexpr float NO_MERIT = std::numeric_limits<float>::quiet_NaN();

// The protocol line of a stepwise run in which no pass computed anything
// (Jcalc = 0 and no parameter set): " No pass computed a <what> (Jcalc = 0
// and no parameter set): <files>", what became of its result files.
void sayNothingComputed(RunFrame& fr, const char* what, const char* files);

// Then a final merit `name` = `merit` that is not finite (no table the fit
// tried could be evaluated, or the fitted one cannot, its curves finite)
// ends the run the same way, naming the program, the merit and the cause.
// `likely`, when not empty, names the input that most likely caused it and
// stands first in the message instead of the forward model's causes. The
// merit files and LAYSPC.RES leave such a merit out (TextOut).
void checkFinalMerit(RunFrame& fr, float merit, const char* name, const std::string& likely = {});

// How the stack's resonant response is computed, for naming what sets its
// scale: by a reflectivity method (JWAY selects it: the nuclear and spectra
// programs; the CEMS yield has none), and with the hyperfine-field
// distribution when a multiplet of the model `M` has a field and a field width
// to spread over it (fieldSpread).
enum class StackResponse { Reflectivity, Yield };
struct MODEL;
bool fieldSpread(const MODEL& M);

// What sets the scale of the reflectivity (or yield) the Moessbauer programs
// compute on a stack, naming only the inputs that take part: the model file,
// the isotope constants, JWAY of the calculation option file `c` for a
// reflectivity, and its field distribution where it spreads a field
// (`spread`), with their lines.
struct CALCPARAMS;
std::string stackInputs(const RunFrame& fr, const CALCPARAMS& c, StackResponse response, bool spread);

// The likely input behind a merit that is not finite although the computed
// curve was finite: the fit mode `name` = J of the scale fit, a weighted least
// squares whose weights (the measured values to the power J) go beyond the
// range of the numbers, read from `file`, line `line`. Empty for a fit mode
// of another kind or a curve that was not finite.
std::string fitModeCause(const char* name, float J, const std::string& file, int line, bool curveFinite);

// The result files a program may write, whatever its options, LAYSPC.RES
// among them: a list ended by nullptr. (The input echoes written while the
// inputs are read, such as OLD_ANG.RES, are not among them.)
const char* const* resultFilesOf(Program p);

// Before any work: each of the program's result files that exists already
// must be writable, or the run ends with an OutputError naming it (a
// read-only LAYSPC.RES of an earlier run would otherwise be found only after
// the whole fit, and a stale file would be taken for this run's result). The
// regular files are opened for appending and closed: nothing is created,
// truncated or changed.
void checkResultFilesWritable(Program p);

// Hundredths of a second between two moments of the monotonic clock.
long long hundredthsBetween(std::chrono::steady_clock::time_point from,
                            std::chrono::steady_clock::time_point to);

// The closing lines of the protocol: an empty line and the elapsed run time
// in hundredths of a second.
void timeReport(RunFrame& fr);

// The entry of every engine program: starts the run clock, checks that the
// result files can be written (checkResultFilesWritable), runs the body, and
// turns an early end into a console message and a non-zero exit status (a
// stack beyond the sublayer limit adds a line naming the model file and the
// sublayers it needs). The protocol keeps the lines written before the end.
using ProgramBody = void (*)(RunFrame&);
int runProgram(Program program, ProgramBody body);

}  // namespace orv
