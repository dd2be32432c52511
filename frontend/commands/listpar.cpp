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
  // The sets after a set that does not read are not known to the list.
  if (previous && previous->brokenLine > 0)
    markUnread(c, kNextFile, previous->brokenLine,
               previous->refusal.empty() ? cfmt(msg::kNextSetUnread.data(), kNextFile, previous->brokenLine)
                                         : previous->refusal);
  else if (previous)
    markHeld(c, kNextFile);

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

  // Before the list is written for editing: the model file and NEXT.INP are
  // written anew from the list, so a file that holds values the window did
  // not read is asked for now (No ends the command, nothing written).
  const std::string& model = v.m_dlgModel.m_strModelFile;
  if (!mayOverwrite(c, model, modelFileText(v.m_dlgGeneralDescr, v.JMODEL, v.YV, v.m_IT, ModelText::View))) return;
  const auto listFile = c.file(kListParFile);
  if (!writeSettingsOrSay(c, kListParFile, [&layout] { return listParText(layout); })) return;
  {
    const ListParEdit unedited = readListPar(listFile, layout, v.YV);
    if (unedited.refused.empty() && !mayOverwrite(c, kNextFile, listParNextText(header, unedited))) return;
  }
  const Consent asked(c, {model, kNextFile});
  EditFileAndWait(c, kListParFile);

  const ListParEdit edit = readListPar(listFile, layout, v.YV);
  if (!edit.refused.empty()) {
    c.ui.message(edit.refused);
    return;
  }
  if (!writeHeldSettingsOrSay(c, kNextFile, [&] { return listParNextText(header, edit); })) return;

  v.YV = edit.YV;
  copyFileOrSay(c, model, kSavedModel);
  v.m_dlgNewModel.m_name = model;
  WriteModelFile(c);
  c.ui.invalidate();
}

}  // namespace orv::fe
