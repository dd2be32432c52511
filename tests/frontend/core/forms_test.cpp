// The dialogs of the experiments, the model pointer, the working directory,
// model creation, the run query and the stop dialog: controls in layout
// order with the records' defaults, one member per field, and the limits
// they hold the user to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/core/calcoptions.h"
#include "frontend/core/forms.h"
#include "frontend/core/modelfile.h"
#include "frontend/support/form_layout.h"

namespace {

using orv::fe::Control;
using orv::fe::FormSpec;
using orvtest::Layout;

// A filter is a row of description and pattern pairs parted by "|" and closed by "||", as Windows
// file dialogs take it. The blanks inside belong to the expected text. The two strings differ only
// in their first pair.
const std::string kData = " Hi (*.dat)|*.dat| Inf (*.txt)|*.txt|All(*.*)|*.*||";
const std::string kModel = " Hi (*.inf)|*.inf| Inf (*.txt)|*.txt|All(*.*)|*.*||";

// One dialog beside what is expected of it. The entries are filled by position, so the order of
// the members matters; ok comes last with a default so that only the dialog whose button reads
// "Run" has to state it.
struct Dialog {
  // The key by which the tests below look a dialog up, and the trace shown on failure. It need not
  // equal the caption: two dialogs have an empty one, and "directory" is captioned "Set up the
  // directory name".
  const char* name;
  FormSpec form;
  int id;
  std::string caption;
  Layout layout;
  std::string ok = "OK";
};

// Records as the program starts them (the view's initial update sets the
// X-ray experiment name of the LOAD experiment dialog).
struct Records {
  // The forms write into these records, so a Records object must outlive every form made from it.
  orv::fe::CLoadExpDlg loadExp;
  orv::fe::CModelDlg model;
  // The path given here is the value the directory field must show; its blank has to survive.
  orv::fe::CDirectoryDlg directory{"/data/run 1"};
  orv::fe::CCreateModelQueryDlg query;
  orv::fe::CGeneralDescrDlg general;
  orv::fe::CMultipletDlg multiplet;
  orv::fe::CLayerParamsDlg layer;
  orv::fe::CNewModelDlg newModel;
  orv::fe::CFitQueryDlg fitQuery;
  orv::fe::CStopDlg stop;
};

// Builds each form over its record in r, paired with the expected layout. The records are taken by
// reference because the forms stay bound to them after the return.
std::vector<Dialog> dialogs(Records& r) {
  auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  // Each inner brace is one row of the dialog, and each control in it gives kind, id, label and
  // the text shown at the start. Texts and group frames carry id 0. An id is unique only within
  // its dialog, and ids need not rise along the layout: in "multiplet" 1000 comes after 1004.
  return {
      {"LOAD experiment",
       orv::fe::loadExpForm(r.loadExp, none),
       130,
       "LOAD experiment",
       {{{Control::Int, 1000, "Number of experimental time spectra (max 4)", "0"}},
        {{Control::Static, 0, "Names of the experimental datum files"}},
        {{Control::Text, 1002, "", "xxx1.dat"}, {Control::FileButton, 1006, "File No.1"}},
        {{Control::Text, 1003, "", "xxx2.dat"}, {Control::FileButton, 1007, "File No.2"}},
        {{Control::Text, 1004, "", "xxx3.dat"}, {Control::FileButton, 1008, "File No.3"}},
        {{Control::Text, 1005, "", "xxx4.dat"}, {Control::FileButton, 1009, "File No.4"}},
        {{Control::Int, 1015, "Exper. X-ray reflectivity curve (if 0 - no data)", "0"}},
        {{Control::Text, 1016, "", ""}, {Control::FileButton, 1017, "File"}},
        {{Control::Int, 1001, "Exper. nucl. refelctivity curve (if 0 - no data)", "0"}},
        {{Control::Text, 1011, "", "xxxD.dat"}, {Control::FileButton, 1010, "File"}},
        {{Control::Int, 1012, "Experimental CEMS curve (if 0 - no data)", "0"}},
        {{Control::Text, 1013, "", "xxxC.dat"}, {Control::FileButton, 1014, "File"}}}},
      {"Model of the sample",
       orv::fe::modelForm(r.model, none),
       132,
       "Model of the sample",
       {{{Control::Text, 1000, "Name of the model file", "m.inf"}, {Control::FileButton, 1009, "Browser"}},
        {{Control::Int, 1002, "Number of reflectivity spectra", "2"}},
        {{Control::Static, 0, "ANGLES (max 4) for reflectivity calculations (mrad)"}},
        {{Control::Float, 1003, "", "3"}, {Control::Float, 1004, "", "13"}, {Control::Float, 1005, "", "20"},
         {Control::Float, 1006, "", "25"}}}},
      {"directory",
       orv::fe::directoryForm(r.directory, [] { return std::optional<std::string>(); }),
       131,
       "Set up the directory name",
       {{{Control::Text, 1000, "Working directory", "/data/run 1"}, {Control::FileButton, 1008, "Browser"}}}},
      {"create query",
       orv::fe::createModelQueryForm(r.query),
       151,
       "Dialog",
       {{{Control::Static, 0, "If you have no the ready MODEL FILE, please, create it:"}},
        {{Control::Static, 0, "MARK THE BOX!"}, {Control::Check, 1035, "", "0"}}}},
      {"General description",
       orv::fe::generalDescrForm(r.general),
       140,
       std::string(34, ' ') + "General description",
       {{{Control::Text, 1025, "The name of the Model File", "m.inf"}},
        {{Control::Int, 1000, "Number of sublayers (max 50, including substrate) ", "1"}},
        {{Control::Static, 0, "Repetitions"}, {Control::Int, 1002, "from", "1"}, {Control::Int, 1003, "to", "1"},
         {Control::Int, 1004, "number", "1"}},
        {{Control::Int, 1005, "NM - Number of multiplets (max 8)", "1"}},
        {{Control::Static, 0, "S(K) - ratio of partial spectra areas"}, {Control::Float, 1001, "", "1"},
         {Control::Float, 1006, "", "0"}, {Control::Float, 1007, "", "0"}, {Control::Float, 1008, "", "0"},
         {Control::Float, 1009, "", "0"}, {Control::Float, 1010, "", "0"}, {Control::Float, 1011, "", "0"},
         {Control::Float, 1012, "", "0"}},
        {{Control::Int, 1013, "Angular parameter attribute  IBHF: ", "2"}},
        {{Control::Static, 0, "if 1 the angles describe the layer properties,"}},
        {{Control::Static, 0, "if 2 the angles are the multiplet attributes."}},
        {{Control::Group, 0, "Normalization of the HFI depth distribution"}},
        {{Control::Int, 1015, "INORM, if it =1 then V is normalized, =3 - not ; =2, V norm. from the top  ", "1"}},
        {{Control::Float, 1017, "HKMAX - max value of nuclear density (1.for pure a-57Fe)   ", "1"}},
        {{Control::Int, 1016, "ISQ  =0 then V is recalculated, =1 S((K) are recalcul.,=2 keep HKMAX  ", "1"}}}},
      {"multiplet",
       orv::fe::multipletForm(r.multiplet),
       141,
       "",
       {{{Control::Static, 0, "MULTIPLET   PARAMETERS"}},
        {{Control::Float, 1001, "Bhf(T) - magnetic hyperfine field", "33"}},
        {{Control::Float, 1002, "dBhf(T) - magnetic distribution", "0"}},
        {{Control::Float, 1003, "IS(mm/s) - isomer shift", "0"}},
        {{Control::Float, 1004, "EFG(mm/s) - Electric Field Gradient", "0"}},
        {{Control::Float, 1000, "GRd(mm/s) - line broadening", "0"}},
        {{Control::Group, 0, "Angular parametrs"}},
        {{Control::Float, 1005, "Beta - polar angle (degrees)", "0"}},
        {{Control::Float, 1006, "Gamma - azimuth angle (degrees)", "0"}},
        {{Control::Float, 1008, "Portion of random orientation", "0"}},
        {{Control::Float, 1009, "Portion of plane orientation", "0"}},
        {{Control::Float, 1010, "Angular width (degrees)", "0"}},
        {{Control::Group, 0, "Asymmetric HFI"}},
        {{Control::Float, 1011, "Asymmetry of EFG: A_eta", "0"}},
        {{Control::Float, 1012, "A_gal (degrees)", "0"}},
        {{Control::Float, 1013, "A_alfa (degrees)", "0"}},
        {{Control::Float, 1014, "A_beta (degrees)", "0"}},
        {{Control::Float, 1015, "A_gama (degrees)", "0"}}}},
      {"Layer parameters",
       orv::fe::layerParamsForm(r.layer),
       146,
       std::string(49, ' ') + "Layer parameters",
       {{{Control::Float, 1001, "Thickness (A)", "1000"}},
        {{Control::Static, 0, "Susceptibility ( in 10-6 units)"}, {Control::Float, 1002, "Real part", "-14"},
         {Control::Float, 1003, " Imaginary part", "0.6"}},
        {{Control::Float, 1011, "Width", "0"}},
        {{Control::Int, 1010, "Number of steps", "0"}},
        {{Control::Group, 0, "Top interface"}},
        {{Control::Int, 1009, "Kind of Re.func.", "1"}, {Control::Float, 1008, "Parameter", "0"}},
        {{Control::Int, 1007, "Kind of im.func.", "1"}, {Control::Float, 1006, "Parameter", "0"}},
        {{Control::Group, 0, "Angular parameters of layer  (if IBHF=1)"}},
        {{Control::Float, 1012, "Beta", "0"}, {Control::Float, 1013, "Gamma", "0"},
         {Control::Float, 1014, "Portion of random", "0"}, {Control::Float, 1015, "Portion of plane", "0"},
         {Control::Float, 1016, "Angular width", "0"}},
        {{Control::Static, 0, "Multiplet densities in this layer"}},
        // The multiplets' numbers over their densities, heading the columns
        // of the kinds and parameters below.
        {{Control::Float, 1017, "No.1", "1", true}, {Control::Float, 1018, "No.2", "0", true},
         {Control::Float, 1019, "No.3", "0", true}, {Control::Float, 1020, "No.4", "0", true},
         {Control::Float, 1021, "No.5", "0", true}, {Control::Float, 1022, "No.6", "0", true},
         {Control::Float, 1023, "No.7", "0", true}, {Control::Float, 1024, "No.8", "0", true}},
        {{Control::Static, 0, "Kind of interface function for each multiplet in this layer    KINDV[N,K]"}},
        {{Control::Int, 1025, "", "1"}, {Control::Int, 1026, "", "1"}, {Control::Int, 1027, "", "1"},
         {Control::Int, 1028, "", "1"}, {Control::Int, 1029, "", "1"}, {Control::Int, 1030, "", "1"},
         {Control::Int, 1031, "", "1"}, {Control::Int, 1032, "", "1"}},
        {{Control::Static, 0, "Parameter of interface function for each multiplet in this layer    ZDV[N,K]"}},
        {{Control::Float, 1033, "", "0"}, {Control::Float, 1034, "", "0"}, {Control::Float, 1035, "", "0"},
         {Control::Float, 1038, "", "0"}, {Control::Float, 1039, "", "0"}, {Control::Float, 1040, "", "0"},
         {Control::Float, 1041, "", "0"}, {Control::Float, 1042, "", "0"}}}},
      {"New MODEL file",
       orv::fe::newModelForm(r.newModel),
       148,
       "New MODEL file",
       {{{Control::Text, 1000, "Save this new MODEL file under the name :", ""}},
        {{Control::Check, 1034, "Mark this box if you want to continue the calculations with this new MODEL file",
          "0"}}}},
      {"F I T   ?",
       orv::fe::fitQueryForm(r.fitQuery),
       149,
       "",
       {{{Control::Static, 0, "F I T   ?"}}, {{Control::Check, 1035, "", "0"}, {Control::Static, 0, "Yes"}}},
       "Run"},
      {"Stop calculations",
       orv::fe::stopForm(r.stop),
       135,
       std::string(20, ' ') + "Stop calculations",
       {{{Control::Static, 0, "Put 0 to stop further modeling!"}}, {{Control::Int, 1000, "", "1"}}}},
  };
}

// Covers every dialog in the list with one loop, so a dialog added there is checked here without
// further code.
TEST(Forms, ControlsInLayoutOrderWithTheirDefaults) {
  Records r;
  // The clearing comes before the forms are built, because the layout expects field 1016 to show
  // an empty text.
  r.loadExp.m_strXrayExpFile.clear();  // as the dialog object starts
  // The returned vector lives until the loop ends, and r, declared outside, outlives the forms
  // that write to it.
  for (Dialog& d : dialogs(r)) {
    // All dialogs run through the same lines, so the trace is what tells which of them failed.
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.form.dialogId, d.id);
    EXPECT_EQ(d.form.caption, d.caption);
    EXPECT_EQ(d.form.okLabel, d.ok);
    orvtest::expectLayout(d.form, d.layout);
    orvtest::expectOwnMembers(d.form);
  }
}

// A file button knows three things: the field it fills, the filter it offers and the chooser it
// calls.
TEST(Forms, FileButtonsAndTheFieldsTheyFill) {
  Records r;
  std::vector<std::string> asked;
  // This chooser notes each filter it is handed and gives back a fixed name. It refers to asked,
  // which therefore has to live as long as the forms that hold it.
  auto pick = [&asked](const std::string& filter) -> std::optional<std::string> {
    asked.push_back(filter);
    return "picked.dat";
  };
  const FormSpec load = orv::fe::loadExpForm(r.loadExp, pick);
  const FormSpec model = orv::fe::modelForm(r.model, pick);
  // Button first, then field. No fixed distance links the two ids: 1006 fills 1002, four below,
  // while 1010 fills 1011, one above. The link has to be stated for each button.
  const std::vector<std::pair<int, int>> loadButtons = {{1006, 1002}, {1007, 1003}, {1008, 1004}, {1009, 1005},
                                                        {1010, 1011}, {1014, 1013}, {1017, 1016}};
  for (const auto& [button, field] : loadButtons) {
    const orv::fe::FormItem* b = load.find(button);
    // Both the item and its chooser are tested first, because the lines below follow the pointer
    // and call the function.
    ASSERT_TRUE(b && b->pick) << button;
    EXPECT_EQ(b->fills, field);
    EXPECT_EQ(b->filter, kData);
    // pick is called without an argument although the chooser takes a filter: the form passes the
    // button's own filter on, which the notes in asked confirm further down.
    EXPECT_EQ(b->pick(), "picked.dat");
  }
  EXPECT_EQ(model.find(1009)->fills, 1000);
  EXPECT_EQ(model.find(1009)->filter, kModel);
  // The name returned is of no interest here; the call is made so that the model filter gets
  // noted.
  model.find(1009)->pick();
  // Seven buttons in the loop and one for the model make eight calls, so each press reaches the
  // chooser exactly once.
  EXPECT_EQ(asked.size(), 8u);
  // The model button was pressed last and a data button first, hence the filters at the two ends.
  EXPECT_EQ(asked.back(), kModel);
  EXPECT_EQ(asked.front(), kData);
}

// The limits: names that reach an engine hold at most 32 characters; the
// counts stay within what the view and the engines hold.
TEST(Forms, LimitsWithThePlatformsMessages) {
  Records r;
  // The list is held in a variable because the lookup below hands out references into it. Adding a
  // dialog to it later could move the elements and leave such a reference dangling.
  std::vector<Dialog> all = dialogs(r);
  auto form = [&all](const char* name) -> FormSpec& {
    for (Dialog& d : all)
      if (std::string(d.name) == name) return d.form;
    // A name that matches no dialog throws, which fails the test, instead of running off the end
    // of a function that must return a reference.
    throw std::logic_error(name);
  };
  // Each case tries two texts on one field: one that is turned away with the message, then one
  // that is accepted.
  struct Case {
    const char* dialog;
    int id;
    std::string refused, taken;
    const char* message;
  };
  // The accepted name is 28 letters plus the four characters " a b", 32 in all, so blanks inside a
  // name count towards the limit and are allowed. The refused one is a single character longer.
  const std::string name33(33, 'n'), name32 = std::string(28, 'n') + " a b";
  // Where a count has two limits, both are tried with the nearest value outside and the limit
  // itself: 5 against 4 and -1 against 0 for the number of spectra. The lower limit differs
  // between dialogs, being 0 there but 1 for the model's reflectivity spectra.
  const Case cases[] = {
      {"LOAD experiment", 1000, "5", "4", "Please enter an integer between 0 and 4."},
      {"LOAD experiment", 1000, "-1", "0", "Please enter an integer between 0 and 4."},
      {"LOAD experiment", 1002, name33, name32, "Enter no more than 32 characters."},
      {"LOAD experiment", 1016, name33, name32, "Enter no more than 32 characters."},
      {"LOAD experiment", 1011, name33, name32, "Enter no more than 32 characters."},
      {"LOAD experiment", 1013, name33, name32, "Enter no more than 32 characters."},
      {"Model of the sample", 1002, "0", "1", "Please enter an integer between 1 and 4."},
      {"Model of the sample", 1002, "5", "4", "Please enter an integer between 1 and 4."},
      {"Model of the sample", 1000, name33, name32, "Enter no more than 32 characters."},
      {"General description", 1000, "81", "80", "Please enter an integer between 1 and 80."},
      {"General description", 1000, "0", "1", "Please enter an integer between 1 and 80."},
      {"General description", 1005, "9", "8", "Please enter an integer between 0 and 8."},
      {"General description", 1005, "-1", "0", "Please enter an integer between 0 and 8."},
      {"General description", 1025, name33, name32, "Enter no more than 32 characters."},
      {"New MODEL file", 1000, name33, name32, "Enter no more than 32 characters."},
      // STOP.INP holds an unsigned value, which the engines read as an integer.
      {"Stop calculations", 1000, "-1", "0", "Please enter an integer between 0 and 2147483647."},
  };
  // The flags, counts and kinds that the window writes back without a sign
  // ("%u" in Refl.INP, CEMS.INP and the model file) take 0 or more: "-2"
  // would come back as 4294967294.
  const char* const unsignedMessage = "Please enter an integer between 0 and 2147483647.";
  // The ids are grouped under their dialog because the same number means different fields
  // elsewhere: 1015 stands in both of the first two groups. The three groups hold 3, 6 and 11
  // fields.
  const std::pair<const char*, std::vector<int>> unsignedFields[] = {
      {"LOAD experiment", {1015, 1001, 1012}},
      {"General description", {1002, 1003, 1004, 1013, 1015, 1016}},
      {"Layer parameters", {1010, 1009, 1007, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032}},
  };
  // The fixed cases are copied into a vector so that the generated ones can join them and run
  // through the same loop.
  std::vector<Case> allCases(std::begin(cases), std::end(cases));
  for (const auto& [dialog, ids] : unsignedFields)
    for (int id : ids) {
      // Two cases are added for each of the 20 fields, 40 in all. This one tries a small negative
      // number and then the lower limit, 0.
      allCases.push_back({dialog, id, "-2", "0", unsignedMessage});
      // The far ends of int: the lowest value is still a readable int, so it must fail on the
      // range, and the highest must be accepted. Field and message are the same as in the case
      // before.
      allCases.push_back({dialog, id, "-2147483648", "2147483647", unsignedMessage});
    }
  // Records and forms are shared by all the cases, so an accepted value stays in place for later
  // ones. That does no harm, since each case enters one field and looks at that field alone.
  for (const Case& c : allCases) {
    // Dialog, id and refused text together single out a case, since one field can have several.
    SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.id) + " " + c.refused);
    FormSpec& f = form(c.dialog);
    // Only the tested field is entered, so the refusal can come from no other.
    const auto refused = orv::fe::exchange(f, {{c.id, c.refused}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, c.message);
    // The accepted text goes into the same form straight after the refusal, as when a user
    // corrects an entry and presses OK again.
    ASSERT_FALSE(orv::fe::exchange(f, {{c.id, c.taken}}));
    // The form is not built anew, so fieldText must give the value just stored. The text has to
    // come back unchanged, with the blanks of the 32-character name in place.
    EXPECT_EQ(orv::fe::fieldText(*f.find(c.id)), c.taken);
  }
  // The directory is a path, not a name an engine reads.
  ASSERT_FALSE(orv::fe::exchange(form("directory"), {{1000, "/" + std::string(100, 'd')}}));
}

// What a refusal calls a field: its label; a field without one, the text
// before it; fields that come to one name, numbered in their order.
TEST(Forms, TheNameARefusalGivesAField) {
  // fieldName needs only a form and an id, so no entry has to be refused to see the name.
  Records r;
  orv::fe::CCompParamsDlg comp;
  // The cases further down keep references to forms in this list, so it must stay alive and
  // unchanged until they are done.
  std::vector<Dialog> all = dialogs(r);
  auto form = [&all](const char* name) -> FormSpec& {
    for (Dialog& d : all)
      if (std::string(d.name) == name) return d.form;
    throw std::logic_error(name);
  };
  // The Computation parameters dialog is not in the list above, so its form is made here over its
  // own record.
  const FormSpec compForm = orv::fe::compParamsForm(comp);
  // The case refers to its form instead of copying it, so the forms have to be declared before the
  // cases.
  struct Case {
    const FormSpec& form;
    int id;
    const char* name;
  };
  // 1011 is the second field after "Limits", hence "No.2", while 1000 in the stop dialog is alone
  // after its text and gets no number. That text may stand in a row above. Row text and label are
  // joined in "Repetitions to", and the blank ending the IBHF label is dropped. Where labels
  // repeat, as "Parameter" does in the layer dialog, the name says which one is meant: "Parameter
  // of im.func.".
  const Case cases[] = {
      {compForm, 1013, "IMM - Number of points for calculations"},
      {compForm, 1009, "EPFIN - limits for iterations of EPSSS and  ADJUST"},
      {compForm, 1011, "Limits  (ns)  for comparison of the theory and experiment No.2"},
      {compForm, 1026, "The weight of the merit function for each spectrum No.2"},
      {compForm, 1023, "The number of column, if negative  - number of line No.5"},
      {compForm, 1016, "The way of correlation in it (1,2 or 3) No.1"},
      {form("General description"), 1006, "S(K) - ratio of partial spectra areas No.2"},
      {form("General description"), 1003, "Repetitions to"},
      {form("General description"), 1013, "Angular parameter attribute  IBHF:"},
      {form("Model of the sample"), 1004, "ANGLES (max 4) for reflectivity calculations (mrad) No.2"},
      {form("Layer parameters"), 1018, "Multiplet densities in this layer No.2"},
      {form("Layer parameters"), 1006, "Parameter of im.func."},
      {form("Layer parameters"), 1034, "Parameter of interface function for each multiplet in this layer    ZDV[N,K] No.2"},
      {form("LOAD experiment"), 1003, "File No.2"},
      {form("LOAD experiment"), 1013, "File of the experimental CEMS curve"},
      {form("Stop calculations"), 1000, "Put 0 to stop further modeling!"},
  };
  // The id is printed on failure because a wrong name alone may not tell which field was asked
  // for.
  for (const Case& c : cases) EXPECT_EQ(orv::fe::fieldName(c.form, c.id), c.name) << c.id;
}

}  // namespace
