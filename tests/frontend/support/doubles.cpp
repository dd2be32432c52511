/*
 * Plays back answers queued in advance and keeps a record of the calls made. An answer is stored
 * as a closure and runs only when a dialog opens, so file choices that its buttons need must be
 * queued by then, not before the answer itself. Each queue is used from the front, one entry per
 * call. The platform half notes a path and, for engines, hands over to the real system.
 */
#include "frontend/support/doubles.h"

#include <unistd.h>

namespace orvtest {

using orv::fe::FormSpec;

void ScriptedUi::answer(bool ok, std::map<int, std::string> typed) {
  // Captures this, so the object must stay in place while answers are queued; the texts are copied
  // because the caller's are gone by then.
  answers_.push_back([this, ok, typed](FormSpec& form) {
    if (!ok) return false;
    if (const auto refused = orv::fe::exchange(form, typed)) {
      message(refused->text());
      return false;  // the scripted user gives up
    }
    return true;
  });
}

void ScriptedUi::answerPressing(std::vector<int> buttons, bool ok, std::map<int, std::string> typed) {
  answers_.push_back([this, buttons, ok, typed](FormSpec& form) {
    std::map<int, std::string> texts;
    for (int id : buttons) {
      const orv::fe::FormItem* b = form.find(id);
      if (!b || b->kind != orv::fe::Control::FileButton || !b->pick)
        throw std::logic_error("no file button " + std::to_string(id) + " in \"" + form.caption + "\"");
      // A pick that gives nothing leaves its field out of the texts.
      if (const auto picked = b->pick()) texts[b->fills] = *picked;
    }
    // Typed texts go in last and win: a pick of "a.dat" for field 12 with "b.dat" typed there
    // enters "b.dat".
    for (const auto& [id, text] : typed) texts[id] = text;
    // Cancel comes after the presses, so their picks have already run.
    if (!ok) return false;
    if (const auto refused = orv::fe::exchange(form, texts)) {
      message(refused->text());
      return false;
    }
    return true;
  });
}

bool ScriptedUi::showDialog(FormSpec& form) {
  dialogs.push_back(form.caption);
  if (answers_.empty()) throw std::logic_error("no answer queued for the dialog \"" + form.caption + "\"");
  Answer a = std::move(answers_.front());
  // Removed before it runs, so a dialog opened from inside the answer meets the next one.
  answers_.pop_front();
  return a(form);
}

void ScriptedUi::message(std::string_view text, std::string_view caption) {
  shown.push_back({std::string(text), std::string(caption)});
}

bool ScriptedUi::ask(std::string_view text) {
  asked.emplace_back(text);
  if (questions_.empty()) throw std::logic_error("no answer queued for the question \"" + std::string(text) + "\"");
  const bool yes = questions_.front();
  questions_.pop_front();
  return yes;
}

std::optional<std::filesystem::path> ScriptedUi::chooseFile(std::string_view filter, const std::filesystem::path& dir) {
  chooserDirs.push_back(dir);
  if (files_.empty()) throw std::logic_error("no file choice queued (filter " + std::string(filter) + ")");
  auto p = files_.front();
  // A queued nullopt is returned as no choice; only an empty queue throws.
  files_.pop_front();
  return p;
}

std::optional<std::filesystem::path> ScriptedUi::chooseDirectory(const std::filesystem::path& dir) {
  chooserDirs.push_back(dir);
  if (dirs_.empty()) throw std::logic_error("no directory choice queued");
  auto p = dirs_.front();
  dirs_.pop_front();
  return p;
}

std::vector<std::string> ScriptedUi::messages() const {
  std::vector<std::string> t;
  for (const Shown& s : shown) t.push_back(s.text);
  return t;
}

void FakePlatform::editAndWait(const std::filesystem::path& p) {
  waitedEdits.push_back(p);
  if (onEdit) onEdit(p);
}

void FakePlatform::edit(const std::filesystem::path& p) { openEdits.push_back(p); }

bool FakePlatform::setCurrentDir(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code form yields false instead of throwing; X_OK on a directory means it can be
  // entered.
  if (dir.empty() || !std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), X_OK) != 0) return false;
  currentDirs.push_back(dir);
  return true;
}

orv::fe::EngineRun FakePlatform::runEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) {
  // Noted before the run, so a program that fails to start is listed too.
  runs.push_back(program);
  return SystemPlatform::runEngine(program, workDir);
}

orv::fe::DetachedStart FakePlatform::startEngine(const std::filesystem::path& program,
                                                 const std::filesystem::path& workDir) {
  starts.push_back(program);
  return SystemPlatform::startEngine(program, workDir);
}

}  // namespace orvtest
