/*
 * Carries one program run from its start to its exit code. runProgram checks the result files,
 * calls the program's body and turns the exceptions it catches into a message on stderr and the
 * return value 1. The RunFrame is the shared state: the protocol, the file names that later
 * messages quote, the start time and what is known of the stop file. openProtocol belongs before
 * the readers, whose warnings otherwise reach only the console. The final checks write their cause
 * into the protocol, close it and throw RunStop, which leads back to runProgram.
 */
#include "engines/common/run_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/records.h"
#include "core/scalefit.h"
#include "engines/common/distrib.h"
#include "engines/common/options.h"

namespace orv {

void openProtocol(RunFrame& fr) {
  fr.protocol.open(fr.program + ".RES");
  // The reader keeps a pointer into fr, so fr must outlive its use; runProgram clears the pointer
  // before fr is destroyed.
  setWarningProtocol(&fr.protocol);
}

void RDEXEC(RunFrame& fr, ExecNames names) {
  InputFile in(EXEC_FILE);
  in.skip();  // title
  in.skip();  // spectra engine
  fr.FILINP = in.freeName("the calculation option file name (line 3)");
  if (names == ExecNames::Cems) {
    fr.protocol.ff("FILINP =   ", fr.FILINP.padded());
    in.skip();  // nuclear engine
    fr.reflName = in.freeName("the reflectivity option file name (line 5)");
    fr.protocol.ff("FILang =   ", fr.reflName.padded());
    in.skip();  // X-ray engine
    in.skip();  // CEMS engine
    fr.cemsName = in.freeName("the CEMS option file name (line 8)");
    fr.protocol.ff("CEMINP =   ", fr.cemsName.padded());
    return;
  }
  fr.protocol.put(" " + fr.FILINP.padded());
  if (names == ExecNames::CalcAndRefl) {
    in.skip();  // nuclear engine
    fr.reflName = in.freeName("the reflectivity option file name (line 5)");
    fr.protocol.put(" " + fr.reflName.padded());
  }
}

void RDFILEM(RunFrame& fr) {
  InputFile in(FILEM_FILE);
  fr.modelName = in.fixedName("the model file name (line 1)");
  fr.protocol.ff(" name of MODEL file:    ", fr.modelName.padded());
}

// Returns the stop flag, where 0 asks the fit to stop. A file that is missing, empty or unreadable
// counts as 1, so a front-end caught in the middle of rewriting it cannot end the fit by accident.
int RDSTOP(RunFrame& fr) {
  const char* why = nullptr;
  int value = 1;
  try {
    InputFile in(STOP_FILE);
    if (!in.tryReadInt(value)) why = "holds no integer";
  } catch (const InputError&) {
    // Opening failures and text in place of a number both arrive here as InputError. Only a
    // definite absence counts as missing; if the existence test itself fails, ec is set and the
    // file is left alone. Append mode keeps the content should the file have appeared in the
    // meantime.
    std::error_code ec;
    if (!std::filesystem::exists(STOP_FILE, ec) && !ec) {
      // Leave an empty file behind for the front-end to rewrite.
      if (std::FILE* c = std::fopen(STOP_FILE, "a")) std::fclose(c);
      why = "is missing";
    } else {
      why = "cannot be read";
    }
  }
  if (why) {
    // Reported once per run of failed reads, since the fit may ask many times; a good read resets
    // the flag, so a later failure is reported again.
    if (!fr.stopUnreadable)
      fr.protocol.put(std::string(" ") + STOP_FILE + " " + why + ": the fit goes on");
    fr.stopUnreadable = true;
    fr.IFFF = 1;
  } else {
    fr.stopUnreadable = false;
    fr.IFFF = value;
  }
  // The counter rises on every call, failed reads included, so this warning can come only from the
  // first one. A failed read has set IFFF to 1 and does not trigger it.
  if (fr.stopReads++ == 0 && fr.IFFF == 0) {
    // A 0 left from an earlier stop: the fit ends before it has begun.
    const std::string w = std::string(" ") + STOP_FILE +
                          " held 0 when the fit started: the fit stops at its first check (write 1 into it to let"
                          " the fit run)";
    std::printf("%s\n", w.c_str());
    std::fflush(stdout);
    fr.protocol.put(w);
  }
  return fr.IFFF;
}

void noteNonFinite(int count, int JWAY, bool& noted, Protocol& prot, const char* points) {
  // The caller owns `noted` and passes the same variable each time, which limits the line to one
  // per run of calls; a count of 0 leaves it unset.
  if (noted || count == 0) return;
  noted = true;
  std::string line = std::string(" Reflectivity not finite at some ") + points;
  if (JWAY == 1) line += ": the 4x4 transfer matrices (JWAY=1) overflow for thick absorbing stacks; JWAY=2 does not";
  prot.put(line);
}

void sayNothingComputed(RunFrame& fr, const char* what, const char* files) {
  fr.protocol.put(std::string(" No pass computed a ") + what + " (Jcalc = 0 and no parameter set): " + files);
}

// An empty `likely` selects the general explanation, which is also what fitModeCause returns when
// the fit mode is not to blame. The protocol is closed before the throw, so nothing may be written
// to it afterwards.
void checkFinalMerit(RunFrame& fr, float merit, const char* name, const std::string& likely) {
  if (std::isfinite(merit)) return;
  const std::string head = " the final merit " + std::string(name) + " = " + fmtG(merit) + " is not finite: ";
  const std::string cause =
      head +
      (likely.empty() ? "the model could not be evaluated (the protocol " + fr.program +
                            ".RES shows where: values that are not finite in the computed curves, or a stack beyond "
                            "the sublayer limit)"
                      : likely) +
      "; the result files hold no fitted result";
  fr.protocol.put(cause);
  fr.protocol.close();
  throw RunStop(" " + fr.program + ":" + cause);
}

void checkFinalCurves(RunFrame& fr, const std::function<std::string(const std::string& file)>& inputsOf) {
  for (const LeftOutPoints& e : leftOutPoints()) {
    // The first curve with left-out points ends the run, so later entries of the list are not
    // reported.
    if (e.leftOut == 0) continue;
    const std::string cause = " the computed curve of " + e.file + " is not finite at " + std::to_string(e.leftOut) +
                              " of its " + std::to_string(e.points) + " points, the first on line " +
                              std::to_string(e.firstLine) + ", at " + fmtG(static_cast<float>(e.lead)) +
                              ": its scale is set by " + inputsOf(e.file) + "; the file leaves these points out";
    fr.protocol.put(cause);
    fr.protocol.close();
    throw RunStop(" " + fr.program + ":" + cause);
  }
}

bool fieldSpread(const MODEL& M) {
  // A multiplet counts only when its field and its spread are both nonzero; one such multiplet is
  // enough. The smaller bound keeps K inside the arrays when NM exceeds MAXMULT.
  for (int K = 1; K <= std::min(M.NM, MAXMULT); ++K)
    if (M.Bhf(K) != 0 && M.dBhf(K) != 0) return true;
  return false;
}

std::string stackInputs(const RunFrame& fr, const CALCPARAMS& c, StackResponse response, bool spread) {
  const std::string calc = "'" + fr.FILINP.trimmed() + "'";
  // The inputs named, each with its line; the last one follows "and".
  std::vector<std::string> inputs = {"the model file '" + fr.modelName.trimmed() + "'",
                                     std::string("the isotope constants of ") + CONST_FILE};
  if (response == StackResponse::Reflectivity)
    inputs.push_back("JWAY = " + std::to_string(c.JWAY) + " (" + calc + ", line " + std::to_string(c.lines.JWAY) +
                     ")");
  // A distribution without points (JAV1 = 0) leaves the lines as they are.
  spread = spread && c.JAV1 > 0;
  // IDIST = 3 names the weights file, another nonzero value names the distribution and its points,
  // and 0 adds nothing.
  if (spread && c.IDIST == 3)
    inputs.push_back("the weights of " + std::string(DISTR_FILE) + " (IDIST = 3, " + calc + ", line " +
                     std::to_string(c.lines.IDIST) + ")");
  else if (spread && c.IDIST != 0)
    inputs.push_back("the field distribution IDIST = " + std::to_string(c.IDIST) + ", JAV1 = " +
                     std::to_string(c.JAV1) + " (" + calc + ", lines " + std::to_string(c.lines.JAV1) + " to " +
                     std::to_string(c.lines.IDIST) + ")");
  std::string s;
  // Three inputs come out as "A, B and C", two as "A and B"; the first two entries are
  // unconditional, so the list is never empty.
  for (size_t i = 0; i < inputs.size(); ++i)
    s += (i == 0 ? "" : i + 1 == inputs.size() ? " and " : ", ") + inputs[i];
  return s;
}

std::string fitModeCause(const char* name, float J, const std::string& file, int line, bool curveFinite) {
  // A curve that is itself not finite would spoil the merit in any fit mode, so the mode is named
  // only for a finite curve and a linear fit.
  if (!curveFinite || fitKind(J) != FitKind::Linear) return "";
  return "the likely input is the fit mode " + std::string(name) + " = " + fmtG(J) + " in file '" + file +
         "', line " + std::to_string(line) +
         ": the weights of its least-squares scale fit, the measured values to the power " + fmtG(J) +
         ", go beyond the range of the numbers (the computed curve is finite)";
}

namespace {

// The result files of each program: every file it may write in the
// calculation and after the fit, whatever its options (the input echoes
// written while the inputs are read are not among them).
const char* const PELLAMSX_FILES[] = {"PROMP2.res", "N_Refl.res",  "RESULTI.res", "INT_NuclAm.res", "EspcTest.res",
                                      "EL_mod.RES", "MODELN.RES", "LAYSPC.RES",  nullptr};
// The closing nullptr ends the loop of checkResultFilesWritable. The names are repeated here as
// literals, so a change to a constant such as INT_STEPWISE_FILE must be made here as well, or the
// check tests the wrong file.
const char* const PELLAM_FILES[] = {"PROMP2.res", "N_Refl.res",  "RESULTI.res", "INT_Nucl.res", "EspcTest.res",
                                    "EL_mod.RES", "MODELN.RES", "LAYSPC.RES",  nullptr};
const char* const SPECTRA_FILES[] = {"RESULT.res",  "BUFFEN1.RES", "BUFFEN2.RES", "BUFFEN3.RES",       "BUFFEN4.RES",
                                     "BUFFsp1.RES", "BUFFsp2.RES", "BUFFsp3.RES", "BUFFsp4.RES",       "E_spcN.res",
                                     "EnerTest.res", "EnerTest_main.res", "EL_mod.RES", "MODELN.RES", "LAYSPC.RES",
                                     "ANGLE.RES",   nullptr};
const char* const VARNELSX_FILES[] = {"VarnelSxt.res", "CEMfit.res", "CEMorig.res", "EpsCEM.res",
                                      "EL_mod.RES",    "MODELN.RES", "LAYSPC.RES",  nullptr};
const char* const VARNEL_FILES[] = {"Varnelt.res", "CEMfit.res", "CEMorig.res", "EpsCEM.res",
                                    "EL_mod.RES",  "MODELN.RES", "LAYSPC.RES",  nullptr};
const char* const TOBRIKGR_FILES[] = {"RELAY_N.res", "PROMP2.res", "RESULTI.res", "EL_mod.RES", "LAYSPC.RES", nullptr};
const char* const TOBRIK_FILES[] = {"RELAY.res", "PROMP2.res", "RESULTI.res", "EL_mod.RES", "LAYSPC.RES", nullptr};

}  // namespace

const char* const* resultFilesOf(Program p) {
  switch (p) {
    case Program::PellamSx: return PELLAMSX_FILES;
    case Program::Pellam: return PELLAM_FILES;
    case Program::GostrinSx:
    case Program::Gostrin: return SPECTRA_FILES;
    case Program::VarnelSx: return VARNELSX_FILES;
    case Program::Varnel: return VARNEL_FILES;
    case Program::TobrikGr: return TOBRIKGR_FILES;
    case Program::TobrikSx:
    case Program::Tobrik: return TOBRIK_FILES;
  }
  return TOBRIK_FILES;
}

// Runs before the body, so a file that cannot be written is found before any computing time is
// spent. Files that do not exist yet pass, as do those whose status cannot be determined.
void checkResultFilesWritable(Program p) {
  for (const char* const* name = resultFilesOf(p); *name; ++name) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(*name, ec);
    if (!std::filesystem::exists(st)) continue;
    // Only a regular file is opened: a pipe of that name would wait for a reader.
    if (!std::filesystem::is_directory(st)) {
      if (!std::filesystem::is_regular_file(st)) continue;
      // Append mode tests write access without emptying the results of an earlier run. A failed
      // open falls through to the throw, as a directory does.
      if (std::FILE* f = std::fopen(*name, "a")) {
        std::fclose(f);
        continue;
      }
    }
    throw OutputError(std::string("output error: the result file '") + *name +
                      "' exists and cannot be written (read-only, or a directory): " + programName(p) +
                      " writes it, so nothing is computed; make it writable or remove it");
  }
}

long long hundredthsBetween(std::chrono::steady_clock::time_point from,
                            std::chrono::steady_clock::time_point to) {
  // Whole milliseconds divided by 10 drop the remainder: 1239 ms gives 123 hundredths of a second.
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count() / 10;
}

void timeReport(RunFrame& fr) {
  const long long t = hundredthsBetween(fr.start, std::chrono::steady_clock::now());
  fr.protocol.empty();
  fr.protocol.put(Line().A("     Time of calculations  =").I(t, 8));
}

int runProgram(Program id, ProgramBody body) {
  // Declared outside the try, so the handlers can still read the model name from it.
  RunFrame fr;
  fr.start = std::chrono::steady_clock::now();
  fr.id = id;
  fr.program = programName(id);
  const char* program = programName(id);
  // The reader's warnings go to this run's protocol while it is open.
  struct Warnings {
    // Declared after fr and therefore destroyed first: the reader lets go of the protocol before
    // the protocol is gone, whichever way the function is left.
    ~Warnings() { setWarningProtocol(nullptr); }
  } warnings;
  try {
    checkResultFilesWritable(id);
    body(fr);
    // Stands inside the try, so an exception from closing gives 1 and not 0.
    fr.protocol.close();
    return 0;
  } catch (const InputError& e) {
    std::fprintf(stderr, " %s\n", e.what());
  } catch (const OutputError& e) {
    std::fprintf(stderr, " %s\n", e.what());
  } catch (const SublayerLimit& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::fprintf(stderr, " The model in the model file '%s' needs %d sublayers; a stack holds at most %d.\n",
                 fr.modelName.trimmed().c_str(), e.needed(), MAXSUB);
  } catch (const RunStop& e) {
    // The RunStop texts built above already begin with a blank, so none is added here.
    std::fprintf(stderr, "%s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, " %s: out of memory\n", program);
  } catch (const std::exception& e) {
    // Has to stay behind the std::bad_alloc handler, because it would catch that type too.
    std::fprintf(stderr, " %s: %s\n", program, e.what());
  }
  return 1;
}

}  // namespace orv
