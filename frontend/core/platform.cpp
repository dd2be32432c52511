/*
 * Carries out file, editor and engine requests on a POSIX system; the std::filesystem checks take
 * an error code, so a failed one comes back as false or an empty result instead of an exception.
 * An engine name goes through findEngine first, and the path it gives is what runEngine and
 * startEngine hand to the process runner. findEngine and engineSearch share programDir_ and must
 * keep to the same places and order, or the message would misreport the search.
 */
#include "frontend/core/platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace orv::fe {

namespace fs = std::filesystem;

namespace {

bool isExecutableFile(const fs::path& p) {
  std::error_code ec;
  // access alone would also accept a directory, whose execute bit only means it may be entered.
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

fs::path runningProgramDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An unreadable link gives an empty path, which the engine search skips.
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

SystemPlatform::SystemPlatform(fs::path programDir)
    : programDir_(programDir.empty() ? runningProgramDir() : std::move(programDir)) {}

bool SystemPlatform::exists(const fs::path& p) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return false;  // a directory opens, but is no file
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool SystemPlatform::copy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::equivalent(from, to, ec)) return true;  // a copy onto itself leaves the file as it is
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool SystemPlatform::remove(const fs::path& p) {
  std::error_code ec;
  return fs::remove(p, ec);
}

void SystemPlatform::editAndWait(const fs::path& p) {
  if (editor) editor(p, true);
}

void SystemPlatform::edit(const fs::path& p) {
  if (editor) editor(p, false);
}

std::optional<fs::path> SystemPlatform::findEngine(const std::string& name, const fs::path& workDir) {
  if (name.empty()) return std::nullopt;
  // With a slash, PATH is not tried: "bin/Pellam" in /w means /w/bin/Pellam or nothing.
  if (name.find('/') != std::string::npos) {
    const fs::path p = fs::path(name).is_absolute() ? fs::path(name) : workDir / name;
    if (isExecutableFile(p)) return p;
    return std::nullopt;
  }
  for (const fs::path& dir : {workDir, programDir_}) {
    // An empty dir would leave a relative path, resolved against the process's current directory.
    if (dir.empty()) continue;
    if (isExecutableFile(dir / name)) return dir / name;
  }
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (true) {
      const size_t colon = rest.find(':');
      // Without a further colon, substr takes all that is left. "/a::/b" gives "/a", "" and "/b";
      // the empty entry is passed over.
      const std::string_view dir = rest.substr(0, colon);
      if (!dir.empty() && isExecutableFile(fs::path(dir) / name)) return fs::path(dir) / name;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return std::nullopt;
}

std::string SystemPlatform::engineSearch(const std::string& name, const fs::path& workDir) {
  if (name.find('/') != std::string::npos)
    return "as " + (fs::path(name).is_absolute() ? fs::path(name) : workDir / name).string();
  std::string places = "in " + workDir.string();
  if (!programDir_.empty()) places += ", in " + programDir_.string();
  return places + " and on PATH";
}

EngineRun SystemPlatform::runEngine(const fs::path& program, const fs::path& workDir) {
  return runAndWait(program, workDir);
}

DetachedStart SystemPlatform::startEngine(const fs::path& program, const fs::path& workDir) {
  return startDetached(program, workDir);
}

bool SystemPlatform::setCurrentDir(const fs::path& dir) {
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return false;
  return ::chdir(dir.c_str()) == 0;
}

}  // namespace orv::fe
