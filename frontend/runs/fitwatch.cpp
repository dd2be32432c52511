/*
 * Follows a running fit through the protocol file its engine writes, and words the outcome at the
 * end. poll() hands newly appended bytes to the protocol reader, with offset_ marking how much the
 * reader has already had, and progressLine() words what it has gathered. endLines() polls once
 * more before it chooses between a failure, a user's stop and an end of its own.
 */
#include "frontend/runs/fitwatch.h"

#include <fstream>

#include "frontend/core/cformat.h"
#include "frontend/core/stopfile.h"
#include "frontend/runs/enginerun.h"

namespace orv::fe {

namespace fs = std::filesystem;

std::string elapsedText(std::chrono::seconds s) {
  const long long t = s.count() < 0 ? 0 : s.count();
  if (t >= 3600) return cfmt("%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
  return cfmt("%lld:%02lld", t / 60, t % 60);
}

FitWatch::FitWatch(const fs::path& program, const fs::path& workDir, fs::file_time_type startedAt)
    : workDir_(workDir), startedAt_(startedAt), protocol_(engineProtocolOf(program)) {
  // reader_ is set exactly when protocol_ is not null, so testing reader_ alone is enough before
  // protocol_ is dereferenced.
  if (protocol_) reader_.emplace(*protocol_);
}

void FitWatch::poll() {
  if (!reader_) return;
  const fs::path file = workDir_ / protocol_->file;
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec || written < startedAt_) return;  // not yet written by this run
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return;
  if (size < offset_) {  // written anew
    reader_->reset();
    offset_ = 0;
  }
  if (size == offset_) return;
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset_));
  std::string bytes(static_cast<size_t>(size - offset_), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  // Counts only the bytes really read: after a short read or a failed open the rest is left for
  // the next poll.
  offset_ += bytes.size();
  reader_->feed(bytes);
}

std::string FitWatch::progressLine() const { return reader_ ? progressText(*protocol_, reader_->progress()) : ""; }

std::vector<std::string> FitWatch::endLines(const std::string& name, const std::optional<EngineEnd>& end,
                                            const std::vector<std::string>& tail) {
  poll();
  if (reader_) reader_->feed("\n");  // a last line without its line end
  std::vector<std::string> lines;
  // A failure is settled before STOP.INP is looked at, so a crash is not reported as a user's
  // stop. An unknown end (`end` empty) passes on to the lines below, but gets no display command.
  if (end && (end->signalled || end->code != 0)) {
    EngineRun run;
    run.started = true;
    run.signalled = end->signalled;
    run.code = end->code;
    run.tail = tail;
    const std::string text = runFailureText(name, run, "");
    // Cuts the text at its line ends: "a\nb" gives "a" and "b".
    for (size_t begin = 0; begin <= text.size();) {
      const size_t nl = text.find('\n', begin);
      lines.push_back(text.substr(begin, nl == std::string::npos ? std::string::npos : nl - begin));
      if (nl == std::string::npos) break;
      begin = nl + 1;
    }
    return lines;
  }
  const std::optional<FitProgress> f =
      reader_ ? std::optional<FitProgress>(reader_->progress()) : std::optional<FitProgress>();
  if (readStopFile(workDir_ / kStopFile) == 0) {
    lines.push_back(name + " " + userStopText(f));
  } else {
    lines.push_back(name + " ended by itself" + afterEvaluations(f ? f->evaluations : 0));
  }
  if (f && f->best) lines.push_back(cfmt("best merit %.7g", *f->best));
  if (end && protocol_) lines.push_back(cfmt("Load its results with %s.", protocol_->display));
  return lines;
}

}  // namespace orv::fe
