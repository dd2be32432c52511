#include "frontend/platform/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace orv::fe {

namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

struct Target {
  fs::path program;  // absolute
  fs::path dir;      // absolute
  std::string error;
};

// The absolute program and directory, or why the program cannot start there.
// QProcess would fail on these too, but without saying which file is wrong.
Target resolve(const fs::path& program, const fs::path& workDir) {
  Target t;
  std::error_code ec;
  t.dir = fs::absolute(workDir, ec);
  t.program = program.is_absolute() ? program : t.dir / program;
  if (!fs::is_directory(t.dir, ec)) {
    t.error = "no working directory " + t.dir.string();
  } else if (!fs::exists(t.program, ec)) {
    t.error = "no file " + t.program.string();
  } else if (fs::is_directory(t.program, ec)) {
    t.error = t.program.string() + " is a directory";
  } else if (::access(t.program.c_str(), X_OK) != 0) {
    t.error = t.program.string() + " is not executable";
  }
  return t;
}

void prepare(QProcess& p, const Target& t) {
  p.setProgram(qpath(t.program));
  p.setArguments({});
  p.setWorkingDirectory(qpath(t.dir));
  p.setStandardInputFile(QProcess::nullDevice());
}

std::string startError(const QProcess& p, const Target& t) {
  return t.program.string() + " could not be started: " + p.errorString().toStdString();
}

// Keeps the end of a stream of output: enough bytes for the last lines,
// however much the engine writes.
class OutputTail {
 public:
  void add(const QByteArray& bytes) {
    text_.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (text_.size() > kKeep * 2) text_.erase(0, text_.size() - kKeep);
  }

  std::vector<std::string> lastLines(int count) const {
    std::vector<std::string> lines;
    size_t end = text_.size();
    if (end > 0 && text_[end - 1] == '\n') --end;  // the final line end closes the last line
    while (end > 0 && static_cast<int>(lines.size()) < count) {
      const size_t nl = text_.rfind('\n', end - 1);
      const size_t begin = nl == std::string::npos ? 0 : nl + 1;
      std::string line = text_.substr(begin, end - begin);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.insert(lines.begin(), std::move(line));
      if (nl == std::string::npos) break;
      end = nl;
    }
    return lines;
  }

 private:
  static constexpr size_t kKeep = 64 * 1024;
  std::string text_;
};

// The process's state letter and start time from /proc/<pid>/stat; false
// when there is no such entry.
bool procStat(pid_t pid, char& state, unsigned long long& startTicks) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t close = line.rfind(')');  // the command name may hold blanks and parentheses
  if (close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 1));
  std::string field;
  if (!(rest >> state)) return false;
  // Fields 4 to 21 lie between the state (3) and the start time (22).
  for (int i = 4; i <= 21; ++i) {
    if (!(rest >> field)) return false;
  }
  return static_cast<bool>(rest >> startTicks);
}

}  // namespace

EngineRun runAndWait(const fs::path& program, const fs::path& workDir, const std::function<void()>& waitHook,
                     int tailLines) {
  EngineRun run;
  const Target t = resolve(program, workDir);
  if (!t.error.empty()) {
    run.error = t.error;
    return run;
  }
  QProcess p;
  prepare(p, t);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QIODevice::ReadOnly);
  if (!p.waitForStarted(-1)) {
    run.error = startError(p, t);
    return run;
  }
  run.started = true;
  OutputTail tail;
  while (!p.waitForFinished(kWaitHookMs)) {
    tail.add(p.readAll());
    if (p.state() == QProcess::NotRunning) break;  // already collected, e.g. by the hook's event processing
    if (waitHook) waitHook();
  }
  tail.add(p.readAll());
  run.tail = tail.lastLines(tailLines);
  run.signalled = p.exitStatus() == QProcess::CrashExit;
  run.code = p.exitCode();  // on a crash QProcess gives the signal number here
  return run;
}

fs::path consoleFile(const fs::path& program, const fs::path& workDir) {
  return workDir / (program.filename().string() + ".out");
}

DetachedStart startDetached(const fs::path& program, const fs::path& workDir) {
  DetachedStart start;
  const Target t = resolve(program, workDir);
  if (!t.error.empty()) {
    start.error = t.error;
    return start;
  }
  QProcess p;
  prepare(p, t);
  const fs::path out = consoleFile(t.program, t.dir);
  std::error_code ec;
  const bool hadOut = fs::exists(out, ec);
  p.setStandardOutputFile(qpath(out), QIODevice::Append);
  p.setStandardErrorFile(qpath(out), QIODevice::Append);
  qint64 pid = 0;
  if (!p.startDetached(&pid) || pid <= 0) {
    start.error = startError(p, t);
    // The console file is opened before the program is loaded; a start that
    // failed leaves no new empty one behind.
    if (!hadOut && fs::is_regular_file(out, ec) && fs::file_size(out, ec) == 0) fs::remove(out, ec);
    return start;
  }
  start.started = true;
  start.engine = DetachedEngine(static_cast<pid_t>(pid));
  return start;
}

DetachedEngine::DetachedEngine(pid_t pid) : pid_(pid) {
  char state = 0;
  if (pid > 0 && !procStat(pid, state, startTicks_)) startTicks_ = 0;
}

bool DetachedEngine::running() const {
  if (pid_ <= 0) return false;
  // A detached engine is adopted by init or by a subreaper. Should that be
  // this process, the ended engine waits here to be collected.
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) return false;
  if (::kill(pid_, 0) != 0 && errno == ESRCH) return false;
  char state = 0;
  unsigned long long ticks = 0;
  if (!procStat(pid_, state, ticks)) {
    std::error_code ec;
    return !fs::exists("/proc/self/stat", ec);  // gone since the signal test, or no /proc to ask
  }
  if (state == 'Z' || state == 'X') return false;  // ended, not yet collected by its new parent
  return startTicks_ == 0 || ticks == startTicks_;
}

}  // namespace orv::fe
