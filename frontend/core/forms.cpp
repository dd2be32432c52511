/*
 * Lays out each dialog as a FormSpec whose fields point straight into the record passed in, so the
 * record must live as long as the form. Control ids repeat between dialogs but are unique within
 * each, which the exchange relies on, since it finds texts by id. Where a label is missing or
 * tells too little, a field gets its refusal name from named() or from the text placed before it,
 * so moving a text can change what a message says. File buttons reach the user through callbacks
 * wrapped by bind.
 */
#include "frontend/core/forms.h"

#include <limits>

#include "frontend/core/linereader.h"
#include "frontend/core/view.h"

namespace orv::fe {

namespace {

// The upper end of a whole-number field that the front-end writes back with
// "%u": such a field takes 0 or more, nothing below.
constexpr int kMost = std::numeric_limits<int>::max();

// The result keeps a copy of pick but only the pointer to the filter, so the filter must be a
// string that outlives the form, as the constants passed here do.
std::function<std::optional<std::string>()> bind(const FilePick& pick, const char* filter) {
  // An empty pick has to stay empty: wrapped in the lambda it would look callable, and throw when
  // called.
  if (!pick) return {};
  return [pick, filter]() { return pick(filter); };
}

}  // namespace

FormSpec loadExpForm(CLoadExpDlg& d, const FilePick& pick) {
  FormSpec f;
  f.dialogId = 130;
  f.caption = "LOAD experiment";
  // The count does not change the layout: all four name fields are there, and are checked, even
  // when it is 0.
  f.row().integer(1000, d.m_nExpSpectra, 0, kSpectra, "Number of experimental time spectra (max 4)");
  f.row().text("Names of the experimental datum files");
  std::string* names[4] = {&d.m_strExpFile1, &d.m_strExpFile2, &d.m_strExpFile3, &d.m_strExpFile4};
  // Name field 1002 + i pairs with button 1006 + i, so File No.3 (i = 2) is field 1004, filled by
  // button 1008. named() stands before fileButton() because it acts on the item added last; after
  // it, it would name the button.
  for (int i = 0; i < 4; ++i)
    f.row()
        .string(1002 + i, *names[i], {}, kNameLength)
        .named("File No." + std::to_string(i + 1))
        .fileButton(1006 + i, "File No." + std::to_string(i + 1), kDataFilter, 1002 + i, bind(pick, kDataFilter));
  // The range also sets the message: with a 32-bit int, -1 is refused with "Please enter an
  // integer between 0 and 2147483647."
  f.row().integer(1015, d.m_nXrayExp, 0, kMost, "Exper. X-ray reflectivity curve (if 0 - no data)");
  f.row()
      .string(1016, d.m_strXrayExpFile, {}, kNameLength)
      .named("File of the exper. X-ray reflectivity curve")
      .fileButton(1017, "File", kDataFilter, 1016, bind(pick, kDataFilter));
  f.row().integer(1001, d.m_nNuclExp, 0, kMost, "Exper. nucl. refelctivity curve (if 0 - no data)");
  f.row()
      .string(1011, d.m_strNuclExpFile, {}, kNameLength)
      .named("File of the exper. nucl. refelctivity curve")
      .fileButton(1010, "File", kDataFilter, 1011, bind(pick, kDataFilter));
  f.row().integer(1012, d.m_nCemsExp, 0, kMost, "Experimental CEMS curve (if 0 - no data)");
  f.row()
      .string(1013, d.m_strCemsExpFile, {}, kNameLength)
      .named("File of the experimental CEMS curve")
      .fileButton(1014, "File", kDataFilter, 1013, bind(pick, kDataFilter));
  return f;
}

FormSpec modelForm(CModelDlg& d, const FilePick& pick) {
  FormSpec f;
  f.dialogId = 132;
  f.caption = "Model of the sample";
  f.row()
      .string(1000, d.m_strModelFile, "Name of the model file", kNameLength)
      .fileButton(1009, "Browser", kModelFilter, 1000, bind(pick, kModelFilter));
  // At least one spectrum is asked for here, while the number of experimental spectra may be 0.
  f.row().integer(1002, d.m_nRefSpectra, 1, kSpectra, "Number of reflectivity spectra");
  f.row().text("ANGLES (max 4) for reflectivity calculations (mrad)");
  // The angles have no labels and take the text of the row above. A refusal of 1005, the third,
  // calls it "ANGLES (max 4) for reflectivity calculations (mrad) No.3".
  f.row().real(1003, d.m_fAngle1).real(1004, d.m_fAngle2).real(1005, d.m_fAngle3).real(1006, d.m_fAngle4);
  return f;
}

FormSpec directoryForm(CDirectoryDlg& d, std::function<std::optional<std::string>()> browse) {
  FormSpec f;
  f.dialogId = 131;
  f.caption = "Set up the directory name";
  // The folder callback takes no filter, so it goes to the button without bind. The path has no
  // length limit, unlike the file names.
  f.row().string(1000, d.m_dir, "Working directory").fileButton(1008, "Browser", {}, 1000, std::move(browse));
  return f;
}

FormSpec createModelQueryForm(CCreateModelQueryDlg& d) {
  FormSpec f;
  f.dialogId = 151;
  f.caption = "Dialog";
  f.row().text("If you have no the ready MODEL FILE, please, create it:");
  // The box has no label; the text before it on the row is what a refusal would call it.
  f.row().text("MARK THE BOX!").check(1035, d.m_create);
  return f;
}

FormSpec generalDescrForm(CGeneralDescrDlg& d) {
  FormSpec f;
  f.dialogId = 140;
  f.caption = std::string(34, ' ') + "General description";
  f.row().string(1025, d.m_strModelFile, "The name of the Model File", kNameLength);
  f.row().integer(1000, d.NNN, 1, kMaxLayers, "Number of sublayers (max 50, including substrate) ");
  // The labels "from", "to" and "number" mean little away from their row, so each field gets a
  // full name for the refusals.
  f.row()
      .text("Repetitions")
      .integer(1002, d.N1N, 0, kMost, "from")
      .named("Repetitions from")
      .integer(1003, d.N2N, 0, kMost, "to")
      .named("Repetitions to")
      .integer(1004, d.NRN, 0, kMost, "number")
      .named("Repetitions number");
  f.row().integer(1005, d.NM, 0, kMaxMultiplets, "NM - Number of multiplets (max 8)");
  f.row().text("S(K) - ratio of partial spectra areas");
  // The ids are not in one run, as 1002 to 1005 belong to other fields of this dialog; hence a
  // table and not a sum.
  const int sIds[8] = {1001, 1006, 1007, 1008, 1009, 1010, 1011, 1012};
  for (size_t k = 0; k < 8; ++k) f.real(sIds[k], d.S[k]);
  f.row().integer(1013, d.IBHF, 0, kMost, "Angular parameter attribute  IBHF: ");
  f.row().text("if 1 the angles describe the layer properties,");
  f.row().text("if 2 the angles are the multiplet attributes.");
  f.row().group("Normalization of the HFI depth distribution");
  f.row().integer(1015, d.INORM, 0, kMost, "INORM, if it =1 then V is normalized, =3 - not ; =2, V norm. from the top  ");
  f.row().real(1017, d.HKMAX, "HKMAX - max value of nuclear density (1.for pure a-57Fe)   ");
  f.row().integer(1016, d.ISQ, 0, kMost, "ISQ  =0 then V is recalculated, =1 S((K) are recalcul.,=2 keep HKMAX  ");
  return f;
}

FormSpec multipletForm(CMultipletDlg& d) {
  FormSpec f;
  f.dialogId = 141;
  // This text never enters a refusal, nor do the section titles below: each field here has a
  // label, and a label goes before the nearest text.
  f.row().text("MULTIPLET   PARAMETERS");
  f.row().real(1001, d.Bhf, "Bhf(T) - magnetic hyperfine field");
  f.row().real(1002, d.dBhf, "dBhf(T) - magnetic distribution");
  f.row().real(1003, d.IS, "IS(mm/s) - isomer shift");
  f.row().real(1004, d.EFG, "EFG(mm/s) - Electric Field Gradient");
  f.row().real(1000, d.GRd, "GRd(mm/s) - line broadening");
  f.row().group("Angular parametrs");
  f.row().real(1005, d.BE, "Beta - polar angle (degrees)");
  f.row().real(1006, d.GA, "Gamma - azimuth angle (degrees)");
  f.row().real(1008, d.RAND, "Portion of random orientation");
  f.row().real(1009, d.PLAN, "Portion of plane orientation");
  f.row().real(1010, d.WID, "Angular width (degrees)");
  f.row().group("Asymmetric HFI");
  f.row().real(1011, d.A_eta, "Asymmetry of EFG: A_eta");
  f.row().real(1012, d.A_gal, "A_gal (degrees)");
  f.row().real(1013, d.A_alfa, "A_alfa (degrees)");
  f.row().real(1014, d.A_beta, "A_beta (degrees)");
  f.row().real(1015, d.A_gama, "A_gama (degrees)");
  return f;
}

FormSpec layerParamsForm(CLayerParamsDlg& d) {
  FormSpec f;
  f.dialogId = 146;
  f.caption = std::string(49, ' ') + "Layer parameters";
  f.row().real(1001, d.H1A, "Thickness (A)");
  // The blank before "Imaginary part" shows on the screen only; fieldName trims it.
  f.row().text("Susceptibility ( in 10-6 units)").real(1002, d.ELDRE, "Real part").real(1003, d.ELDIM, " Imaginary part");
  f.row().real(1011, d.WIDTH, "Width");
  f.row().integer(1010, d.KSTEP, 0, kMost, "Number of steps");
  f.row().group("Top interface");
  // Two fields of this dialog are labelled "Parameter". Without their own names the refusals would
  // call them "Parameter No.1" and "Parameter No.2".
  f.row().integer(1009, d.KIND1, 0, kMost, "Kind of Re.func.").real(1008, d.ZD1, "Parameter").named("Parameter of Re.func.");
  f.row().integer(1007, d.KIND2, 0, kMost, "Kind of im.func.").real(1006, d.ZD2, "Parameter").named("Parameter of im.func.");
  f.row().group("Angular parameters of layer  (if IBHF=1)");
  f.row()
      .real(1012, d.BE, "Beta")
      .real(1013, d.GA, "Gamma")
      .real(1014, d.RAND, "Portion of random")
      .real(1015, d.PLAN, "Portion of plane")
      .real(1016, d.WID, "Angular width");
  // The multiplets in columns: "No.1" to "No.8" over the densities, with the
  // kinds and parameters of the interface functions under them.
  f.row().text("Multiplet densities in this layer");
  // The new row is needed: without it the eight fields would join the text on its row and no
  // longer stand as columns over the rows below.
  f.row();
  // Ids run from 1017 (k = 0, "No.1") to 1024 (k = 7, "No.8"). above() and named() both act on the
  // field just added, so their order does not matter, but both must come before the next real().
  for (size_t k = 0; k < 8; ++k)
    f.real(1017 + static_cast<int>(k), d.V[k], "No." + std::to_string(k + 1))
        .above()
        .named("Multiplet densities in this layer No." + std::to_string(k + 1));
  f.row().text("Kind of interface function for each multiplet in this layer    KINDV[N,K]");
  f.row();
  // These fields carry neither label nor name, so the text above names them and their place
  // numbers them: id 1027 (k = 2) is refused as that text with " No.3". A field put between them
  // would shift the numbers.
  for (size_t k = 0; k < 8; ++k) f.integer(1025 + static_cast<int>(k), d.KINDV[k], 0, kMost);
  f.row().text("Parameter of interface function for each multiplet in this layer    ZDV[N,K]");
  f.row();
  // The ids skip 1036 and 1037, so 1033 + k would be wrong from the fourth field on.
  const int zdvIds[8] = {1033, 1034, 1035, 1038, 1039, 1040, 1041, 1042};
  for (size_t k = 0; k < 8; ++k) f.real(zdvIds[k], d.ZDV[k]);
  return f;
}

FormSpec fitQueryForm(CFitQueryDlg& d) {
  FormSpec f;
  f.dialogId = 149;
  f.row().text("F I T   ?");
  // "Yes" comes after the box, and only a text before a field can name it, so a refusal would call
  // the box "F I T   ?".
  f.row().check(1035, d.m_fit).text("Yes");
  f.okLabel = "Run";
  return f;
}

FormSpec stopForm(CStopDlg& d) {
  FormSpec f;
  f.dialogId = 135;
  f.caption = std::string(20, ' ') + "Stop calculations";
  f.row().text("Put 0 to stop further modeling!");
  // The field is unlabelled and takes the instruction above as its name. Being the only one, it
  // gets no number.
  f.row().integer(1000, d.m_go, 0, kMost);
  return f;
}

}  // namespace orv::fe
