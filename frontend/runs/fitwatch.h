// A fit started beside the front-end (the Fitting menu), as its console
// window follows it: the time since its start, where the fit stands by its
// protocol, and at its end how it ended and which display command loads its
// results. No window here: the Qt console window shows these lines.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/platform/process.h"
#include "frontend/runs/protocol.h"

namespace orv::fe {

// "0:07", "12:34", "1:02:03".
std::string elapsedText(std::chrono::seconds s);

class FitWatch {
 public:
  // `program` as started in `workDir`; its protocol is known by the
  // program's name (engineProtocolOf), else there is none to follow.
  // `startedAt`: a protocol last written before it is an earlier run's.
  FitWatch(const std::filesystem::path& program, const std::filesystem::path& workDir,
           std::filesystem::file_time_type startedAt);

  // Reads what the protocol has grown by since the last call (from its
  // start again when it was written anew).
  void poll();
  const EngineProtocol* protocol() const { return protocol_; }
  const FitProgress& progress() const { return reader_ ? reader_->progress() : none_; }
  // progressText, or empty when there is nothing to say yet.
  std::string progressLine() const;

  // The lines said at the end. `end`: how the engine ended (nothing when it
  // is not known); `tail`: its last lines of output. A clean end (status 0)
  // with STOP.INP holding 0 was the user's stop ("stopped by the user after
  // N evaluations"); another clean end "ended by itself" with the
  // evaluations and the best merit; a failure says the status or signal and
  // the last lines, as a waited run's failure is said. After a clean end:
  // "Load its results with <display command>."
  std::vector<std::string> endLines(const std::string& name, const std::optional<EngineEnd>& end,
                                    const std::vector<std::string>& tail);

 private:
  std::filesystem::path workDir_;
  std::filesystem::file_time_type startedAt_;
  const EngineProtocol* protocol_;
  std::optional<ProtocolProgress> reader_;
  FitProgress none_;
  std::uintmax_t offset_ = 0;
};

}  // namespace orv::fe
