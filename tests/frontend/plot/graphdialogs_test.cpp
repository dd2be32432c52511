// The scale dialogs as data: their controls in layout order, and what OK,
// Cancel and the Axes dialog's scale buttons leave in the records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/plot/graphdialogs.h"
#include "frontend/support/doubles.h"

namespace {

using namespace orv::fe;

// Each control: its id (0 for texts) and its text or label, "^" before a
// label that stands over its field.
std::vector<std::pair<int, std::string>> controls(const FormSpec& f) {
  std::vector<std::pair<int, std::string>> c;
  for (const FormItem* i : f.items()) c.emplace_back(i->id, (i->labelAbove ? "^" : "") + i->label);
  return c;
}

TEST(AxesDialog, ControlsInLayoutOrder) {
  CAxesDlg a;
  const FormSpec f = axesForm(a);
  EXPECT_EQ(f.dialogId, 139);
  EXPECT_EQ(f.caption, "                             Axes");
  EXPECT_EQ(f.okLabel, "OK");
  // Each label over its own field.
  const std::vector<std::pair<int, std::string>> expected = {
      {1000, "^Xini"}, {1001, "^Xfin"}, {1002, "^Xstep"}, {1003, "^Yini"}, {1004, "^Yfin for each graph"},
      {1005, "^Ystep"}, {1030, "Normal"}, {1031, "Log scale"}};
  EXPECT_EQ(controls(f), expected);
  EXPECT_EQ(fieldName(f, 1004), "Yfin for each graph");  // a refusal names the field by its label
  EXPECT_EQ(fieldTexts(f), (std::map<int, std::string>{
                               {1000, "-12"}, {1001, "12"}, {1002, "6"}, {1003, "0"}, {1004, "1"}, {1005, "1"}}));
}

TEST(AxesDialog, ScaleButtonsActAtOnceAndSurviveCancel) {
  struct Case {
    int button, before, after;
  };
  for (const Case c : {Case{1031, 1, 2}, Case{1030, 2, 1}}) {
    SCOPED_TRACE(c.button);
    CAxesDlg a;
    a.m_Lscale = c.before;
    orvtest::ScriptedUi ui;
    ui.answer([&](FormSpec& f) {
      f.find(c.button)->press();
      EXPECT_EQ(a.m_Lscale, c.after);  // while the dialog is open
      return false;                    // then Cancel (Esc, the close box)
    });
    FormSpec f = axesForm(a);
    EXPECT_FALSE(ui.showDialog(f));
    EXPECT_EQ(a.m_Lscale, c.after);
    EXPECT_EQ(a.Xini, -12);
  }
}

TEST(AxesDialog, OkTakesTheFieldsAsTheyAre) {
  CAxesDlg a;
  orvtest::ScriptedUi ui;
  // Permissive: an empty range and a negative step are taken.
  ui.answer(true, {{1000, "5"}, {1001, "5"}, {1002, "-1"}, {1003, "1e-6"}, {1004, "2.5"}, {1005, "0"}});
  FormSpec f = axesForm(a);
  EXPECT_TRUE(ui.showDialog(f));
  EXPECT_EQ(a.Xini, 5);
  EXPECT_EQ(a.Xfin, 5);
  EXPECT_EQ(a.Xstep, -1);
  EXPECT_EQ(a.Yini, 1e-6f);
  EXPECT_EQ(a.Yfin, 2.5f);
  EXPECT_EQ(a.Ystep, 0);
  EXPECT_EQ(a.m_Lscale, 1);
}

TEST(ScaleDialogs, XAxisCorrection) {
  CXAxisDlg d;
  FormSpec f = xAxisForm(d);
  EXPECT_EQ(f.dialogId, 152);
  EXPECT_EQ(f.caption, "X-axis correction");
  EXPECT_EQ(controls(f), (std::vector<std::pair<int, std::string>>{
                             {0, "Moessbauer spectrum limits and step"}, {1000, ""}, {1002, ""}}));
  EXPECT_EQ(fieldTexts(f), (std::map<int, std::string>{{1000, "0"}, {1002, "0"}}));
  orvtest::ScriptedUi ui;
  ui.answer(false, {{1000, "8"}});
  ui.answer(true, {{1000, "8"}, {1002, "4"}});
  ui.showDialog(f);
  EXPECT_EQ(d.m_limit, 0);
  ui.showDialog(f);
  EXPECT_EQ(d.m_limit, 8);
  EXPECT_EQ(d.m_step, 4);
}

TEST(ScaleDialogs, ModelGraphScale) {
  CModelScaleDlg d;
  FormSpec f = modelScaleForm(d);
  EXPECT_EQ(f.dialogId, 138);
  EXPECT_EQ(f.caption, "Model graph scale");
  // Initial, final and step from left to right, each under its own label,
  // then the amplitude.
  EXPECT_EQ(controls(f), (std::vector<std::pair<int, std::string>>{{0, "X-axis (nm)"},
                                                                  {1000, "^Initial"},
                                                                  {1002, "^Final"},
                                                                  {1001, "^Step"},
                                                                  {0, "Y-amplitude for single HFI"},
                                                                  {1003, ""}}));
  EXPECT_EQ(fieldTexts(f), (std::map<int, std::string>{{1000, "40"}, {1001, "10"}, {1002, "100"}, {1003, "1"}}));
  orvtest::ScriptedUi ui;
  ui.answer(false, {{1000, "0"}});
  ui.answer(true, {{1000, "0"}, {1002, "250"}, {1001, "50"}, {1003, "1.3"}});
  ui.showDialog(f);
  EXPECT_EQ(d.m_fInitial, 40);
  ui.showDialog(f);
  EXPECT_EQ(d.m_fInitial, 0);
  EXPECT_EQ(d.m_fFinal, 250);
  EXPECT_EQ(d.m_fStep, 50);
  EXPECT_EQ(d.m_fAmplitude, 1.3f);
}

}  // namespace
