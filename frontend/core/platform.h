// The system as the front-end's logic sees it: files of the working
// directory, the text editor, and where the engine programs are. Paths given
// here are whole paths (the view joins every name to the working directory,
// COrvaneView::file); nothing depends on the process's current directory.
// The commands still make the working directory current where a user of the
// program expects it to be (a shell started from it, a file dialog opened
// without a folder), through setCurrentDir.
//
// Engine runs go through the process runner of frontend/platform: the
// engine gets no arguments, the working directory as its current directory
// and the null device as its standard input, and no shell takes part.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "frontend/platform/process.h"

namespace orv::fe {

class Platform {
 public:
  virtual ~Platform() = default;

  // Whether the file can be opened for reading (a directory is no file).
  virtual bool exists(const std::filesystem::path& p) = 0;
  // A byte copy that replaces the target; false when nothing was copied.
  virtual bool copy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Deletes a file; false when there was none to delete (not an error).
  virtual bool remove(const std::filesystem::path& p) = 0;

  // Opens the file in the text editor and returns when the editor is
  // closed. When no editor can be started it returns at once and the caller
  // reads the file back unchanged.
  virtual void editAndWait(const std::filesystem::path& p) = 0;
  // Opens the file in the text editor and returns at once.
  virtual void edit(const std::filesystem::path& p) = 0;

  // The executable an engine name stands for. A name holding a slash is a
  // path (relative ones to the working directory); a bare name is looked for
  // in the working directory, then beside the front-end program, then on
  // PATH. Only an executable regular file counts.
  virtual std::optional<std::filesystem::path> findEngine(const std::string& name,
                                                          const std::filesystem::path& workDir) = 0;
  // Where findEngine looks for `name`, for a message: "as <path>" for a
  // path, "in <working directory>, in <program directory> and on PATH" for
  // a bare name.
  virtual std::string engineSearch(const std::string& name, const std::filesystem::path& workDir) = 0;

  // Runs the engine `program` (a path findEngine gave) in `workDir` and
  // returns when it has ended (runAndWait). The shell shows its wait window
  // meanwhile.
  virtual EngineRun runEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) = 0;
  // Starts the engine and returns at once; it runs on beside the front-end
  // with its output in <program>.out of `workDir` (startDetached).
  virtual DetachedStart startEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) = 0;

  // Makes an existing directory the process's current directory; false, and
  // nothing changed, when it does not exist or cannot be entered.
  virtual bool setCurrentDir(const std::filesystem::path& dir) = 0;
};

// The platform of a POSIX system. The editor is whatever the shell plugs in
// (`editor`, called with the path and whether to wait); without one, the
// edits return at once. Engine runs have no wait window.
class SystemPlatform : public Platform {
 public:
  // `programDir`: where the front-end program lies; empty for the directory
  // of the running executable.
  explicit SystemPlatform(std::filesystem::path programDir = {});

  bool exists(const std::filesystem::path& p) override;
  bool copy(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool remove(const std::filesystem::path& p) override;
  void editAndWait(const std::filesystem::path& p) override;
  void edit(const std::filesystem::path& p) override;
  std::optional<std::filesystem::path> findEngine(const std::string& name,
                                                  const std::filesystem::path& workDir) override;
  std::string engineSearch(const std::string& name, const std::filesystem::path& workDir) override;
  EngineRun runEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) override;
  DetachedStart startEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) override;
  bool setCurrentDir(const std::filesystem::path& dir) override;

  const std::filesystem::path& programDir() const { return programDir_; }

  std::function<void(const std::filesystem::path&, bool wait)> editor;

 private:
  std::filesystem::path programDir_;
};

}  // namespace orv::fe
