// A front-end at its start in a fresh working directory: the view after its
// initial update, a scripted user, a fake platform, and the context the
// commands take.
#pragma once

#include <clocale>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/core/context.h"
#include "frontend/support/doubles.h"
#include "support/test_support.h"

namespace orvtest {

struct FrontEnd {
  TempDir dir;
  std::unique_ptr<orv::fe::COrvaneView> view = std::make_unique<orv::fe::COrvaneView>();
  ScriptedUi ui;
  FakePlatform platform;
  orv::fe::Context ctx{*view, ui, platform};

  FrontEnd() { view->OnInitialUpdate(dir.path().string()); }
  fs::path operator/(const std::string& name) const { return dir / name; }
};

// Members against the values their files hold, as a table of named rows.
struct Value {
  const char* name;
  double actual, expected;
};
inline void expectValues(const std::vector<Value>& values) {
  for (const Value& v : values) EXPECT_FLOAT_EQ(v.actual, v.expected) << v.name;
}

// The bytes of every file of a folder, by name: what a command wrote shows
// as a difference of two of these.
inline std::map<std::string, std::string> folderBytes(const fs::path& dir) {
  std::map<std::string, std::string> bytes;
  for (const std::string& name : listFiles(dir))
    if (fs::is_regular_file(dir / name)) bytes[name] = readFile(dir / name);
  return bytes;
}

// A front-end whose working directory is a copy of an example folder
// (examples/ or one of its subfolders).
struct ExampleFrontEnd : FrontEnd {
  explicit ExampleFrontEnd(const std::string& sub = "") {
    const fs::path from = sourceDir() / "examples" / sub;
    for (const auto& e : fs::directory_iterator(from))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename().string());
  }
};

// The process locale for the life of the object; the locales the tests run
// under are made by scripts/deps.sh, and a missing one fails the test.
class LocaleScope {
 public:
  explicit LocaleScope(const std::string& name) {
    ok_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

inline const char* const kGermanLocale = "de_DE.UTF-8";

// LF line ends turned into CRLF, as a file saved on Windows.
inline std::string crlf(const std::string& text) {
  std::string t;
  for (char c : text) {
    if (c == '\n') t += '\r';
    t += c;
  }
  return t;
}

inline fs::path goldenDir() { return dataDir() / "frontend" / "golden"; }

}  // namespace orvtest
