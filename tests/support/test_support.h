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

struct RunResult {
  int status = -1;      // exit status, or -1 when the program did not exit normally
  std::string output;   // console output, standard output and error together
};

// Runs program `name` from binDir() in directory `dir`, standard input empty.
RunResult runEngine(const std::string& name, const fs::path& dir);

}  // namespace orvtest
