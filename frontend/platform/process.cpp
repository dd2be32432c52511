#include "frontend/platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <cerrno>
#include <cstring>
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

namespace {

// In a forked child (only async-signal-safe calls): closes every descriptor
// from 3 on but `keep` (-1: none), so that no file of the front-end (its
// display connection among them) stays open in the engine or its waiter.
void closeInheritedFiles(int keep1, int keep2) {
  long last = ::sysconf(_SC_OPEN_MAX);
  if (last < 0 || last > 65536) last = 65536;
  for (int fd = 3; fd < last; ++fd)
    if (fd != keep1 && fd != keep2) ::close(fd);
}

bool readAll(int fd, void* buf, size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

void writeAll(int fd, const void* buf, size_t n) {
  const auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    const ssize_t r = ::write(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    p += r;
    n -= static_cast<size_t>(r);
  }
}

}  // namespace

DetachedStart startDetached(const fs::path& program, const fs::path& workDir) {
  DetachedStart start;
  const Target t = resolve(program, workDir);
  if (!t.error.empty()) {
    start.error = t.error;
    return start;
  }
  const fs::path out = consoleFile(t.program, t.dir);
  std::error_code ec;
  const bool hadOut = fs::exists(out, ec);
  const std::string prog = t.program.string(), dir = t.dir.string();
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (outFd < 0) {
    start.error = prog + " could not be started: cannot write " + out.string() + ": " + std::strerror(errno);
    return start;
  }
  const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int endPipe[2] = {-1, -1}, execPipe[2] = {-1, -1};
  if (nullFd < 0 || ::pipe2(endPipe, O_CLOEXEC) != 0 || ::pipe2(execPipe, O_CLOEXEC) != 0) {
    start.error = prog + " could not be started: " + std::strerror(errno);
    for (int fd : {outFd, nullFd, endPipe[0], endPipe[1], execPipe[0], execPipe[1]})
      if (fd >= 0) ::close(fd);
    return start;
  }
  std::vector<char> path(prog.begin(), prog.end());
  path.push_back('\0');
  char* argv[] = {path.data(), nullptr};

  const pid_t waiter = ::fork();
  if (waiter == 0) {
    // The waiter: a session of its own, then the engine as its child.
    ::setsid();
    const pid_t engine = ::fork();
    if (engine == 0) {
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (::chdir(dir.c_str()) == 0 && ::dup2(nullFd, 0) == 0 && ::dup2(outFd, 1) == 1 && ::dup2(outFd, 2) == 2) {
        closeInheritedFiles(execPipe[1], -1);
        ::execv(path.data(), argv);
      }
      const int e = errno;
      writeAll(execPipe[1], &e, sizeof e);
      ::_exit(127);
    }
    const int e = errno;
    writeAll(endPipe[1], &engine, sizeof engine);
    if (engine < 0) writeAll(execPipe[1], &e, sizeof e);
    closeInheritedFiles(endPipe[1], -1);  // execPipe[1] too: the front-end sees the exec
    if (engine < 0) ::_exit(127);
    ::signal(SIGPIPE, SIG_IGN);  // a front-end that has ended reads no more
    int status = 0;
    while (::waitpid(engine, &status, 0) < 0 && errno == EINTR) {
    }
    writeAll(endPipe[1], &status, sizeof status);
    ::_exit(0);
  }
  const int forkErrno = errno;
  for (int fd : {outFd, nullFd, endPipe[1], execPipe[1]}) ::close(fd);
  pid_t pid = -1;
  int execErrno = 0;
  const bool started = waiter > 0 && readAll(endPipe[0], &pid, sizeof pid) && pid > 0 &&
                       !readAll(execPipe[0], &execErrno, sizeof execErrno);
  ::close(execPipe[0]);
  if (!started) {
    if (waiter > 0) {
      while (::waitpid(waiter, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    ::close(endPipe[0]);
    const int e = waiter < 0 ? forkErrno : execErrno;
    start.error = prog + " could not be started: " + std::strerror(e != 0 ? e : ECHILD);
    // The console file is opened before the program is loaded; a start that
    // failed leaves no new empty one behind.
    if (!hadOut && fs::is_regular_file(out, ec) && fs::file_size(out, ec) == 0) fs::remove(out, ec);
    return start;
  }
  ::fcntl(endPipe[0], F_SETFL, O_NONBLOCK);
  start.started = true;
  start.engine = DetachedEngine(pid, waiter, endPipe[0]);
  return start;
}

struct DetachedEngine::EndWatch {
  pid_t waiter = 0;
  int fd = -1;
  std::optional<EngineEnd> end;
  ~EndWatch() {
    if (fd >= 0) ::close(fd);
  }
  // Takes the status when the waiter has written it; collects the waiter.
  void look() {
    if (end || fd < 0) return;
    int status = 0;
    const ssize_t r = ::read(fd, &status, sizeof status);
    if (r < 0 && (errno == EAGAIN || errno == EINTR)) return;
    ::close(fd);
    fd = -1;
    while (::waitpid(waiter, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (r != static_cast<ssize_t>(sizeof status)) return;  // the waiter ended without a word
    EngineEnd e;
    e.signalled = WIFSIGNALED(status);
    e.code = e.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    end = e;
  }
};

DetachedEngine::DetachedEngine(pid_t pid, pid_t waiter, int endFd) : DetachedEngine(pid) {
  watch_ = std::make_shared<EndWatch>();
  watch_->waiter = waiter;
  watch_->fd = endFd;
}

std::optional<EngineEnd> DetachedEngine::end() const {
  if (!watch_) return std::nullopt;
  watch_->look();
  return watch_->end;
}

DetachedEngine::DetachedEngine(pid_t pid) : pid_(pid) {
  char state = 0;
  if (pid > 0 && !procStat(pid, state, startTicks_)) startTicks_ = 0;
}

bool DetachedEngine::running() const {
  if (pid_ <= 0) return false;
  if (watch_) {
    // Its waiter writes how it ended once it has collected it: until that
    // word (or the waiter's end without one) it counts as running, so that
    // an engine seen ended has its end known.
    watch_->look();
    return !watch_->end && watch_->fd >= 0;
  }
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
