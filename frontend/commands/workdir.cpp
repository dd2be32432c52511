/*
 * Commands that set up a working directory: they make a folder current, put an isotope file in
 * place as Tconst.INI, edit and reread the executables list, or start the settings over. The
 * view's directory dialog holds the current folder between commands. Starting over asks once about
 * existing files, writes the defaults, then goes through the axis, experiment and model steps,
 * where a cancelled experiment or query dialog stops the rest but leaves earlier writes in place.
 */
#include "frontend/commands/workdir.h"

#include <algorithm>

#include "frontend/commands/experiments.h"
#include "frontend/commands/modelcommands.h"
#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/cformat.h"
#include "frontend/core/execfile.h"
#include "frontend/core/experiments.h"
#include "frontend/core/fitrun.h"
#include "frontend/core/forms.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"
#include "frontend/core/parlist.h"
#include "frontend/core/stopfile.h"

namespace orv::fe {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIsotopeFile = "Tconst.INI";

// A folder as typed: whole, relative to `from`, without a closing slash.
fs::path folder(const std::string& typed, const fs::path& from) {
  fs::path p = fs::path(typed).is_absolute() ? fs::path(typed) : from / typed;
  p = p.lexically_normal();
  // After normalizing, a trailing slash leaves an empty last component, which is dropped except at
  // a root. With from /w/a, "../b/" becomes /w/b/ and then /w/b; an empty entry gives /w/a.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

// A Tconst.INI that differs from the isotope file (the user may have edited
// it) is replaced only when the user says Yes.
void selectIsotope(Context& c, const char* source, msg::Text missing) {
  if (c.platform.exists(c.file(source))) {
    const std::optional<std::string> from = readFileBytes(c.file(source));
    const std::optional<std::string> held = readFileBytes(c.file(kIsotopeFile));
    // No question when Tconst.INI cannot be read or already has the same bytes. If the source
    // exists but cannot be read, from is empty and the user is still asked.
    if (!held || held == from || c.ui.ask(cfmt(msg::kReplaceTconst.data(), source, source)))
      copyFileOrSay(c, source, kIsotopeFile);
  } else {
    c.ui.message(missing);
  }
  // Runs after a No or a missing source too, so the message shows the first line of the Tconst.INI
  // now in place, not necessarily the isotope picked.
  std::string first;
  const auto read = [&first](LineReader& in) { first = in.line("the description of the isotope"); };
  if (readSettingsFile(c, kIsotopeFile, msg::kNoTconst, read) == SettingsRead::Whole)
    c.ui.message(msg::kYourChoice, first);
}

}  // namespace

void OnDirectory(Context& c) {
  CDirectoryDlg& d = c.view.m_dlgDirectory;
  // The dialog edits m_dir itself, so the old folder is kept as the base for a relative entry and
  // for restoring after a failed change.
  const std::string old = d.m_dir;
  auto browse = [&c, &old]() -> std::optional<std::string> {
    const std::optional<fs::path> p = c.ui.chooseDirectory(old);
    if (!p) return std::nullopt;
    return p->string();
  };
  FormSpec form = directoryForm(d, browse);
  if (c.ui.showDialog(form)) {
    const fs::path dir = folder(d.m_dir, old);
    if (c.platform.setCurrentDir(dir)) {
      d.m_dir = dir.string();
    } else {
      c.ui.message(cfmt(msg::kNoDirectory.data(), d.m_dir.c_str(), old.c_str()));
      d.m_dir = old;
    }
  }
  c.ui.invalidate();
}

void OnIsotopeFe57(Context& c) { selectIsotope(c, "FeConst.INI", msg::kNoFeConst); }
void OnIsotopeEu151(Context& c) { selectIsotope(c, "EuConst.INI", msg::kNoEuConst); }
void OnIsotopeSm149(Context& c) { selectIsotope(c, "SmConst.INI", msg::kNoSmConst); }
void OnIsotopeSn119(Context& c) { selectIsotope(c, "SnConst.INI", msg::kNoSnConst); }

void OnExecutableFiles(Context& c) {
  EditFileAndWait(c, kExecFile);
  if (ReadExecFile(c)) checkOptionFiles(c);
}

void OnStartFromZero(Context& c) {
  if (refuseWhileFitting(c)) return;
  COrvaneView& v = c.view;
  makeWorkDirCurrent(c);
  // Before anything is written: the files of the folder it would replace,
  // named, in one question; No keeps them all.
  const std::vector<std::string> writes = {kExecFile,     kNextFile,     kStopFile,     v.g_strSpcInp, "AXISF.INP",
                                           kExpListFile,  v.g_strCemsInp, v.g_strReflInp, kFilemFile};
  std::string held;  // one name per line, each once
  // Searches just the k names before this one; not finding it there means a first occurrence.
  // Option file names come from the view and may coincide.
  for (size_t k = 0; k < writes.size(); ++k)
    if (std::find(writes.begin(), writes.begin() + static_cast<long>(k), writes[k]) == writes.begin() + static_cast<long>(k) &&
        c.platform.exists(c.file(writes[k])))
      held += (held.empty() ? "  " : "\n  ") + writes[k];
  if (!held.empty() && !c.ui.ask(cfmt(msg::kStartFromZeroReplaces.data(), held.c_str()))) return;
  // Stays in scope until the command returns, so it spans the writes made inside the later dialogs
  // too.
  const Consent asked(c, writes);
  writeFileOrSay(c, c.file(kExecFile), execFileText(v));
  const struct {
    const std::string& name;
    msg::Text missing;
  } engines[] = {{v.g_strSpcExe, msg::kNoSpcExeFile},
                 {v.g_strXrayExe, msg::kNoXrayExeFile},
                 {v.g_strNuclExe, msg::kNoNuclExeFile},
                 {v.g_strCemsExe, msg::kNoCemsExeFile}};
  // A missing engine is reported but does not stop the command.
  for (const auto& e : engines)
    if (!c.platform.findEngine(e.name, v.m_dlgDirectory.m_dir)) c.ui.message(engineNotFoundText(c, e.name, e.missing));
  writeFileOrSay(c, c.file(kNextFile), plainListText());
  WriteStopFile(c, 1);
  WriteCalcInput(c);
  OnSAxis(c);
  // A cancelled dialog ends the command: nothing more is written.
  if (!OnLoadExper(c) || !OnCreateModelQuery(c)) return;
  // OnCreateModel ends by running the Model file command itself, so it is called directly just
  // when no model is created.
  if (v.m_dlgCreateModelQuery.m_create != 0)
    OnCreateModel(c);
  else
    OnModelFile(c);
}

}  // namespace orv::fe
