/*
 * Runs the calculations of one joint fit and keeps the user's files recoverable meanwhile. start()
 * checks the list and the engines, saves NEXT.INP and the model file, and only then overwrites
 * anything the fit needs. calculate() writes the model, runs the spectra engine and then the
 * nuclear one, and adds their merits; finish() or fail() puts the files back. filesTaken_ marks
 * the time between saving and restoring, and the destructor restores if it is still set. The
 * merits, best value and stop value kept here feed the progress hook and the closing message.
 */
#include "frontend/jointfit/jointsession.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/core/cformat.h"
#include "frontend/core/execfile.h"
#include "frontend/core/experiments.h"
#include "frontend/core/fitrun.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/stopfile.h"
#include "frontend/jointfit/jointsimplex.h"
#include "frontend/runs/calculate.h"
#include "frontend/runs/enginerun.h"
#include "frontend/runs/protocol.h"
#include "frontend/runs/resultfiles.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The isotope constants every engine reads first.
constexpr const char* kConstantsFile = "Tconst.INI";

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

bool JointLog::create(const std::filesystem::path& p) {
  // Closing first lets create() be called on an open log without losing the old handle.
  close();
  f_ = std::fopen(p.c_str(), "wb");
  return f_ != nullptr;
}

void JointLog::write(const std::string& text) {
  // Writing without an open file does nothing, and neither does empty text, which correlate()
  // returns when the correlations are off.
  if (!f_ || text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), f_);
  // Flushed after each write, so the steps logged so far are in the file even while an engine runs
  // or if the program ends early.
  std::fflush(f_);
}

void JointLog::close() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

// Infinity stands for a merit not yet known, so any finite merit is lower and std::min works from
// the first calculation on.
JointSession::JointSession(Context& c, bool simplex, const JointProgressHook& progress)
    : c_(c), simplex_(simplex), progress_(progress), best_(kInf), last_{kInf, kInf, kInf, {}} {}

JointSession::~JointSession() {
  // Covers a fit left by an exception; after finish() or fail() the flag is already false.
  if (filesTaken_) restoreFiles();
}

bool JointSession::start(int mostSets) {
  // The checks from here to the engine search only read, so each of them can return with no file
  // to put back.
  if (refuseWhileFitting(c_)) return false;
  COrvaneView& v = c_.view;
  const std::optional<ParamList> list = readParamList(c_.file(kNextFile));
  if (!list) {
    c_.ui.message(msg::kNoNextInp);
    return false;
  }
  JointList joint = jointListOf(*list, mostSets);
  if (!joint.refused.empty()) {
    c_.ui.message(joint.refused);
    return false;
  }
  sets_ = std::move(joint.sets);
  const std::optional<std::filesystem::path> spc = findEngineOrSay(c_, &COrvaneView::g_strSpcExe, msg::kNoEngine);
  if (!spc) return false;
  const std::optional<std::filesystem::path> nucl = findEngineOrSay(c_, &COrvaneView::g_strNuclExe, msg::kNoEngine);
  if (!nucl) return false;
  spcProgram_ = *spc;
  nuclProgram_ = *nucl;

  // The user's files are kept before anything is written.
  modelFile_ = v.m_dlgModel.m_strModelFile;
  // Every trial writes the model from the tables over the file, which is
  // put back at the end: nothing of it is lost, and nothing is asked. What
  // the window holds of it is put back with it.
  modelMark_ = fileMark(c_, modelFile_);
  modelWrites_.emplace(c_, std::vector<std::string>{modelFile_});
  if (!copyFileOrSay(c_, kNextFile, kJointNextSaved) || !copyFileOrSay(c_, modelFile_, kJointModelSaved))
    return false;
  if (!log_.create(c_.file(kJointLog))) {
    c_.ui.message(cfmt(msg::kCannotWrite.data(), kJointLog));
    return false;
  }
  // Set only when both copies and the log exist. Before this point restoreFiles() would copy back
  // saves that may be missing or left from another fit; after it, each way out has to restore.
  filesTaken_ = true;
  // Every engine run of the fit is a plain calculation.
  const std::string plain = simplex_ ? cfmt(" %u \n", 1u) + cfmt(" %u  %u  %.5f  %u %u  %.2f  \n", 0u, 0u, 0.0, 0u, 0u, 0.0)
                                     : plainListText();
  if (!writeFileOrSay(c_, c_.file(kNextFile), plain)) {
    restoreFiles();
    return false;
  }
  v.m_dlgNewModel.m_name = modelFile_;
  // Taken before the first engine run, so that missingInput() can later tell a file that has
  // disappeared from one that was not there at the start.
  noteInputs();
  // A 0 left from an earlier stop would end the fit after its first trial.
  WriteStopFile(c_, 1);
  return true;
}

std::optional<std::string> JointSession::runSpectra(float& epsn) {
  COrvaneView& v = c_.view;
  // The old results are removed first, so that a merit read after the run cannot come from an
  // earlier one.
  for (const std::string& f : {v.g_strBuffSp1, v.g_strBuffSp2, v.g_strBuffSp3, v.g_strBuffSp4, std::string(kResultFile)})
    c_.platform.remove(c_.file(f));
  const std::string failure = runForResult(c_, spcProgram_, v.g_strSpcExe, v.g_strBuffSp1);
  if (!failure.empty()) return failure;
  // An empty RESULT.res: no measured spectrum was compared.
  const std::optional<SpectraMerits> merits = readSpectraMerits(c_.file(kResultFile));
  if (!merits || !merits->total) return cfmt(msg::kRunNoMerit.data(), v.g_strSpcExe.c_str(), kResultFile);
  // Set only on success; on failure epsn keeps the caller's value, which calculate() has set to
  // infinity.
  epsn = *merits->total;
  return std::nullopt;
}

std::optional<std::string> JointSession::runNuclear(float& epsni) {
  COrvaneView& v = c_.view;
  c_.platform.remove(c_.file(v.g_strNuclRes));
  c_.platform.remove(c_.file(kResultIFile));
  const std::string failure = runForResult(c_, nuclProgram_, v.g_strNuclExe, v.g_strNuclRes);
  if (!failure.empty()) return failure;
  const std::optional<Numbers> merits = readNumbers(c_.file(kResultIFile), 3);
  // The merit is the third number, so a file with only two numbers counts as a run without a
  // merit.
  if (!merits || merits->values.size() < 3)
    return cfmt(msg::kRunNoMerit.data(), v.g_strNuclExe.c_str(), kResultIFile);
  epsni = merits->values[2];
  return std::nullopt;
}

// Reports to the hook, runs both engines and returns the trial. A failure comes back as an
// infinite merit, which ranks worst by plain comparison, so callers need no special case for it.
// The failures that end the fit also set ended_ through fail(), and the caller has to test ended()
// after each call.
JointTrial JointSession::calculate(bool writeModel, int set, int trial) {
  COrvaneView& v = c_.view;
  ++calculations_;
  JointProgress p;
  p.simplex = simplex_;
  p.set = set;
  p.trial = trial;
  p.calculations = calculations_;
  // The engines have not run yet, so the merits of the last calculation are shown.
  p.epsn = last_.epsn;
  p.epsni = last_.epsni;
  p.merit = last_.merit;
  p.best = best_;
  if (progress_) progress_(p);

  JointTrial t{kInf, kInf, kInf, {}};
  // Without a written model the engines would calculate the previous trial's values, so this ends
  // the fit and is not ranked as a failed trial.
  if (writeModel && !WriteModelFile(c_)) {
    t.failure = std::string(msg::kJointModelNotWritten);
    fail(t.failure);
    return t;
  }
  std::optional<std::string> failure = runSpectra(t.epsn);
  if (!failure) {
    // The view's merits change only when their engine succeeded. If the nuclear run fails after a
    // good spectra run, t.epsn is finite, but t.epsni and the joint merit stay infinite.
    v.epsn = t.epsn;
    failure = runNuclear(t.epsni);
    if (!failure) v.epsni = t.epsni;
  }
  if (failure) {
    t.failure = *failure;
    ++failures_;
    log_.write(" trial failed: " + firstLine(t.failure) + "\n");
    // If the starting model cannot be calculated, there is no merit to compare later trials with.
    if (calculations_ == 1) {
      fail(std::string(msg::kJointFirstFailed) + "\n" + t.failure);
    } else if (const std::optional<std::string> missing = missingInput()) {
      // Every later trial would fail the same way.
      log_.write(" missing: " + *missing + "\n");
      fail(cfmt(msg::kJointCannotGoOn.data(), simplex_ ? "AMOEBA JOINT fit" : "Joint_FIT", calculations_,
                missing->c_str()) +
           "\n" + t.failure);
    }
  } else {
    t.merit = t.epsn + t.epsni;
  }
  last_ = t;
  p.done = true;
  p.epsn = t.epsn;
  p.epsni = t.epsni;
  p.merit = t.merit;
  // The caller calls setBest() only after this returns, so the new merit is compared here for the
  // report.
  p.best = std::min(best_, t.merit);
  if (progress_) progress_(p);
  return t;
}

// Lists the files the engines depend on, each with a description for the message, in reading
// order; missingInput() returns the first one gone, so this order decides which file is named.
void JointSession::noteInputs() {
  const COrvaneView& v = c_.view;
  inputs_.clear();
  auto note = [this](const std::filesystem::path& p, const std::string& what) {
    // A file absent at the start is not recorded, so it cannot later be named as the reason why
    // the fit ended.
    if (c_.platform.exists(p)) inputs_.emplace_back(p, what);
  };
  // The engines, then the files they read, in the order they read them.
  auto named = [](const std::string& name, const char* file, int line) {
    return cfmt(msg::kNamedIn.data(), name.c_str(), file, line);
  };
  note(spcProgram_, "the engine " + named(spcProgram_.string(), kExecFile, kSpcExeLine));
  note(nuclProgram_, "the engine " + named(nuclProgram_.string(), kExecFile, kNuclExeLine));
  for (const char* f : {kConstantsFile, kExecFile}) note(c_.file(f), cfmt("the file %s", f));
  if (!v.g_strSpcInp.empty())
    note(c_.file(v.g_strSpcInp), "the computation options " + named(v.g_strSpcInp, kExecFile, kSpcInpLine));
  if (!v.g_strReflInp.empty())
    note(c_.file(v.g_strReflInp), "the reflectivity options " + named(v.g_strReflInp, kExecFile, kReflInpLine));
  for (const char* f : {kFilemFile, kExpListFile}) note(c_.file(f), cfmt("the file %s", f));
  // The measured spectra as the spectra engine finds them in FIL_exp.INP.
  LineReader in;
  if (in.open(c_.file(kExpListFile))) {
    try {
      int count = 0;
      if (in.value(count)) {
        // The count comes from the file, so the loop is also bounded by kSpectra.
        for (int k = 0; k < count && k < kSpectra; ++k) {
          const std::string name = in.fixedName();
          if (!name.empty())
            note(c_.file(name), "the measured spectrum " + named(name, kExpListFile, in.linesRead()));
        }
      }
    } catch (const SettingsEnd&) {
      // A list that ends early is the engine's to say.
    }
  }
  // The measured reflectivity curves of the flags set, named on lines 3 and
  // 5 of the reflectivity options.
  if (v.IntexpP != 0 && !v.m_strXrExp.empty())
    note(c_.file(v.m_strXrExp), "the measured X-ray reflectivity " + named(v.m_strXrExp, v.g_strReflInp.c_str(), 3));
  if (v.IntexpD != 0 && !v.m_strNuExp.empty())
    note(c_.file(v.m_strNuExp), "the measured nuclear reflectivity " + named(v.m_strNuExp, v.g_strReflInp.c_str(), 5));
}

std::optional<std::string> JointSession::missingInput() const {
  // Existence is checked again at each call; changes to a file's content are not noticed.
  for (const auto& [path, what] : inputs_)
    if (!c_.platform.exists(path)) return what;
  return std::nullopt;
}

unsigned JointSession::readStop() {
  bool opened = false;
  const std::optional<int> value = readStopFile(c_.file(kStopFile), &opened);
  if (!value) {
    // The flag limits this to one message per fit, since STOP.INP is read again and again between
    // trials.
    if (!stopSaid_) c_.ui.message(opened ? msg::kStopNoNumber : msg::kNoStopInp);
    stopSaid_ = true;
    return lastStop_;
  }
  // A negative number becomes a large unsigned one, so it equals neither 0 nor 2: -1 turns into
  // the largest unsigned value.
  lastStop_ = static_cast<unsigned>(*value);
  return lastStop_;
}

void JointSession::endProgress() {
  if (!progress_) return;
  JointProgress p;
  p.simplex = simplex_;
  p.ended = true;
  progress_(p);
}

// Ends the fit on an error. The hook hears of the end before the message is shown, and the files
// are put back after it. Nothing is thrown: the caller learns of the end from ended().
void JointSession::fail(const std::string& text) {
  endProgress();
  c_.ui.message(text);
  restoreFiles();
  ended_ = true;
}

void JointSession::restoreFiles() {
  // The log is closed even when no files were taken.
  log_.close();
  if (!filesTaken_) return;
  // Cleared before the copies, so a second call, such as the destructor's, does not copy the saved
  // files over later changes.
  filesTaken_ = false;
  copyFileOrSay(c_, kJointModelSaved, modelFile_);
  restoreFileMark(c_, modelFile_, modelMark_);
  copyFileOrSay(c_, kJointNextSaved, kNextFile);
  WriteStopFile(c_, 1);
}

// Calculates the final curves from YV and closes the fit. The calculations need the fitted model
// file and the plain NEXT.INP, so they run before restoreFiles(); the log line does too, because
// restoring closes the log.
void JointSession::finish(bool atLimit) {
  COrvaneView& v = c_.view;
  WriteModelFile(c_);
  // Noted before the runs, since the final calculation itself may raise these counts from 0.
  const bool spcFirst = v.g_nSpcRuns == 0, nuclFirst = v.g_nNuclRuns == 0;
  OnCSpc(c_);
  OnCNucl(c_);
  if (simplex_) log_.write(cfmt(" FINAL count YPRR=  %f \n", static_cast<double>(v.epsni + v.epsn)));
  restoreFiles();
  // LAYSPC.RES is not among the restored files, so it still holds the fitted model at this point.
  c_.platform.copy(c_.file(kFittedModelFile), c_.file(kJointFittedModel));
  // The curves of the final calculation belong to the fitted model, which
  // stands only in LAYSPC.RES now that the model file is back. When that
  // calculation was a graph's first run, its curves are the graph's initial
  // ones, shown with the first-run name.
  v.m_strSpcModel = v.m_strNuModel = v.m_strXrModel = kFittedModelName;
  if (spcFirst && v.g_nSpcRuns > 0) v.m_strSpcModel0 = kFittedModelName;
  if (nuclFirst && v.g_nNuclRuns > 0) v.m_strNuModel0 = v.m_strXrModel0 = kFittedModelName;
  ended_ = true;
  // The hook is told before the messages below, while ended_ is already true.
  endProgress();
  c_.ui.invalidate();
  if (failures_ > 0) c_.ui.message(cfmt(msg::kJointTrialsFailed.data(), failures_, calculations_));
  const std::string said = endText(atLimit);
  // The status bar gets the first line only, which says how the fit ended.
  c_.ui.status(said.substr(0, said.find('\n')));
  c_.ui.message(said);
}

std::string JointSession::endText(bool atLimit) const {
  const COrvaneView& v = c_.view;
  std::string how;
  // The remembered stop value is used, because restoreFiles() has already written 1 to STOP.INP. A
  // user's stop is tested before the limit, so it is the one reported if both apply.
  if (lastStop_ == 0)
    how = userStopText(FitProgress{0, 0, calculations_, std::nullopt, true});
  else if (atLimit)
    how = cfmt("ended at its limit of %d iterations", kJointMaxIterations) + afterEvaluations(calculations_);
  else
    how = "ended by itself" + afterEvaluations(calculations_);
  std::string t = std::string(simplex_ ? "AMOEBA JOINT fit" : "Joint_FIT") + ": " + how;
  if (std::isfinite(best_)) t += cfmt("\nbest merit %.7g", static_cast<double>(best_));
  // The fitted cells, each set's and its tied one's, once each.
  std::vector<std::pair<int, int>> cells;
  for (const JointSet& js : sets_) {
    for (const std::pair<int, int>& c : {std::make_pair(js.in1, js.ip1), std::make_pair(js.in2, js.ip2)})
      if (c.first != 0 && std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
  }
  if (!cells.empty()) t += "\nfitted values:";
  for (const auto& [row, col] : cells) {
    const std::string name = cellName(row, col, v.m_dlgGeneralDescr.NNN);
    // The value is taken from YV, which still holds the fitted model although the model file is
    // back to its old state.
    t += cfmt("\n  (%d,%d) ", row, col) + (name.empty() ? "" : name + " ") +
         cfmt("= %.6g", static_cast<double>(cell(v.YV, row, col)));
  }
  return t + cfmt("\nNew_M keeps the fitted model (%s, copied to %s).", kFittedModelFile, kJointFittedModel);
}

}  // namespace orv::fe
