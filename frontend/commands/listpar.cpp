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
  const std::vector<ListEntry> layout = listParLayout(v);
  const auto listFile = c.file(kListParFile);
  if (!writeSettingsOrSay(c, kListParFile, [&layout] { return listParText(layout); })) return;
  EditFileAndWait(c, kListParFile);

  const ListParEdit edit = readListPar(listFile, layout, v.YV);
  if (!edit.refused.empty()) {
    c.ui.message(edit.refused);
    return;
  }

  // The value on line 1 means something to some engines (Jcalc, the grid
  // size): it stays.
  const std::optional<ParamList> previous = readParamList(c.file(kNextFile));
  const int header = previous && previous->hasHeader ? previous->header : 1;
  if (!writeSettingsOrSay(c, kNextFile, [&] { return listParNextText(header, edit); })) return;

  v.YV = edit.YV;
  const std::string& model = v.m_dlgModel.m_strModelFile;
  copyFileOrSay(c, model, kSavedModel);
  v.m_dlgNewModel.m_name = model;
  WriteModelFile(c);
  c.ui.invalidate();
}

}  // namespace orv::fe
