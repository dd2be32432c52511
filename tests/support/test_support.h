// Helpers shared by the tests: temporary working directories, fixtures, and
// running an engine program the way the front-end does (no arguments, the
// working directory as current directory).
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"

namespace orvtest {

// Whether `part` occurs in `s`.
inline bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The message of the orv::InputError that f throws, or "" when it throws none.
template <class F>
std::string inputError(F f) {
  try {
    f();
  } catch (const orv::InputError& e) {
    return e.what();
  }
  return "";
}

namespace fs = std::filesystem;

// A fresh directory under the system temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

fs::path sourceDir();                 // the project's source tree
fs::path binDir();                    // where the engine programs are built
fs::path dataDir();                   // tests/data

void copyTree(const fs::path& from, const fs::path& to);  // files of a folder, recursively
std::string readFile(const fs::path& p);
void writeFile(const fs::path& p, const std::string& text);
std::vector<std::string> readLines(const fs::path& p);
// The numbers of a text file, line by line (a line's numbers up to its first
// word that is not a number).
using Table = std::vector<std::vector<double>>;
Table numbers(const fs::path& p);
// The same numbers column by column, the first `skip` lines left out.
Table columns(const fs::path& p, int skip = 0);

// Makes a directory the current one for the life of the guard, so that the
// phases find their files by the relative names the engines use.
class CwdGuard {
 public:
  explicit CwdGuard(const fs::path& dir);
  ~CwdGuard();
  CwdGuard(const CwdGuard&) = delete;
  CwdGuard& operator=(const CwdGuard&) = delete;

 private:
  fs::path old_;
};

// Line edits of a text file, lines counted from 1.
void setLine(const fs::path& p, int lineNo, const std::string& text);     // replace a line
void insertLine(const fs::path& p, int lineNo, const std::string& text);  // new line lineNo
void keepLines(const fs::path& p, int count);                             // drop the lines after count
void writeLines(const fs::path& p, const std::vector<std::string>& lines);

// The files of a directory, by name, sorted.
std::vector<std::string> listFiles(const fs::path& dir);

// A copy of examples/ in a fresh temporary directory.
struct ExampleDir {
  TempDir dir;
  ExampleDir();
  fs::path operator/(const std::string& name) const { return dir / name; }
};

struct RunResult {
  int status = -1;      // exit status, or -1 when the program did not exit normally
  std::string output;   // console output, standard output and error together
};

// Runs program `name` from binDir() in directory `dir`, standard input empty.
RunResult runEngine(const std::string& name, const fs::path& dir);

// Serves the stop file STOP.INP of directory `dir` as a named pipe while an
// engine runs, so that a test decides what each read of the file finds: the
// given values in order, then 1 (go on) for every further read. finish()
// (or the destructor) ends the service once the engine has ended.
class StopFeeder {
 public:
  StopFeeder(const fs::path& dir, std::vector<int> values);
  ~StopFeeder();
  StopFeeder(const StopFeeder&) = delete;
  StopFeeder& operator=(const StopFeeder&) = delete;
  void finish();
  int reads() const { return reads_.load(); }  // reads served

 private:
  void serve();
  fs::path path_;
  std::vector<int> values_;
  std::atomic<bool> done_{false};
  std::atomic<int> reads_{0};
  int pipe_ = -1;   // the service's own end, read and write
  int watch_ = -1;  // inotify: the opens of the pipe
  std::thread thread_;
};

}  // namespace orvtest
