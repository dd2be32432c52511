// Helpers shared by the tests: temporary working directories, fixtures, and
// running an engine program the way the front-end does (no arguments, the
// working directory as current directory).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvtest {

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

}  // namespace orvtest
