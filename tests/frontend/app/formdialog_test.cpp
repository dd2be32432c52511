// Dialogs described as data, shown by FormDialog: the controls in the
// dialog's order with their labels and values, typed values taken on OK,
// refused entries, Cancel, file buttons and buttons that act at once.
#include "frontend/app/formdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <set>

#include "app_support.h"
#include "frontend/app/qtui.h"
#include "frontend/commands/experiments.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/forms.h"
#include "frontend/core/modelfile.h"
#include "frontend/plot/graphdialogs.h"

namespace {

using namespace orvtest;
using orv::fe::COrvaneView;
using orv::fe::FormSpec;
using orv::fe::app::FormDialog;
using orv::fe::app::QtUi;

// A field as the user sees it: its control id, the label beside it (a
// check box's own text), the text it shows, and the label over it.
struct Field {
  // The id that the dialog's description gives the item; the tests hand it to the dialog's
  // control() to reach the widget.
  int id;
  std::string label;
  // A line edit's text as it stands, blanks included; for a check box "1" when checked and "0"
  // when not.
  std::string text;
  // Stays empty unless the field's own label stands above it; the default lets table rows without
  // such a label end after the text.
  std::string over = {};
  // Compares all four members, and comparing two vectors of fields compares their order as well,
  // so a wrong tab order fails like a wrong value does.
  bool operator==(const Field&) const = default;
};

// GoogleTest prints a mismatch through this operator. The text over the field appears only where
// there is one, which keeps the long lists readable.
std::ostream& operator<<(std::ostream& os, const Field& f) {
  os << "{" << f.id << ", \"" << f.label << "\", \"" << f.text << "\"";
  if (!f.over.empty()) os << ", over: \"" << f.over << "\"";
  return os << "}";
}

// One dialog of the program: how the view makes it, at the view's start its
// fields in tab order, its headings and texts that belong to no one field,
// and its buttons; what a user types (a check box's text toggles it), and
// what the view then holds.
struct FormCase {
  // Compared whole with the window title, so the leading blanks of some captions count, and an
  // empty caption expects an empty title.
  std::string caption;
  // Takes the view by reference because the form is tied to the view's own record: OK writes there
  // and `check` reads there. The view must therefore outlive the form.
  std::function<FormSpec(COrvaneView&)> make;
  // The values are those of a freshly started program. The text "$DIR" is replaced by the test
  // before comparing, since the working directory has another name in each run.
  std::vector<Field> fields;
  std::vector<std::string> headings;
  // Just the buttons that the form describes. The dialog's OK button is not among them, which is
  // why most cases have an empty list here although OK is pressed.
  std::vector<std::pair<int, std::string>> buttons;
  // Worked through in this order before OK is pressed. For a check box the text is ignored and the
  // box is clicked once, so 0 becomes 1.
  std::vector<std::pair<int, std::string>> typed;
  // Runs after the dialog has closed with OK, on the same view the form was made from. It holds
  // expectations of its own and returns nothing.
  std::function<void(const COrvaneView&)> check;
};

// Every dialog the program shows as a form.
std::vector<FormCase> formCases() {
  // These texts each serve several fields, as `limits` does for 1004 and 1011. Such a text is
  // expected twice over: as the label of each of its fields, and once among the headings, because
  // it is no single field's buddy.
  const std::string limits = "Limits  (ns)  for comparison of the theory and experiment";
  const std::string weight = "The weight of the merit function for each spectrum";
  const std::string column = "The number of column, if negative  - number of line";
  const std::string way = "The way of correlation in it (1,2 or 3)";
  const std::string sk = "S(K) - ratio of partial spectra areas";
  // An empty pick is enough for the forms in this table, because none of the cases presses a file
  // button.
  const orv::fe::FilePick noPick;
  return {
      {"Computation parameters",
       [](COrvaneView& v) { return orv::fe::compParamsForm(v.m_dlgCompParams); },
       {
           {1000, "Jway - the way of computation: 1  -  matrix, 2  -  Parratt", "1"},
           {1003, "ITEST: 1  -  one step check, 2  -  try to choose the best value", "2"},
           {1004, limits, "-8"},
           {1011, limits, "8"},
           {1029, "JFIT - the way for comparison of the theory and experiment", "12"},
           {1001, "ISTOP - maximum number of variations for one paramter", "15"},
           {1009, " EPFIN - limits for iterations of EPSSS and  ADJUST", "0.001"},
           {1014, "SIG - width (A) of the Gauss regularization of  HFI distrib", "0"},
           {1002, "KP - number of steps in smoothing", "3"},
           {1008, "Initial background : 1,2,3.., if 0 it is not taken into account", "0"},
           {1025, weight, "1"},
           {1026, weight, "1"},
           {1027, weight, "1"},
           {1028, weight, "1"},
           {1015, column, "0"},
           {1017, column, "0"},
           {1019, column, "0"},
           {1021, column, "0"},
           {1023, column, "0"},
           {1016, way, "0"},
           {1018, way, "0"},
           {1020, way, "0"},
           {1022, way, "0"},
           {1024, way, "0"},
           {1006, "Number of points for field half-distribution   (max 50!)", "10"},
           {1007, "Step in distribution function (norm to 1.)", "0.1"},
           {1010, "Type of Function  IDIST: 1- Gauss, 2 - Lorentz, 3 - extern determ", "1"},
           {1012, "Max energy:  EMAX", "12"},
           {1013, "IMM - Number of points for calculations", "256"},
           {1030, "Source halfwidth for convolution: GS", "0.06"},
       },
       {limits, weight, "Parameter correlations", column, way, "FIELD   DISTRIBUTION", "ENERGY SPECTRUM"},
       {},
       {{1007, "0.04"}, {1006, "20"}, {1015, "-3"}, {1024, "2"}, {1011, "7.5"}, {1030, "1e-2"}},
       [](const COrvaneView& v) {
         const auto& c = v.m_dlgCompParams;
         // An exact comparison is right here: the typed "0.04" must become the float nearest to
         // 0.04, which is also what the literal is.
         EXPECT_EQ(c.SD, 0.04f);
         EXPECT_EQ(c.JAV1, 20);
         EXPECT_EQ(c.ICORR[0], -3);
         // The ids of the two correlation columns alternate: 1015, 1017 and so on belong to ICORR,
         // 1016, 1018 and so on to IMAN. Field 1024 is thus the fifth of its column, index (1024 -
         // 1016) / 2 = 4.
         EXPECT_EQ(c.IMAN[4], 2);
         EXPECT_EQ(c.XEXP2, 7.5f);
         // Typed as "1e-2": the exponent form must be read too.
         EXPECT_EQ(c.GSR, 0.01f);
         EXPECT_EQ(c.IMMR, 256);  // not typed: as it was
       }},
      {"New MODEL file",
       [](COrvaneView& v) { return orv::fe::newModelForm(v.m_dlgNewModel); },
       {
           {1000, "Save this new MODEL file under the name :", ""},
           {1034, "Mark this box if you want to continue the calculations with this new MODEL file", "0"},
       },
       {},
       {},
       {{1000, "film 2.inf"}, {1034, ""}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgNewModel.m_name, "film 2.inf");
         // The box starts at 0 and is clicked once.
         EXPECT_EQ(v.m_dlgNewModel.m_continue, 1);
       }},
      {"LOAD experiment",
       [noPick](COrvaneView& v) { return orv::fe::loadExpForm(v.m_dlgLoadExp, noPick); },
       {
           {1000, "Number of experimental time spectra (max 4)", "0"},
           {1002, "", "xxx1.dat"},
           {1003, "", "xxx2.dat"},
           {1004, "", "xxx3.dat"},
           {1005, "", "xxx4.dat"},
           {1015, "Exper. X-ray reflectivity curve (if 0 - no data)", "0"},
           {1016, "", "xxxD.dat"},
           {1001, "Exper. nucl. refelctivity curve (if 0 - no data)", "0"},
           {1011, "", "xxxD.dat"},
           {1012, "Experimental CEMS curve (if 0 - no data)", "0"},
           {1013, "", "xxxC.dat"},
       },
       {"Names of the experimental datum files"},
       {{1006, "File No.1"}, {1007, "File No.2"}, {1008, "File No.3"}, {1009, "File No.4"}, {1017, "File"},
        {1010, "File"}, {1014, "File"}},
       {{1000, "2"}, {1003, "b 2.dat"}, {1016, "xray.dat"}, {1012, "1"}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgLoadExp.m_nExpSpectra, 2);
         // The blank inside the file name has to survive, as a name is one text up to its end.
         EXPECT_EQ(v.m_dlgLoadExp.m_strExpFile2, "b 2.dat");
         EXPECT_EQ(v.m_dlgLoadExp.m_strXrayExpFile, "xray.dat");
         EXPECT_EQ(v.m_dlgLoadExp.m_nCemsExp, 1);
       }},
      {"Set up the directory name",
       [](COrvaneView& v) { return orv::fe::directoryForm(v.m_dlgDirectory); },
       {{1000, "Working directory", "$DIR"}},
       {},
       {{1008, "Browser"}},
       {{1000, "/tmp/other dir"}},
       [](const COrvaneView& v) { EXPECT_EQ(v.m_dlgDirectory.m_dir, "/tmp/other dir"); }},
      {"Model of the sample",
       [noPick](COrvaneView& v) { return orv::fe::modelForm(v.m_dlgModel, noPick); },
       {
           {1000, "Name of the model file", "m.inf"},
           {1002, "Number of reflectivity spectra", "2"},
           {1003, "", "3"},
           {1004, "", "13"},
           {1005, "", "20"},
           {1006, "", "25"},
       },
       {"ANGLES (max 4) for reflectivity calculations (mrad)"},
       {{1009, "Browser"}},
       {{1000, "fefilm.inf"}, {1002, "3"}, {1004, "14.5"}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgModel.m_strModelFile, "fefilm.inf");
         EXPECT_EQ(v.m_dlgModel.m_nRefSpectra, 3);
         EXPECT_EQ(v.m_dlgModel.m_fAngle2, 14.5f);
       }},
      {std::string(34, ' ') + "General description",
       [](COrvaneView& v) { return orv::fe::generalDescrForm(v.m_dlgGeneralDescr); },
       {
           {1025, "The name of the Model File", "m.inf"},
           {1000, "Number of sublayers (max 50, including substrate) ", "1"},
           {1002, "from", "1"},
           {1003, "to", "1"},
           {1004, "number", "1"},
           {1005, "NM - Number of multiplets (max 8)", "1"},
           {1001, sk, "1"},
           {1006, sk, "0"},
           {1007, sk, "0"},
           {1008, sk, "0"},
           {1009, sk, "0"},
           {1010, sk, "0"},
           {1011, sk, "0"},
           {1012, sk, "0"},
           {1013, "Angular parameter attribute  IBHF: ", "2"},
           {1015, "INORM, if it =1 then V is normalized, =3 - not ; =2, V norm. from the top  ", "1"},
           {1017, "HKMAX - max value of nuclear density (1.for pure a-57Fe)   ", "1"},
           {1016, "ISQ  =0 then V is recalculated, =1 S((K) are recalcul.,=2 keep HKMAX  ", "1"},
       },
       {"Repetitions", sk, "if 1 the angles describe the layer properties,",
        "if 2 the angles are the multiplet attributes.", "Normalization of the HFI depth distribution"},
       {},
       {{1000, "3"}, {1005, "2"}, {1006, "0.5"}, {1017, "0.8"}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 3);
         EXPECT_EQ(v.m_dlgGeneralDescr.NM, 2);
         // The ids of the eight ratios do not run on: the first is 1001 and the others are 1006 to
         // 1012, so field 1006 is S[1].
         EXPECT_EQ(v.m_dlgGeneralDescr.S[1], 0.5f);
         EXPECT_EQ(v.m_dlgGeneralDescr.HKMAX, 0.8f);
       }},
      {"",
       [](COrvaneView& v) { return orv::fe::multipletForm(v.m_dlgMultiplet); },
       {
           {1001, "Bhf(T) - magnetic hyperfine field", "33"},
           {1002, "dBhf(T) - magnetic distribution", "0"},
           {1003, "IS(mm/s) - isomer shift", "0"},
           {1004, "EFG(mm/s) - Electric Field Gradient", "0"},
           {1000, "GRd(mm/s) - line broadening", "0"},
           {1005, "Beta - polar angle (degrees)", "0"},
           {1006, "Gamma - azimuth angle (degrees)", "0"},
           {1008, "Portion of random orientation", "0"},
           {1009, "Portion of plane orientation", "0"},
           {1010, "Angular width (degrees)", "0"},
           {1011, "Asymmetry of EFG: A_eta", "0"},
           {1012, "A_gal (degrees)", "0"},
           {1013, "A_alfa (degrees)", "0"},
           {1014, "A_beta (degrees)", "0"},
           {1015, "A_gama (degrees)", "0"},
       },
       {"MULTIPLET   PARAMETERS", "Angular parametrs", "Asymmetric HFI"},
       {},
       {{1001, "-12.5"}, {1011, "0.3"}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgMultiplet.Bhf, -12.5f);
         EXPECT_EQ(v.m_dlgMultiplet.A_eta, 0.3f);
       }},
      {std::string(49, ' ') + "Layer parameters",
       [](COrvaneView& v) { return orv::fe::layerParamsForm(v.m_dlgLayerParams); },
       {
           {1001, "Thickness (A)", "1000"},
           {1002, "Real part", "-14"},
           {1003, " Imaginary part", "0.6"},
           {1011, "Width", "0"},
           {1010, "Number of steps", "0"},
           {1009, "Kind of Re.func.", "1"},
           {1008, "Parameter", "0"},
           {1007, "Kind of im.func.", "1"},
           {1006, "Parameter", "0"},
           {1012, "Beta", "0"},
           {1013, "Gamma", "0"},
           {1014, "Portion of random", "0"},
           {1015, "Portion of plane", "0"},
           {1016, "Angular width", "0"},
           {1017, "", "1", "No.1"},
           {1018, "", "0", "No.2"},
           {1019, "", "0", "No.3"},
           {1020, "", "0", "No.4"},
           {1021, "", "0", "No.5"},
           {1022, "", "0", "No.6"},
           {1023, "", "0", "No.7"},
           {1024, "", "0", "No.8"},
           {1025, "", "1"},
           {1026, "", "1"},
           {1027, "", "1"},
           {1028, "", "1"},
           {1029, "", "1"},
           {1030, "", "1"},
           {1031, "", "1"},
           {1032, "", "1"},
           {1033, "", "0"},
           {1034, "", "0"},
           {1035, "", "0"},
           {1038, "", "0"},
           {1039, "", "0"},
           {1040, "", "0"},
           {1041, "", "0"},
           {1042, "", "0"},
       },
       {"Susceptibility ( in 10-6 units)", "Top interface", "Angular parameters of layer  (if IBHF=1)",
        "Multiplet densities in this layer",
        "Kind of interface function for each multiplet in this layer    KINDV[N,K]",
        "Parameter of interface function for each multiplet in this layer    ZDV[N,K]"},
       {},
       {{1001, "35.5"}, {1018, "0.25"}, {1026, "2"}, {1038, "4"}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgLayerParams.H1A, 35.5f);
         // Ids 1017 to 1024 map to V[0] to V[7], and 1025 to 1032 to KINDV in the same way, so
         // 1018 and 1026 both have index 1.
         EXPECT_EQ(v.m_dlgLayerParams.V[1], 0.25f);
         EXPECT_EQ(v.m_dlgLayerParams.KINDV[1], 2);
         // The ids of this group jump from 1035 to 1038, so 1038 is its fourth field and has index
         // 3, not 5.
         EXPECT_EQ(v.m_dlgLayerParams.ZDV[3], 4.0f);
       }},
      {"Dialog",
       [](COrvaneView& v) { return orv::fe::createModelQueryForm(v.m_dlgCreateModelQuery); },
       {{1035, "", "0"}},
       {"If you have no the ready MODEL FILE, please, create it:", "MARK THE BOX!"},
       {},
       {{1035, ""}},
       [](const COrvaneView& v) { EXPECT_EQ(v.m_dlgCreateModelQuery.m_create, 1); }},
      {std::string(29, ' ') + "Axes",
       [](COrvaneView& v) { return orv::fe::axesForm(v.Acorr); },
       {{1000, "", "-12", "Xini"},
        {1001, "", "12", "Xfin"},
        {1002, "", "6", "Xstep"},
        {1003, "", "0", "Yini"},
        {1004, "", "1", "Yfin for each graph"},
        {1005, "", "1", "Ystep"}},
       {},
       {{1030, "Normal"}, {1031, "Log scale"}},
       {{1001, "15"}, {1004, "2.5"}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.Acorr.Xfin, 15.0f);
         EXPECT_EQ(v.Acorr.Yfin, 2.5f);
         // Neither scale button is pressed in this case, so this checks the value that OK alone
         // leaves.
         EXPECT_EQ(v.Acorr.m_Lscale, 1);
       }},
      {"X-axis correction",
       [](COrvaneView& v) { return orv::fe::xAxisForm(v.m_dlgXAxis); },
       {{1000, "", "0"}, {1002, "", "0"}},
       {"Moessbauer spectrum limits and step"},
       {},
       {{1000, "10"}, {1002, "5"}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgXAxis.m_limit, 10.0f);
         EXPECT_EQ(v.m_dlgXAxis.m_step, 5.0f);
       }},
      {std::string(20, ' ') + "Stop calculations",
       [](COrvaneView& v) { return orv::fe::stopForm(v.m_dlgStop); },
       {{1000, "", "1"}},
       {"Put 0 to stop further modeling!"},
       {},
       {{1000, "0"}},
       [](const COrvaneView& v) { EXPECT_EQ(v.m_dlgStop.m_go, 0); }},
      {"",
       [](COrvaneView& v) { return orv::fe::fitQueryForm(v.m_dlgFitQuery); },
       {{1035, "", "0"}},
       {"F I T   ?", "Yes"},
       {},
       {{1035, ""}},
       [](const COrvaneView& v) { EXPECT_EQ(v.m_dlgFitQuery.m_fit, 1); }},
      {"Model graph scale",
       [](COrvaneView& v) { return orv::fe::modelScaleForm(v.m_dlgModelScale); },
       {{1000, "X-axis (nm)", "40", "Initial"},
        {1002, "X-axis (nm)", "100", "Final"},
        {1001, "X-axis (nm)", "10", "Step"},
        {1003, "Y-amplitude for single HFI", "1"}},
       {"X-axis (nm)", "Y-amplitude for single HFI"},
       {},
       {{1000, "0"}, {1001, "20"}, {1003, "1.5"}},
       [](const COrvaneView& v) {
         // The field showed 40 at first. A typed 0 must be taken as a value and not as an empty
         // entry.
         EXPECT_EQ(v.m_dlgModelScale.m_fInitial, 0.0f);
         EXPECT_EQ(v.m_dlgModelScale.m_fStep, 20.0f);
         EXPECT_EQ(v.m_dlgModelScale.m_fAmplitude, 1.5f);
       }},
  };
}

// The nearest text to the left of a widget in its row: in the row's run of
// controls, else the row's first label.
std::string labelLeftOf(FormDialog* d, QWidget* w) {
  // Looks through the grids for the cell that holds the widget, either directly or inside a nested
  // row of controls. It searches leftwards first within that nested row and then through the
  // grid's columns.
  for (QGridLayout* grid : d->findChildren<QGridLayout*>()) {
    for (int i = 0; i < grid->count(); ++i) {
      QLayoutItem* cell = grid->itemAt(i);
      QLayout* run = cell->layout();
      // The widget's position in the nested run, or -1 if it is not there. A widget that fills a
      // cell by itself counts as position 0, so nothing is left of it inside the cell.
      const int at = run ? run->indexOf(w) : (cell->widget() == w ? 0 : -1);
      if (at < 0) continue;
      // Other controls on the way are passed over. In a run of label, edit, edit, the second edit
      // starts at j = 1, finds an edit, and takes the label at j = 0, so both edits report the
      // same text.
      for (int j = at - 1; run && j >= 0; --j) {
        if (auto* label = qobject_cast<QLabel*>(run->itemAt(j)->widget())) return label->text().toStdString();
      }
      int row = 0, column = 0, rs = 0, cs = 0;
      grid->getItemPosition(i, &row, &column, &rs, &cs);
      // Reached when the run has no label before the widget. Empty cells give no item and nested
      // layouts give no widget, so both are skipped until a label turns up.
      for (int c = column - 1; c >= 0; --c) {
        if (QLayoutItem* left = grid->itemAtPosition(row, c)) {
          if (auto* label = qobject_cast<QLabel*>(left->widget())) return label->text().toStdString();
        }
      }
      // The widget was found but has no text at its left. The search ends here with an empty
      // string, which is what the table lists for such fields, as for the four angles of the model
      // dialog.
      return {};
    }
  }
  return {};
}

// The label that names a field (its buddy), if any.
QLabel* labelOf(FormDialog* d, QWidget* field) {
  for (QLabel* l : d->findChildren<QLabel*>())
    if (l->buddy() == field) return l;
  // No buddy is a normal result: a text that leads a row of several fields belongs to none of them
  // alone.
  return nullptr;
}

// The label that names a field and stands over it.
std::string labelOver(FormDialog* d, QWidget* field) {
  QLabel* l = labelOf(d, field);
  // Above means that the label ends before the field begins. A label beside its field overlaps it
  // in height, so it fails this test and gives an empty string.
  return l && l->geometry().bottom() < field->geometry().top() ? l->text().toStdString() : std::string();
}

// The fields of the dialog in tab order, as the user sees them.
std::vector<Field> shownFields(FormDialog* d, const FormSpec& form) {
  std::map<QWidget*, int> ids;
  for (const orv::fe::FormItem* item : form.items()) {
    // An item with one of these three pointers set is tied to a member of the record and counts as
    // a field. Texts and buttons have none and stay out of the map.
    if (item->intValue || item->floatValue || item->textValue) ids[d->control(item->id)] = item->id;
  }
  std::vector<Field> fields;
  QWidget* w = d;
  // The focus chain is a ring through the widgets of the window, so the walk begins at the dialog
  // and ends on returning to it. It also passes labels and buttons, which are not in `ids` and are
  // skipped.
  while ((w = w->nextInFocusChain()) != d) {
    const auto it = ids.find(w);
    if (it == ids.end()) continue;
    Field f{it->second, "", ""};
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
      f.label = check->text().toStdString();
      f.text = check->isChecked() ? "1" : "0";
    } else {
      // A field that is no check box is taken to be a line edit; a new kind of value control needs
      // a branch of its own here.
      f.text = qobject_cast<QLineEdit*>(w)->text().toStdString();
      // Found by position and not by buddy, because one text can lead several fields. The buddy is
      // used just for the label above, so a field can have both, like 1000 of the model graph
      // scale: "X-axis (nm)" at its left and "Initial" over it.
      f.label = labelLeftOf(d, w);
      f.over = labelOver(d, w);
    }
    fields.push_back(f);
  }
  return fields;
}

// The texts that label no one field, top to bottom.
std::vector<std::string> shownHeadings(FormDialog* d) {
  std::vector<std::string> texts;
  for (QLabel* l : d->findChildren<QLabel*>()) {
    // A label with a buddy is already reported with its field by shownFields.
    if (!l->buddy()) texts.push_back(l->text().toStdString());
  }
  return texts;
}

std::vector<std::pair<int, std::string>> shownButtons(FormDialog* d, const FormSpec& form) {
  std::vector<std::pair<int, std::string>> buttons;
  // Goes through the form's items and not through the dialog's widgets, so the result has the
  // form's order and leaves out buttons the dialog adds itself.
  for (const orv::fe::FormItem* item : form.items()) {
    if (auto* b = qobject_cast<QPushButton*>(d->control(item->id))) buttons.emplace_back(item->id, b->text().toStdString());
  }
  return buttons;
}

// Null if the control is not a line edit, so callers pass only the ids of number and text fields.
QLineEdit* editOf(FormDialog* d, int id) { return qobject_cast<QLineEdit*>(d->control(id)); }

// Shows the form through the program's Ui, the user acting in it.
bool show(FormSpec& form, const fs::path& workDir, std::function<void(FormDialog*)> user) {
  QtUi ui([workDir] { return workDir; });
  // Must be set up before showDialog, which returns only once the dialog is closed; the timer then
  // fires inside the dialog's event loop. For the same reason `user` has to close the dialog, by
  // OK, Esc or otherwise, and may capture the caller's locals by reference.
  onModal<FormDialog>(std::move(user));
  // True after OK, false after Esc, reject or the close box.
  return ui.showDialog(form);
}

TEST(FormDialog, ShowsTheFieldsInTheDialogsOrderWithLabelsAndValues) {
  for (const FormCase& fc : formCases()) {
    SCOPED_TRACE(fc.caption);
    // A new program for each case, so the values shown are the start values and not what an
    // earlier case left behind.
    RunningApp p;
    FormSpec form = fc.make(p.view());
    // Filled while the dialog is open and compared after it has closed, as its widgets can be read
    // only inside the callback.
    std::vector<Field> fields;
    std::vector<std::string> headings;
    std::vector<std::pair<int, std::string>> buttons;
    QString caption;
    show(form, p.dir.path(), [&](FormDialog* d) {
      caption = d->windowTitle();
      fields = shownFields(d, form);
      headings = shownHeadings(d);
      buttons = shownButtons(d, form);
      d->reject();
    });
    std::vector<Field> expected = fc.fields;
    for (Field& f : expected) {
      // The directory is read from the view, since it lies in a temporary folder whose name is not
      // known beforehand.
      if (f.text == "$DIR") f.text = p.view().m_dlgDirectory.m_dir;
    }
    EXPECT_EQ(caption.toStdString(), fc.caption);
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(headings, fc.headings);
    EXPECT_EQ(buttons, fc.buttons);
  }
}

// Every label stands at its own field, in every dialog: a label beside its
// field at its left on the field's line; a label over its field centred over
// it, just above it, and over the fields at the same place of the rows of
// number fields below (a column), no other; and a text that labels no field
// and shares its row with other controls stands right over no field.
TEST(FormDialog, EachLabelStandsAtItsOwnField) {
  for (const FormCase& fc : formCases()) {
    SCOPED_TRACE(fc.caption);
    RunningApp p;
    FormSpec form = fc.make(p.view());
    // Each number field's place among the number fields of its row; the
    // texts that head rows of their own.
    std::map<int, size_t> place;
    std::set<std::string> headings;
    for (const orv::fe::FormRow& row : form.rows) {
      // Counts only number fields, so a leading text or a text field does not shift the places. A
      // row of text, Int, Float gives its two number fields the places 0 and 1.
      size_t k = 0;
      for (const orv::fe::FormItem& i : row.items) {
        if (i.kind == orv::fe::Control::Int || i.kind == orv::fe::Control::Float) place[i.id] = k++;
        // A Static counts as a heading only when it is alone in its row. One that shares its row
        // is checked further down for not standing over a field.
        if (i.kind == orv::fe::Control::Group || (i.kind == orv::fe::Control::Static && row.items.size() == 1))
          headings.insert(i.label);
      }
    }
    // Compared at the end with the number of table fields that have an `over` text, for example 6
    // for the axes and 3 for the model graph scale. Without this count, a dialog whose labels lost
    // their buddies would skip the checks and pass.
    int over = 0;
    show(form, p.dir.path(), [&](FormDialog* d) {
      std::vector<std::pair<int, QRect>> fields;
      // Taken once the dialog is visible, when the layout has given the widgets their final
      // places.
      for (const auto& [id, k] : place) fields.emplace_back(id, d->control(id)->geometry());
      for (const orv::fe::FormItem* item : form.items()) {
        const bool isField = place.count(item->id) != 0 || item->kind == orv::fe::Control::Text;
        if (item->label.empty() || !isField) continue;
        SCOPED_TRACE(item->label);
        QWidget* field = d->control(item->id);
        QLabel* label = labelOf(d, field);
        if (!label) continue;  // a row's leading text names the row's fields
        const QRect f = field->geometry(), l = label->geometry();
        if (!item->labelAbove) {
          EXPECT_LE(l.right(), f.left());
          // The two centres may differ by half the field's height: with a field 24 pixels high, a
          // label up to 12 pixels off still counts as on its line.
          EXPECT_LE(std::abs(l.center().y() - f.center().y()), f.height() / 2);
          continue;
        }
        ++over;
        EXPECT_LT(l.bottom(), f.top());
        // The gap must be smaller than the label's own height, so no further line of text fits
        // between the label and its field.
        EXPECT_LT(f.top() - l.bottom(), l.height());
        const int cx = l.center().x();
        EXPECT_GE(cx, f.left());
        EXPECT_LE(cx, f.right());
        for (const auto& [id, g] : fields) {
          // Leaves only fields that lie below the label and under its centre. These are the ones a
          // reader would take as its column.
          if (g.top() <= l.bottom() || cx < g.left() || cx > g.right()) continue;
          // A label over the second number field of its row may thus stand over second number
          // fields further down, but over no first or third one. Its own field is among those
          // compared and agrees trivially.
          EXPECT_EQ(place[id], place[item->id]) << "stands over field " << id;
        }
      }
      for (QLabel* l : d->findChildren<QLabel*>()) {
        // Headings are recognised by their text, so a label that has the same words as a heading
        // is left out as well.
        if (l->buddy() || headings.count(l->text().toStdString())) continue;
        const QRect t = l->geometry();
        for (const auto& [id, g] : fields) {
          // Only a field closer than the text's own height counts as right under it. Fields
          // further down may share its horizontal position.
          const bool rightUnder = g.top() > t.bottom() && g.top() - t.bottom() < t.height();
          EXPECT_FALSE(rightUnder && t.center().x() >= g.left() && t.center().x() <= g.right())
              << "\"" << l->text().toStdString() << "\" stands over field " << id;
        }
      }
      d->reject();
    });
    // As many labels over their fields as the table shows.
    EXPECT_EQ(over, std::count_if(fc.fields.begin(), fc.fields.end(), [](const Field& f) { return !f.over.empty(); }));
  }
}

TEST(FormDialog, TypedValuesReachTheRecordOnOk) {
  for (const FormCase& fc : formCases()) {
    SCOPED_TRACE(fc.caption);
    RunningApp p;
    FormSpec form = fc.make(p.view());
    const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
      for (const auto& [id, text] : fc.typed) {
        if (auto* check = qobject_cast<QCheckBox*>(d->control(id))) {
          // Clicks near the left edge, where the box itself is. The default would be the widget's
          // centre, which can lie in the empty space beside a box with little or no text, where a
          // click does not toggle it.
          QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        } else {
          retype(editOf(d, id), QString::fromStdString(text));
        }
      }
      QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    // Read after the dialog has closed, as the record takes the typed values on OK.
    fc.check(p.view());
  }
}

// The query before a fit is answered with "Run", its OK button.
TEST(FormDialog, FitQueryIsAnsweredWithRun) {
  RunningApp p;
  FormSpec form = orv::fe::fitQueryForm(p.view().m_dlgFitQuery);
  QString ok;
  // The box of the query stays unchecked here; the OK button alone makes showDialog return true.
  EXPECT_TRUE(show(form, p.dir.path(), [&](FormDialog* d) {
    ok = qobject_cast<QPushButton*>(d->okButton())->text();
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
  }));
  EXPECT_EQ(ok, "Run");
}

// A refused field: its message, the dialog stays open with the field's text
// selected, and nothing of the record changes, not even the fields that
// were right. Esc then leaves the record as it was.
TEST(FormDialog, RefusedEntryKeepsTheDialogOpenAndChangesNothing) {
  struct Refused {
    int id;
    const char* typed;
    std::string message;
  };
  // A refusal has two lines, the field's name and then the complaint, so the name is kept here
  // with its line break and each case adds the second line.
  const std::string sd = "Step in distribution function (norm to 1.)\n";
  const std::string jav1 = "Number of points for field half-distribution   (max 50!)\n";
  const Refused cases[] = {
      {1013, "abc", "IMM - Number of points for calculations\nPlease enter an integer."},
      {1007, "abc", sd + "Please enter a number."},
      {1007, "", sd + "Please enter a number."},
      {1007, "0,04", sd + "Please enter a number."},  // the C conventions, under the German locale too
      {1006, "2.5", jav1 + "Please enter an integer."},
      {1006, "x", jav1 + "Please enter an integer."},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.typed);
    RunningApp p;
    // A copy, not a reference: it has to keep the old values while the form works on the view's
    // record.
    const orv::fe::CCompParamsDlg before = p.view().m_dlgCompParams;
    FormSpec form = orv::fe::compParamsForm(p.view().m_dlgCompParams);
    QString message, caption;
    bool openAfter = false, selected = false, focused = false;
    const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
      // EMAXR starts at 12, so a record that took its fields one by one up to the wrong entry
      // could show 10 here. The check on EMAXR after the dialog rules that out.
      retype(editOf(d, 1012), "10");  // a right entry beside the wrong one
      retype(editOf(d, r.id), r.typed);
      // Set up before OK is clicked, because the message box runs inside that click. The click
      // returns only after the box is accepted, so the three readings below show the dialog after
      // the refusal.
      onModal<QMessageBox>([&](QMessageBox* m) {
        message = m->text();
        caption = m->windowTitle();
        EXPECT_EQ(m->standardButtons(), QMessageBox::Ok);
        m->accept();
      });
      QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
      openAfter = d->isVisible();
      // For the case with an empty entry both sides are empty and this holds by itself; there the
      // focus is what shows that the right field was chosen.
      selected = editOf(d, r.id)->selectedText() == editOf(d, r.id)->text();
      // The dialog's own focus widget is asked for, which does not depend on the window being the
      // active one.
      focused = d->focusWidget() == editOf(d, r.id);
      // The dialog is still open after the refusal, and without this key showDialog would not
      // return.
      QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(message.toStdString(), r.message);
    EXPECT_EQ(caption, "Orvane");
    EXPECT_TRUE(openAfter);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(focused);
    EXPECT_EQ(p.view().m_dlgCompParams.IMMR, before.IMMR);
    EXPECT_EQ(p.view().m_dlgCompParams.EMAXR, before.EMAXR);
    EXPECT_EQ(p.view().m_dlgCompParams.SD, before.SD);
    EXPECT_EQ(p.view().m_dlgCompParams.JAV1, before.JAV1);
  }
}

// A refusal names its field: every field of every dialog has a name, and no
// two fields of one dialog share it.
TEST(FormDialog, EveryFieldHasANameOfItsOwn) {
  for (const FormCase& fc : formCases()) {
    SCOPED_TRACE(fc.caption);
    COrvaneView v;
    // Gives the view its start values without a program or a window; the names come from the form
    // alone, so no dialog is shown.
    v.OnInitialUpdate("/tmp");
    const FormSpec form = fc.make(v);
    std::set<std::string> names;
    for (const orv::fe::FormItem* item : form.items()) {
      if (!item->intValue && !item->floatValue && !item->textValue) continue;
      const std::string name = orv::fe::fieldName(form, item->id);
      // Must stop the test and not just note the failure: front() and back() below are undefined
      // on an empty string.
      ASSERT_FALSE(name.empty()) << item->id;
      // Labels may begin or end with blanks, like " Imaginary part", but the name used in a
      // message must not.
      EXPECT_NE(name.front(), ' ');
      EXPECT_NE(name.back(), ' ');
      // The insertion fails on a repeated name. Layer parameters, for instance, has two fields
      // labelled "Parameter", 1008 and 1006, and a refusal has to tell them apart.
      EXPECT_TRUE(names.insert(name).second) << item->id << ": " << name;
    }
  }
}

// Counts the tables hold: a value outside the range is refused with the
// range, the highest one is taken.
TEST(FormDialog, CountOutsideItsRangeIsRefused) {
  struct Count {
    // Each case makes its form anew from the view of the program started for it, and `value` reads
    // the member that the tested field is tied to.
    std::function<FormSpec(COrvaneView&)> make;
    int id;
    const char* refused;
    const char* message;
    const char* taken;
    std::function<int(const COrvaneView&)> value;
  };
  const Count cases[] = {
      {[](COrvaneView& v) { return orv::fe::generalDescrForm(v.m_dlgGeneralDescr); }, 1000, "81",
       "Number of sublayers (max 50, including substrate)\nPlease enter an integer between 1 and 80.", "80", [](const COrvaneView& v) { return v.m_dlgGeneralDescr.NNN; }},
      {[](COrvaneView& v) { return orv::fe::generalDescrForm(v.m_dlgGeneralDescr); }, 1005, "9",
       "NM - Number of multiplets (max 8)\nPlease enter an integer between 0 and 8.", "8", [](const COrvaneView& v) { return v.m_dlgGeneralDescr.NM; }},
      {[](COrvaneView& v) { return orv::fe::loadExpForm(v.m_dlgLoadExp); }, 1000, "5",
       "Number of experimental time spectra (max 4)\nPlease enter an integer between 0 and 4.", "4", [](const COrvaneView& v) { return v.m_dlgLoadExp.m_nExpSpectra; }},
  };
  for (const Count& k : cases) {
    SCOPED_TRACE(k.message);
    RunningApp p;
    FormSpec form = k.make(p.view());
    const int before = k.value(p.view());
    QString message;
    int during = -1;
    const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
      retype(editOf(d, k.id), k.refused);
      onModal<QMessageBox>([&](QMessageBox* m) {
        message = m->text();
        m->accept();
      });
      QTest::keyClick(editOf(d, k.id), Qt::Key_Return);  // Enter presses OK
      EXPECT_TRUE(d->isVisible());
      // Read between the refusal and the second entry, while the dialog is open: a value that was
      // stored first and checked afterwards would show here.
      during = k.value(p.view());
      retype(editOf(d, k.id), k.taken);
      // The same dialog goes on to accept the highest count, so a refusal must leave it fully
      // usable. This Return closes it.
      QTest::keyClick(editOf(d, k.id), Qt::Key_Return);
    });
    EXPECT_EQ(message.toStdString(), k.message);
    EXPECT_EQ(during, before);
    EXPECT_TRUE(ok);
    // The typed text is the expected value too: "80" must arrive as 80, which also shows that the
    // upper end belongs to the range.
    EXPECT_EQ(k.value(p.view()), std::stoi(k.taken));
  }
}

TEST(FormDialog, EscAndTheCloseBoxKeepTheOldValues) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Esc");
    RunningApp p;
    FormSpec form = orv::fe::compParamsForm(p.view().m_dlgCompParams);
    const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
      // Both entries are valid, so nothing but the way of closing keeps them out of the record.
      retype(editOf(d, 1007), "0.3");
      retype(editOf(d, 1000), "2");
      if (closeBox) {
        // close() sends the same close event as the window's close box.
        d->close();
      } else {
        QTest::keyClick(d, Qt::Key_Escape);
      }
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.view().m_dlgCompParams.SD, 0.1f);
    EXPECT_EQ(p.view().m_dlgCompParams.Jway, 1);
  }
}

// Opening a dialog and pressing OK changes no value: each float is shown as
// the shortest text that reads back as the same float.
TEST(FormDialog, OkWithoutEditsChangesNoValue) {
  // Chosen to strain the number format: many digits, fractions that binary cannot hold exactly, a
  // small exponent, a negative whole number, and the largest finite float, where a text rounded
  // upwards would no longer read back.
  float values[] = {1234.5678f, 0.1f, 1e-7f, -14.0f, 3.4028235e38f, 0.3f};
  FormSpec form;
  form.caption = "Layer parameters";
  // Each row is tied to one array element, with ids 1000 to 1005, so OK writes straight back into
  // `values`.
  for (int i = 0; i < 6; ++i) form.row().real(1000 + i, values[i]);
  // A separate copy, since OK overwrites the array and a comparison with itself would prove
  // nothing.
  const std::vector<float> before(std::begin(values), std::end(values));
  TempDir dir;
  QString thickness;
  EXPECT_TRUE(show(form, dir.path(), [&](FormDialog* d) {
    thickness = editOf(d, 1000)->text();
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
  }));
  // 1234.5678 is no float: the nearest one reads back from 9 digits, where
  // a 6-digit format would have shown 1234.57.
  EXPECT_EQ(std::strtof(thickness.toStdString().c_str(), nullptr), 1234.5678f) << thickness.toStdString();
  // "1234.5678" has nine characters with its point. A longer text would read back as well, but
  // would show the user digits that the float does not need.
  EXPECT_LE(thickness.size(), 9);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], before[static_cast<size_t>(i)]) << i;
}

// A file button opens in the working directory and fills its field with the
// picked file's name only; the record takes it on OK. Through the commands'
// pick (the Model of the sample dialog as Model file shows it), and through
// the dialog's own file dialog for a button without one.
TEST(FormDialog, FileButtonFillsItsFieldWithTheNameOnly) {
  for (const bool commandsPick : {true, false}) {
    SCOPED_TRACE(commandsPick ? "the commands' pick" : "the dialog's own");
    RunningApp p;
    TempDir elsewhere;
    // The file lies outside the working directory on purpose: a field that kept the path would
    // differ visibly from the bare name.
    writeFile(elsewhere / "film.inf", "");
    orv::fe::CModelDlg& d = p.view().m_dlgModel;
    // With an empty FilePick the form's button has no pick of its own and the dialog opens its
    // file dialog itself. Both ways must give the same folder, filters and result.
    FormSpec form = orv::fe::modelForm(d, commandsPick ? orv::fe::filePick(p.app->context()) : orv::fe::FilePick());
    QString opened, filters, shown;
    std::string beforeOk;
    const bool ok = show(form, p.dir.path(), [&](FormDialog* dialog) {
      // Waits for the file dialog before the button is clicked. The click returns when the file
      // dialog has closed, so the field can be read directly after it.
      onModal<QFileDialog>([&](QFileDialog* f) {
        opened = f->directory().absolutePath();
        filters = f->nameFilters().join(";;");
        typeInFileDialog(f, elsewhere / "film.inf");
      });
      QTest::mouseClick(qobject_cast<QPushButton*>(dialog->control(1009)), Qt::LeftButton);
      shown = editOf(dialog, 1000)->text();
      // Read before OK: the field already shows film.inf while the record must still hold the
      // start value m.inf.
      beforeOk = d.m_strModelFile;
      QTest::mouseClick(qobject_cast<QPushButton*>(dialog->okButton()), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(fs::path(opened.toStdString()), p.dir.path());
    // The filters are joined in their order, so the one for model files must come first in both
    // ways.
    EXPECT_EQ(filters, "Hi (*.inf);;Inf (*.txt);;All (*)");
    EXPECT_EQ(shown, "film.inf");
    EXPECT_EQ(beforeOk, "m.inf");
    EXPECT_EQ(d.m_strModelFile, "film.inf");
  }
}

// A button acts on the record at once: a field whose member it changed
// shows the new value, a field the user typed in keeps the typed text, and
// the change stays when the dialog is cancelled.
TEST(FormDialog, ButtonActsAtOnceAndSurvivesCancel) {
  float a = 1, b = 2;
  // Tied to no field: it shows that the button's action ran even where the dialog has nothing to
  // update.
  int scale = 1;
  FormSpec form;
  form.caption = "Axes";
  // The button changes `a` and leaves `b` alone, so field 1000 has to follow the record while
  // field 1001 has to keep what was typed.
  form.row().real(1000, a, "a").real(1001, b, "b");
  form.row().button(1010, "Log scale", [&] {
    a = 5;
    scale = 2;
  });
  TempDir dir;
  QString shownA, shownB;
  const bool ok = show(form, dir.path(), [&](FormDialog* d) {
    // Typed before the button is pressed; a refresh of all fields from the record would put the 2
    // back.
    retype(editOf(d, 1001), "7");
    QTest::mouseClick(qobject_cast<QPushButton*>(d->control(1010)), Qt::LeftButton);
    shownA = editOf(d, 1000)->text();
    shownB = editOf(d, 1001)->text();
    EXPECT_TRUE(d->isVisible());
    // Cancelling drops the typed 7, so b stays 2, but does not undo what the button did: a stays 5
    // and scale stays 2.
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(shownA, "5");
  EXPECT_EQ(shownB, "7");
  EXPECT_EQ(scale, 2);
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(b, 2.0f);
}

}  // namespace
