// What the two joint fits share: their start and end sequences, the trial
// calculation with both engines, the log Joint.res and the stop value. The
// rules are those of jointfit.h.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/jointfit/jointfit.h"
#include "frontend/jointfit/jointrules.h"

namespace orv::fe {

// Joint.res, written as the fit goes (every text flushed at once, so it can
// be watched while the fit runs).
class JointLog {
 public:
  JointLog() = default;
  ~JointLog() { close(); }
  JointLog(const JointLog&) = delete;
  JointLog& operator=(const JointLog&) = delete;

  bool create(const std::filesystem::path& p);
  void write(const std::string& text);
  void close();

 private:
  std::FILE* f_ = nullptr;
};

// One calculation with both engines.
struct JointTrial {
  float epsn = 0, epsni = 0;  // infinite when that engine failed or did not run
  float merit = 0;            // their sum
  std::string failure;        // empty: both engines ran and left their merits
};

class JointSession {
 public:
  JointSession(Context& c, bool simplex, const JointProgressHook& progress);
  ~JointSession();  // puts the files back when the fit did not reach its end
  JointSession(const JointSession&) = delete;
  JointSession& operator=(const JointSession&) = delete;

  // The start: true when the fit can go on; sets() then holds the list (at
  // most `mostSets`). On false the user has been told, and the user's files
  // are as they were.
  bool start(int mostSets);

  const std::vector<JointSet>& sets() const { return sets_; }
  JointLog& log() { return log_; }

  // A trial calculation: the model file written from YV unless `writeModel`
  // is false, then both engines. A failure is logged (and, for the first
  // calculation, said and the fit ended: ended() is then true). set and trial
  // go to the progress hook.
  JointTrial calculate(bool writeModel, int set, int trial);
  void setBest(float best) { best_ = best; }

  // STOP.INP after a trial: the value read, or the last one read when the file
  // is missing or holds no number (said once per fit); 1 before any was read.
  unsigned readStop();

  // The fit has ended on an error (the user has been told): the files are put
  // back, nothing more is calculated.
  bool ended() const { return ended_; }

  // The end of a fit that ran: YV holds the best parameters. The simplex
  // logs the merits of the final calculation. The end is said (jointfit.h);
  // `atLimit`: the simplex reached its iteration limit.
  void finish(bool atLimit = false);

 private:
  void fail(const std::string& text);  // ends the fit on an error
  void endProgress();                  // the hook told that the fit has ended
  // The inputs of both engines that are there when the fit starts (the
  // engines, the option files, the measured curves), each with where its
  // name comes from. After a failed trial, the first of them that has gone
  // since: every later trial would miss it too. Nothing when all are there.
  void noteInputs();
  std::optional<std::string> missingInput() const;
  std::string endText(bool atLimit) const;
  void restoreFiles();
  std::optional<std::string> runSpectra(float& epsn);
  std::optional<std::string> runNuclear(float& epsni);

  Context& c_;
  bool simplex_;
  JointProgressHook progress_;
  std::vector<JointSet> sets_;
  std::vector<std::pair<std::filesystem::path, std::string>> inputs_;
  JointLog log_;
  std::filesystem::path spcProgram_, nuclProgram_;
  std::string modelFile_;
  bool filesTaken_ = false;  // NEXTJ.res and save.res hold the user's files
  std::optional<Consent> modelWrites_;  // the trials write the model file unasked: it is put back
  std::optional<FileMark> modelMark_;   // what the window held of the model file before the fit
  bool ended_ = false;
  bool stopSaid_ = false;
  unsigned lastStop_ = 1;
  int calculations_ = 0, failures_ = 0;
  float best_;
  JointTrial last_;
};

}  // namespace orv::fe
