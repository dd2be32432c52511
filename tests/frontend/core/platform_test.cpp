// The system platform: where an engine name leads, and the file operations
// of the working directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "frontend/core/platform.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using orv::fe::SystemPlatform;

void makeProgram(const fs::path& p, bool executable = true) {
  fs::create_directories(p.parent_path());
  orvtest::writeFile(p, "#!/bin/sh\n");
  ::chmod(p.c_str(), executable ? 0755 : 0644);
}

// PATH for the life of the object.
class PathScope {
 public:
  explicit PathScope(const std::string& path) {
    if (const char* p = std::getenv("PATH")) old_ = p;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~PathScope() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(FindEngine, WorkingDirectoryThenProgramDirectoryThenPath) {
  orvtest::TempDir root;
  const fs::path work = root / "work dir", program = root / "bin", onPath = root / "path";
  fs::create_directories(work);
  makeProgram(program / "Pellam");
  makeProgram(program / "Gostrin");
  makeProgram(work / "Gostrin");
  makeProgram(onPath / "Tobrik");
  makeProgram(onPath / "Pellam");
  makeProgram(work / "Varnel", false);  // not executable
  fs::create_directories(work / "VarnelSx");  // a directory
  makeProgram(work / "engines" / "My Engine");
  makeProgram(root / "abs" / "Eng");

  PathScope path("/nonexistent:" + onPath.string());
  SystemPlatform p(program);
  struct Case {
    std::string name;
    std::optional<fs::path> found;
  };
  const Case cases[] = {
      {"Gostrin", work / "Gostrin"},             // the working directory first
      {"Pellam", program / "Pellam"},            // then beside the program
      {"Tobrik", onPath / "Tobrik"},             // then PATH
      {"Varnel", std::nullopt},                  // only an executable counts
      {"VarnelSx", std::nullopt},                // and only a file
      {"engines/My Engine", work / "engines" / "My Engine"},  // a path is relative to the working directory
      {"engines/Gostrin", std::nullopt},         // and is not searched for
      {(root / "abs" / "Eng").string(), root / "abs" / "Eng"},
      {"Missing", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(p.findEngine(c.name, work), c.found) << c.name;
}

TEST(FindEngine, TheBuiltEnginesLieBesideTheProgram) {
  orvtest::TempDir work;
  PathScope path("/nonexistent");
  SystemPlatform p;  // the directory of this test program, where the build puts the engines
  EXPECT_EQ(p.findEngine("PellamSx", work.path()), orvtest::binDir() / "PellamSx");
}

TEST(PlatformFiles, CopyExistsRemove) {
  orvtest::TempDir d;
  SystemPlatform p;
  orvtest::writeFile(d / "a", "one\r\n");
  orvtest::writeFile(d / "b", "old and longer");
  EXPECT_TRUE(p.exists(d / "a"));
  EXPECT_FALSE(p.exists(d / "none"));
  fs::create_directory(d / "dir");
  EXPECT_FALSE(p.exists(d / "dir"));
  EXPECT_TRUE(p.copy(d / "a", d / "b"));
  EXPECT_EQ(orvtest::readFile(d / "b"), "one\r\n");
  EXPECT_TRUE(p.copy(d / "a", d / "a"));  // onto itself: unchanged
  EXPECT_EQ(orvtest::readFile(d / "a"), "one\r\n");
  EXPECT_FALSE(p.copy(d / "none", d / "c"));
  EXPECT_FALSE(p.exists(d / "c"));
  EXPECT_TRUE(p.remove(d / "b"));
  EXPECT_FALSE(p.remove(d / "b"));
  // Without an editor plugged in, an edit returns at once, the file as it was.
  p.editAndWait(d / "a");
  EXPECT_EQ(orvtest::readFile(d / "a"), "one\r\n");
  int calls = 0;
  p.editor = [&](const fs::path& f, bool wait) {
    ++calls;
    EXPECT_EQ(f, d / "a");
    EXPECT_EQ(wait, calls == 1);
  };
  p.editAndWait(d / "a");
  p.edit(d / "a");
  EXPECT_EQ(calls, 2);
}

TEST(PlatformFiles, CurrentDirectory) {
  orvtest::TempDir d;
  fs::create_directory(d / "in");
  orvtest::writeFile(d / "file", "x");
  const fs::path before = fs::current_path();
  SystemPlatform p;
  EXPECT_FALSE(p.setCurrentDir(d / "none"));
  EXPECT_FALSE(p.setCurrentDir(d / "file"));
  EXPECT_FALSE(p.setCurrentDir(""));
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(p.setCurrentDir(d / "in"));
  EXPECT_EQ(fs::current_path(), fs::canonical(d / "in"));
  fs::current_path(before);
}

}  // namespace
