// Test doubles of the front-end's two interfaces to the outside.
//
// ScriptedUi: a user whose answers the test queues. A dialog is answered by
// texts typed into fields (by control id) and OK or Cancel; the answer goes
// through the same exchange as a real dialog, so a refused entry shows the
// platform's message (recorded) and the scripted user then cancels. Messages
// are recorded in order with their captions; so are the Yes/No questions
// (asked), answered from their own queue. A dialog, question or file choice
// for which no answer is queued fails the test by an exception.
//
// FakePlatform: the system's files, engines found beside a given program
// directory and run as the system runs them (noted), an editor that is a
// callback (the test edits the file like a user while the front-end waits),
// and a current directory that is recorded, not changed (the test program's
// own stays).
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/platform.h"
#include "frontend/core/ui.h"

namespace orvtest {

class ScriptedUi : public orv::fe::Ui {
 public:
  struct Shown {
    std::string text, caption;
  };
  using Answer = std::function<bool(orv::fe::FormSpec&)>;

  // The next dialog: the texts typed into its fields, then OK (or Cancel).
  void answer(bool ok, std::map<int, std::string> typed = {});
  // The next dialog: its file buttons pressed in turn (each fills its field
  // with what the button's pick gives, from the queued file and directory
  // choices), then the texts typed, then OK (or Cancel).
  void answerPressing(std::vector<int> buttons, bool ok, std::map<int, std::string> typed = {});
  // The next dialog, answered by a function of its own.
  void answer(Answer a) { answers_.push_back(std::move(a)); }
  void answerFile(std::optional<std::filesystem::path> p) { files_.push_back(std::move(p)); }
  void answerDirectory(std::optional<std::filesystem::path> p) { dirs_.push_back(std::move(p)); }
  // The next Yes/No question: true for Yes.
  void answerQuestion(bool yes) { questions_.push_back(yes); }
  bool allAnswered() const { return answers_.empty() && files_.empty() && dirs_.empty() && questions_.empty(); }

  bool showDialog(orv::fe::FormSpec& form) override;
  void message(std::string_view text, std::string_view caption = {}) override;
  bool ask(std::string_view text) override;
  std::optional<std::filesystem::path> chooseFile(std::string_view filter, const std::filesystem::path& dir) override;
  std::optional<std::filesystem::path> chooseDirectory(const std::filesystem::path& dir) override;
  void invalidate() override { ++invalidations; }
  void status(std::string_view text) override { statuses.emplace_back(text); }

  std::vector<std::string> messages() const;  // the texts shown, in order
  std::vector<Shown> shown;
  std::vector<std::string> dialogs;  // captions of the dialogs shown, in order
  std::vector<std::string> asked;    // the Yes/No questions, in order
  std::vector<std::filesystem::path> chooserDirs;  // where the file and folder choosers opened, in order
  int invalidations = 0;  // repaints asked for
  std::vector<std::string> statuses;  // the status bar's texts, in order (empty: idle)

 private:
  std::deque<Answer> answers_;
  std::deque<std::optional<std::filesystem::path>> files_, dirs_;
  std::deque<bool> questions_;
};

class FakePlatform : public orv::fe::SystemPlatform {
 public:
  explicit FakePlatform(std::filesystem::path programDir = "/nonexistent-program-dir")
      : orv::fe::SystemPlatform(std::move(programDir)) {}

  // The user's edit while the editor is open (nothing: closed unchanged).
  std::function<void(const std::filesystem::path&)> onEdit;

  void editAndWait(const std::filesystem::path& p) override;
  void edit(const std::filesystem::path& p) override;
  // Succeeds where the system's would: an existing directory that can be
  // entered.
  bool setCurrentDir(const std::filesystem::path& dir) override;
  // Engines run and start as on the system (real engines or the fake); each
  // program is noted.
  orv::fe::EngineRun runEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) override;
  orv::fe::DetachedStart startEngine(const std::filesystem::path& program,
                                     const std::filesystem::path& workDir) override;

  std::vector<std::filesystem::path> waitedEdits, openEdits;
  std::vector<std::filesystem::path> currentDirs;  // the directories made current, in order
  std::vector<std::filesystem::path> runs, starts;  // the programs run and waited for, and started
};

}  // namespace orvtest
