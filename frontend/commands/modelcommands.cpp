#include "frontend/commands/modelcommands.h"

#include <algorithm>

#include "frontend/commands/experiments.h"
#include "frontend/core/cformat.h"
#include "frontend/core/experiments.h"
#include "frontend/core/forms.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"
#include "frontend/core/modelfile.h"

namespace orv::fe {

namespace {

constexpr const char* kFittedModel = "LAYSPC.RES";

// The multiplet dialog's members in the order of the rows of m_Mult, and the
// rows of the parameter table they stand in (NNN + offset).
float CMultipletDlg::* const kMultMembers[15] = {
    &CMultipletDlg::Bhf,   &CMultipletDlg::dBhf,  &CMultipletDlg::IS,     &CMultipletDlg::EFG,
    &CMultipletDlg::GRd,   &CMultipletDlg::BE,    &CMultipletDlg::GA,     &CMultipletDlg::RAND,
    &CMultipletDlg::PLAN,  &CMultipletDlg::WID,   &CMultipletDlg::A_eta,  &CMultipletDlg::A_gal,
    &CMultipletDlg::A_alfa, &CMultipletDlg::A_beta, &CMultipletDlg::A_gama};
int multRow(int NNN, int q) { return NNN + (q < 5 ? 2 + q : 3 + q); }  // Bhf..GRd at NNN+2.., BE.. at NNN+8..

float& cell(ParamTable& YV, int r, int col) { return YV[static_cast<size_t>(r)][static_cast<size_t>(col)]; }

// The layer dialog's floats and the columns of the layer's row.
struct LayerColumn {
  float* member;
  int column;
};
std::vector<LayerColumn> layerColumns(CLayerParamsDlg& d) {
  std::vector<LayerColumn> c = {{&d.H1A, 1},  {&d.ELDRE, 2}, {&d.ELDIM, 3}, {&d.BE, 12},    {&d.GA, 13},
                                {&d.RAND, 14}, {&d.PLAN, 15}, {&d.WID, 16},  {&d.ZD1, 17},  {&d.ZD2, 18},
                                {&d.WIDTH, 19}};
  for (int k = 0; k < kMaxMultiplets; ++k) {
    c.push_back({&d.V[static_cast<size_t>(k)], 4 + k});
    c.push_back({&d.ZDV[static_cast<size_t>(k)], 20 + k});
  }
  return c;
}
std::vector<std::pair<int*, int>> layerKinds(CLayerParamsDlg& d) {
  std::vector<std::pair<int*, int>> c = {{&d.KIND1, 1}, {&d.KIND2, 2}, {&d.KSTEP, 3}};
  for (int k = 0; k < kMaxMultiplets; ++k) c.push_back({&d.KINDV[static_cast<size_t>(k)], 4 + k});
  return c;
}

// After a reload the dialogs start from the model read.
void startFromModel(COrvaneView& v) {
  CGeneralDescrDlg& g = v.m_dlgGeneralDescr;
  const int NNN = g.NNN;
  if (NNN < 1 || NNN > kMaxLayers) return;
  g.HKMAX = cell(v.YV, NNN + 1, kMaxMultiplets + 1);
  for (int k = 1; k <= kMaxMultiplets; ++k) {
    g.S[static_cast<size_t>(k - 1)] = cell(v.YV, NNN + 1, k);
    for (int q = 0; q < 15; ++q) v.m_Mult[static_cast<size_t>(q)][static_cast<size_t>(k - 1)] = cell(v.YV, multRow(NNN, q), k);
  }
}

// What Create MODEL changes in the view before its file is written: a
// cancelled command puts it back, so the view keeps the model the files hold.
struct CreateModelState {
  CGeneralDescrDlg general;
  CMultipletDlg multiplet;
  CLayerParamsDlg layer;
  CNewModelDlg newModel;
  Table<float, 15, kMaxMultiplets> mult;
  ParamTable YV;
  LayerIntTable IT;

  explicit CreateModelState(const COrvaneView& v)
      : general(v.m_dlgGeneralDescr), multiplet(v.m_dlgMultiplet), layer(v.m_dlgLayerParams),
        newModel(v.m_dlgNewModel), mult(v.m_Mult), YV(v.YV), IT(v.m_IT) {}
  void restore(COrvaneView& v) const {
    v.m_dlgGeneralDescr = general;
    v.m_dlgMultiplet = multiplet;
    v.m_dlgLayerParams = layer;
    v.m_dlgNewModel = newModel;
    v.m_Mult = mult;
    v.YV = YV;
    v.m_IT = IT;
  }
};

// Whether two names of the working directory are one file.
bool sameFile(Context& c, const std::string& a, const std::string& b) {
  std::error_code ec;
  return c.file(a) == c.file(b) || std::filesystem::equivalent(c.file(a), c.file(b), ec);
}

bool askMultiplet(Context& c, int k) {
  COrvaneView& v = c.view;
  const int NNN = v.m_dlgGeneralDescr.NNN;
  const size_t slot = static_cast<size_t>(k - 1);
  c.ui.message(cfmt(msg::kMultipletNo.data(), static_cast<unsigned>(k)));
  CMultipletDlg& d = v.m_dlgMultiplet;
  for (int q = 0; q < 15; ++q) d.*kMultMembers[q] = v.m_Mult[static_cast<size_t>(q)][slot];
  FormSpec form = multipletForm(d);
  if (!c.ui.showDialog(form)) return false;
  for (int q = 0; q < 15; ++q) {
    v.m_Mult[static_cast<size_t>(q)][slot] = d.*kMultMembers[q];
    cell(v.YV, multRow(NNN, q), k) = d.*kMultMembers[q];
  }
  return true;
}

bool askLayer(Context& c, int N) {
  COrvaneView& v = c.view;
  const CGeneralDescrDlg& g = v.m_dlgGeneralDescr;
  c.ui.message(N == g.NNN ? std::string(msg::kSubstrate) : cfmt(msg::kLayerNo.data(), static_cast<unsigned>(N)));
  CLayerParamsDlg& d = v.m_dlgLayerParams;
  auto& it = v.m_IT[static_cast<size_t>(N)];
  // Before a reload the dialog offers what was entered for the layer before.
  if (v.g_nSettingsMode == 2) {
    for (const LayerColumn& lc : layerColumns(d)) *lc.member = cell(v.YV, N, lc.column);
    for (const auto& [member, column] : layerKinds(d)) *member = it[static_cast<size_t>(column)];
  }
  FormSpec form = layerParamsForm(d);
  if (!c.ui.showDialog(form)) return false;
  for (const LayerColumn& lc : layerColumns(d)) cell(v.YV, N, lc.column) = *lc.member;
  for (const auto& [member, column] : layerKinds(d)) it[static_cast<size_t>(column)] = *member;
  for (int k = 1; k <= kMaxMultiplets; ++k) cell(v.YV, g.NNN + 1, k) = g.S[static_cast<size_t>(k - 1)];
  return true;
}

}  // namespace

void OnCreateModel(Context& c) {
  COrvaneView& v = c.view;
  const CreateModelState before(v);
  auto cancel = [&] {
    before.restore(v);
    c.ui.invalidate();
  };
  CGeneralDescrDlg& g = v.m_dlgGeneralDescr;
  if (v.g_nSettingsMode == 2) startFromModel(v);
  FormSpec general = generalDescrForm(g);
  if (!c.ui.showDialog(general)) return cancel();
  const int NNN = g.NNN;
  if (NNN < 1 || NNN > kMaxLayers) {
    c.ui.message(cfmt(msg::kModelNotWritten.data(), NNN, 1, kMaxLayers));
    return cancel();
  }
  const int NM = std::clamp(g.NM, 0, kMaxMultiplets);
  for (int k = 1; k <= NM; ++k)
    if (!askMultiplet(c, k)) return cancel();
  for (int N = 1; N <= NNN; ++N)
    if (!askLayer(c, N)) return cancel();

  // The file: the layers as entered, HKMAX and S(K) from the General
  // description, every multiplet slot.
  ParamTable table = v.YV;
  cell(table, NNN + 1, kMaxMultiplets + 1) = g.HKMAX;
  for (int k = 1; k <= kMaxMultiplets; ++k) {
    cell(table, NNN + 1, k) = g.S[static_cast<size_t>(k - 1)];
    for (int q = 0; q < 15; ++q) cell(table, multRow(NNN, q), k) = v.m_Mult[static_cast<size_t>(q)][static_cast<size_t>(k - 1)];
  }
  const std::optional<std::string> made = finiteText(
      c, g.m_strModelFile, [&] { return modelFileText(g, v.JMODEL, table, v.m_IT, ModelText::CreateModel); });
  if (!made) return cancel();
  const std::string& text = *made;

  // Nothing is written before the New MODEL file dialog is answered, and no
  // file of other content is replaced unasked.
  CNewModelDlg& n = v.m_dlgNewModel;
  n.m_name = g.m_strModelFile;
  FormSpec newModel = newModelForm(n);
  if (!c.ui.showDialog(newModel)) return cancel();
  if (!mayReplace(c, g.m_strModelFile, text)) return cancel();
  const bool copied = !sameFile(c, g.m_strModelFile, n.m_name);
  if (copied && !mayReplace(c, n.m_name, text)) return cancel();
  if (writeFileOrSay(c, c.file(g.m_strModelFile), text) && copied) copyFileOrSay(c, g.m_strModelFile, n.m_name);
  if (n.m_continue == 1) v.m_dlgModel.m_strModelFile = n.m_name;
  OnModelFile(c, OnCancel::ReadBack);
  c.ui.invalidate();
}

bool OnCreateModelQuery(Context& c) {
  FormSpec form = createModelQueryForm(c.view.m_dlgCreateModelQuery);
  const bool ok = c.ui.showDialog(form);
  c.ui.invalidate();
  return ok;
}

void OnNewM(Context& c) {
  COrvaneView& v = c.view;
  // Without the fitted model there is nothing to show or to save: no empty
  // editor, no dialog.
  if (!c.platform.exists(c.file(kFittedModel))) {
    c.ui.message(msg::kNoFittedModel);
    return;
  }
  EditFileAndWait(c, kFittedModel);
  CNewModelDlg& n = v.m_dlgNewModel;
  const CNewModelDlg before = n;
  n.m_name = v.m_dlgModel.m_strModelFile;
  FormSpec form = newModelForm(n);
  // Cancelled, or a file of other content kept: the command ends, nothing
  // copied.
  auto cancel = [&] {
    n = before;
    c.ui.invalidate();
  };
  if (!c.ui.showDialog(form)) return cancel();
  // LAYSPC.RES gone while the editor was open asks nothing: the copy fails
  // and says so.
  const std::optional<std::string> fitted = readFileBytes(c.file(kFittedModel));
  if (fitted && !mayReplace(c, n.m_name, *fitted)) return cancel();
  copyFileOrSay(c, kFittedModel, n.m_name);
  if (n.m_continue == 1) v.m_dlgModel.m_strModelFile = n.m_name;
  if (v.g_nSpcRuns > 0) ReadAngleFile(c);
  OnModelFile(c, OnCancel::ReadBack);
  c.ui.invalidate();
}

void OnNewModel(Context& c) { OnNewM(c); }

void OnModel(Context& c) {
  EditFileAndWait(c, c.view.m_dlgModel.m_strModelFile);
  OnModelFile(c, OnCancel::ReadBack);
  c.ui.invalidate();
}

}  // namespace orv::fe
