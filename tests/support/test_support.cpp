#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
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
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ExampleDir::ExampleDir() { copyTree(sourceDir() / "examples", dir.path()); }

RunResult runEngine(const std::string& name, const fs::path& dir) {
  const std::string exe = (binDir() / name).string();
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

}  // namespace orvtest
