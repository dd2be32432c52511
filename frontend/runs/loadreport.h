// What a display command or a graph window could not load: the files the run
// should have made and did not, the lines of a result file that are not
// numbers, a curve file shorter than its measured curve, a merit that could
// not be read. Whatever could be read is drawn; the losses are said once, at
// the end, in one message box (a line each) and on the status bar. A load
// that lost nothing puts the status bar back to its idle text.
#pragma once

#include <string>
#include <vector>

#include "frontend/core/context.h"
#include "frontend/core/messages.h"
#include "frontend/core/ui.h"
#include "frontend/runs/resultfiles.h"

namespace orv::fe {

class LoadReport {
 public:
  // A fixed text: a file that is missing, a profile beyond the capacity.
  void missing(msg::Text text) { add(std::string(text)); }

  // A result file that cannot be read, by the program's text for it (which
  // may name no file: "CAN NOT FIND FILE:  NuclGraph"), then the file itself
  // on a line of its own ("N_Refl.res cannot be opened.").
  void missingResult(Context& c, msg::Text text, const std::string& file);

  // A number the reader refused (beyond the range of a float), as the
  // settings readers say it.
  void refused(std::string text) { add(std::move(text)); }

  // The lines of curve file `file` passed over, with the points drawn (a file
  // without a point at all is said too); nothing when all was read.
  void curve(const std::string& file, const Unread& u, int drawn);

  // A curve file of `drawn` points compared with a measured curve of
  // `measured` points (file `measuredFile`): said as curve() says it, and
  // when it holds fewer lines than the measured curve has points.
  void againstMeasured(const std::string& file, const Unread& u, int drawn, int measured,
                       const std::string& measuredFile);

  // A depth profile: what stopped it before the `given` points it holds.
  void profile(const std::string& file, const Unread& u, int drawn, int given);

  // A merit file of which `found` numbers were read where `needed` are:
  // `merit` (its name on the graph) is not shown.
  void merit(const std::string& file, const Unread& u, int found, int needed, const char* merit);

  // A merit file that the last run did not write: `merit` is not shown.
  void staleMerit(const std::string& file, const char* merit);

  // Why nothing of a run is loaded, already said when the run ended: on the
  // status bar only.
  void note(std::string text);

  bool empty() const { return lines_.empty(); }
  // The message: a line per loss, in the order met.
  std::string text() const;

  // Says the losses (nothing when there are none) and sets the status bar:
  // the notes, then the losses.
  void say(Ui& ui) const;

 private:
  // A loss once, however often its file is read.
  void add(std::string line);

  std::vector<std::string> lines_, notes_;
};

}  // namespace orv::fe
