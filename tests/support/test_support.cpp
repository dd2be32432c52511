/*
 * Gives tests scratch directories, whole-file text access and ways to run an engine program and
 * steer it. The line edits read a file into a vector of lines, change it and write the whole file
 * back, and the numeric readers build on the same line splitting. Directory and working-directory
 * changes are tied to object lifetimes, so they are undone when a test leaves early by an
 * exception. The stop-file service runs a thread beside the engine and must exist before the
 * engine starts.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace orvtest {

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("orvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // create_directory returns false for a name already taken as well as on an error; either way
    // another random name is tried.
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path sourceDir() { return fs::path(ORVANE_SOURCE_DIR); }
fs::path binDir() { return fs::path(ORVANE_BIN_DIR); }
fs::path dataDir() { return sourceDir() / "tests" / "data"; }

void copyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  out << text;
}

std::vector<std::string> readLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(p));
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

// A blank line, or one that starts with a word, still gives an empty row, so row i is line i + 1.
// "1.5 2 abc 3" gives {1.5, 2}.
Table numbers(const fs::path& p) {
  Table t;
  for (const std::string& line : readLines(p)) {
    std::istringstream in(line);
    std::vector<double> row;
    double v;
    while (in >> v) row.push_back(v);
    t.push_back(row);
  }
  return t;
}

// Short rows leave no gap: rows {1, 2}, {3}, {4, 5} give columns {1, 3, 4} and {2, 5}, so an index
// in a later column need not match a line.
Table columns(const fs::path& p, int skip) {
  Table cols;
  const Table rows = numbers(p);
  for (size_t i = static_cast<size_t>(skip); i < rows.size(); ++i)
    for (size_t c = 0; c < rows[i].size(); ++c) {
      if (cols.size() <= c) cols.emplace_back();
      cols[c].push_back(rows[i][c]);
    }
  return cols;
}

// The old directory is saved before the change. The current directory belongs to the whole
// process, so other threads see the change too.
CwdGuard::CwdGuard(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }

CwdGuard::~CwdGuard() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

void writeLines(const fs::path& p, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  writeFile(p, text);
}

void setLine(const fs::path& p, int lineNo, const std::string& text) {
  auto lines = readLines(p);
  if (lineNo < 1 || lineNo > static_cast<int>(lines.size())) throw std::runtime_error("no line to set in " + p.string());
  lines[static_cast<size_t>(lineNo - 1)] = text;
  writeLines(p, lines);
}

void insertLine(const fs::path& p, int lineNo, const std::string& text) {
  auto lines = readLines(p);
  // One past the last line is allowed and appends: with 3 lines, lineNo 4 inserts at the end.
  if (lineNo < 1 || lineNo > static_cast<int>(lines.size()) + 1) throw std::runtime_error("no place to insert in " + p.string());
  lines.insert(lines.begin() + (lineNo - 1), text);
  writeLines(p, lines);
}

void keepLines(const fs::path& p, int count) {
  auto lines = readLines(p);
  if (count < static_cast<int>(lines.size())) lines.resize(static_cast<size_t>(count));
  writeLines(p, lines);
}

std::vector<std::string> listFiles(const fs::path& dir) {
  std::vector<std::string> names;
  // Subdirectories are listed too; sorting is needed because directory iteration has no set order.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ExampleDir::ExampleDir() { copyTree(sourceDir() / "examples", dir.path()); }

RunResult runEngine(const std::string& name, const fs::path& dir) {
  const std::string exe = (binDir() / name).string();
  // With && the engine is not started when cd fails, and the shell's nonzero status is returned
  // instead.
  const std::string cmd = "cd '" + dir.string() + "' && '" + exe + "' </dev/null 2>&1";
  RunResult r;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

StopFeeder::StopFeeder(const fs::path& dir, std::vector<int> values)
    : path_(dir / "STOP.INP"), values_(std::move(values)) {
  // A leftover STOP.INP would make mkfifo fail.
  std::error_code ec;
  fs::remove(path_, ec);
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path_.string());
  // Both ends before the engine starts, so that no open of the engine goes
  // unseen.
  pipe_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
  // The watch is added after the service's own open, which therefore raises no event and uses up
  // no value.
  watch_ = ::inotify_init1(IN_NONBLOCK);
  if (pipe_ < 0 || watch_ < 0 || ::inotify_add_watch(watch_, path_.c_str(), IN_OPEN) < 0) {
    // A constructor that throws gets no destructor call, so the descriptors are closed here.
    if (pipe_ >= 0) ::close(pipe_);
    if (watch_ >= 0) ::close(watch_);
    throw std::runtime_error("cannot serve the pipe " + path_.string());
  }
  thread_ = std::thread([this] { serve(); });
}

StopFeeder::~StopFeeder() { finish(); }

// The thread is joined before the descriptors it uses are closed. A second call, as from the
// destructor, finds nothing to join or close.
void StopFeeder::finish() {
  done_ = true;
  if (thread_.joinable()) thread_.join();
  if (watch_ >= 0) ::close(watch_);
  if (pipe_ >= 0) ::close(pipe_);
  watch_ = pipe_ = -1;
}

// One value per opening of the pipe by the engine. The service holds the
// pipe open itself for the whole run, so an engine's open never waits and
// never meets an end of file without a value: each open (an inotify open
// event) is answered with the next value, one line, which the engine reads
// and closes. A write end opened and closed per read would let the engine's
// next read attach while it was still open and find nothing but its end.
void StopFeeder::serve() {
  size_t k = 0;
  while (!done_) {
    pollfd p{watch_, POLLIN, 0};
    // The 5 ms timeout lets the loop notice done_ even when no open arrives.
    if (::poll(&p, 1, 5) <= 0) continue;
    alignas(inotify_event) char buf[4096];
    const ssize_t got = ::read(watch_, buf, sizeof buf);
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->mask & IN_OPEN) {
        // With values {1, 0}, the first three opens are answered 1, 0, 1.
        const std::string text = std::to_string(k < values_.size() ? values_[k] : 1) + "\n";
        const ssize_t n = ::write(pipe_, text.data(), text.size());
        (void)n;
        ++k;
        reads_ = static_cast<int>(k);
      }
      // Event records vary in size: a fixed header is followed by len bytes of name, and one read
      // may return several.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
}

}  // namespace orvtest

