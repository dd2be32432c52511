#include "frontend/commands/experiments.h"

#include <algorithm>

#include "frontend/commands/reload.h"
#include "frontend/core/experiments.h"
#include "frontend/core/messages.h"
#include "frontend/core/optionfiles.h"

namespace orv::fe {

FilePick filePick(Context& c) {
  return [&c](const std::string& filter) -> std::optional<std::string> {
    const std::optional<std::filesystem::path> p = c.ui.chooseFile(filter, c.view.m_dlgDirectory.m_dir);
    if (!p) return std::nullopt;
    makeWorkDirCurrent(c);
    return p->filename().string();
  };
}

bool OnLoadExper(Context& c, OnCancel cancelled) {
  COrvaneView& v = c.view;
  CLoadExpDlg& d = v.m_dlgLoadExp;
  FormSpec form = loadExpForm(d, filePick(c));
  if (!c.ui.showDialog(form) && cancelled != OnCancel::GoOn) {
    makeWorkDirCurrent(c);  // a file dialog may have been opened
    return false;
  }
  v.g_nSpcRuns = v.g_nNuclRuns = v.g_nXrayRuns = v.g_nCemsRuns = 0;
  v.IntexpD = d.m_nNuclExp;
  v.IntexpP = d.m_nXrayExp;
  makeWorkDirCurrent(c);

  const int count = std::clamp(d.m_nExpSpectra, 0, kSpectra);
  const std::string* names[kSpectra] = {&d.m_strExpFile1, &d.m_strExpFile2, &d.m_strExpFile3, &d.m_strExpFile4};
  for (int i = 0; i < count; ++i) v.m_strSpcExp[static_cast<size_t>(i)] = *names[i];
  // Kept by the user (a list the window did not read), the list is not
  // written again after the loading either.
  const bool listWritten = WriteFilExp(c, count);
  // A file that is missing keeps its column; the count is the last one found.
  int last = 0;
  for (int k = 1; k <= count; ++k) {
    if (loadMeasuredSpectrum(c, k, v.m_strSpcExp[static_cast<size_t>(k - 1)], SmallestCount::NonZero))
      last = k;
    else
      c.ui.message(msg::kNoSpectraLoad);
  }
  d.m_nExpSpectra = last;
  if (listWritten) WriteFilExp(c, last);

  v.m_strNuExp = d.m_strNuclExpFile;
  v.m_strXrExp = d.m_strXrayExpFile;
  WriteCemsInput(c);
  WriteReflInput(c);
  lookForReflExperiments(c, true);  // naming the lines of the file just written
  c.ui.invalidate();
  return true;
}

void OnModelFile(Context& c, OnCancel cancelled) {
  FormSpec form = modelForm(c.view.m_dlgModel, filePick(c));
  const bool ok = c.ui.showDialog(form);
  makeWorkDirCurrent(c);
  if (!ok && cancelled == OnCancel::End) return;
  if (ok || cancelled == OnCancel::GoOn) WriteFilem(c);
  OnGetPreviousSettings(c);
  c.ui.invalidate();
}

}  // namespace orv::fe
