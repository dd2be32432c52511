#include "frontend/commands/listpar.h"

#include "frontend/core/cformat.h"
#include "frontend/core/fitrun.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/parlist.h"

namespace orv::fe {

namespace {

constexpr const char* kSavedModel = "Ini_mod.inf";

}  // namespace

void OnListPar(Context& c) {
  if (refuseWhileFitting(c)) return;
  COrvaneView& v = c.view;
  const int NNN = v.m_dlgGeneralDescr.NNN;
  if (NNN < 1 || NNN > kMaxLayers) {
    c.ui.message(cfmt(msg::kModelNotWritten.data(), NNN, 1, kMaxLayers));
    return;
  }
  // The value on line 1 of NEXT.INP means something to some engines (Jcalc,
  // the grid size): it stays. A line 1 that holds no whole number the list
  // could keep changes nothing, before the list is written for editing.
  const std::optional<ParamList> previous = readParamList(c.file(kNextFile));
  if (previous && !previous->headerRefusal.empty()) {
    c.ui.message(previous->headerRefusal + " " + std::string(msg::kNothingChanged));
    return;
  }
  const int header = previous && previous->hasHeader ? previous->header : 1;

  // Each cell shows its set of NEXT.INP, so a list closed unchanged writes
  // the same sets; what it cannot show is said before it opens.
  std::vector<ListEntry> layout = listParLayout(v);
  if (previous) {
    const std::vector<std::string> unshown = showSets(layout, *previous, NNN);
    if (!unshown.empty()) {
      std::string t(msg::kNextSetsUnshown);
      for (const std::string& u : unshown) t += "\n" + u;
      c.ui.message(t);
    }
  }
  const auto listFile = c.file(kListParFile);
  if (!writeSettingsOrSay(c, kListParFile, [&layout] { return listParText(layout); })) return;
  EditFileAndWait(c, kListParFile);

  const ListParEdit edit = readListPar(listFile, layout, v.YV);
  if (!edit.refused.empty()) {
    c.ui.message(edit.refused);
    return;
  }
  if (!writeSettingsOrSay(c, kNextFile, [&] { return listParNextText(header, edit); })) return;

  v.YV = edit.YV;
  const std::string& model = v.m_dlgModel.m_strModelFile;
  copyFileOrSay(c, model, kSavedModel);
  v.m_dlgNewModel.m_name = model;
  WriteModelFile(c);
  c.ui.invalidate();
}

}  // namespace orv::fe
