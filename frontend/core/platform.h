// The system as the front-end's logic sees it: files of the working
// directory, the text editor, and where the engine programs are. Paths given
// here are whole paths (the view joins every name to the working directory,
// COrvaneView::file); nothing depends on the process's current directory.
// The commands still make the working directory current where a user of the
// program expects it to be (a shell started from it, a file dialog opened
// without a folder), through setCurrentDir.
// Process starts are added with the engine runs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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

  // Makes an existing directory the process's current directory; false, and
  // nothing changed, when it does not exist or cannot be entered.
  virtual bool setCurrentDir(const std::filesystem::path& dir) = 0;
};

// The platform of a POSIX system. The editor is whatever the shell plugs in
// (`editor`, called with the path and whether to wait); without one, the
// edits return at once.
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
  bool setCurrentDir(const std::filesystem::path& dir) override;

  const std::filesystem::path& programDir() const { return programDir_; }

  std::function<void(const std::filesystem::path&, bool wait)> editor;

 private:
  std::filesystem::path programDir_;
};

}  // namespace orv::fe
