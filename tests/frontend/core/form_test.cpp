// Dialogs as data: the Computation parameters dialog in its layout order,
// the exchange of typed texts into a record, and the message catalogue.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/core/calcoptions.h"
#include "frontend/core/form.h"
#include "frontend/core/messages.h"
#include "frontend/support/form_layout.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::Control;
using orv::fe::FormSpec;
using orvtest::Expected;

// Top to bottom, left to right, as the dialog lays them out.
const orvtest::Layout kCompParamsLayout = {
    {{Control::Int, 1000, "Jway - the way of computation: 1  -  matrix, 2  -  Parratt"}},
    {{Control::Int, 1003, "ITEST: 1  -  one step check, 2  -  try to choose the best value"}},
    {{Control::Static, 0, "Limits  (ns)  for comparison of the theory and experiment"},
     {Control::Float, 1004, ""},
     {Control::Float, 1011, ""}},
    {{Control::Float, 1029, "JFIT - the way for comparison of the theory and experiment"}},
    {{Control::Int, 1001, "ISTOP - maximum number of variations for one paramter"}},
    {{Control::Float, 1009, " EPFIN - limits for iterations of EPSSS and  ADJUST"}},
    {{Control::Float, 1014, "SIG - width (A) of the Gauss regularization of  HFI distrib"}},
    {{Control::Int, 1002, "KP - number of steps in smoothing"}},
    {{Control::Float, 1008, "Initial background : 1,2,3.., if 0 it is not taken into account"}},
    {{Control::Static, 0, "The weight of the merit function for each spectrum"},
     {Control::Float, 1025, ""},
     {Control::Float, 1026, ""},
     {Control::Float, 1027, ""},
     {Control::Float, 1028, ""}},
    {{Control::Group, 0, "Parameter correlations"}},
    {{Control::Static, 0, "The number of column, if negative  - number of line"},
     {Control::Int, 1015, ""},
     {Control::Int, 1017, ""},
     {Control::Int, 1019, ""},
     {Control::Int, 1021, ""},
     {Control::Int, 1023, ""}},
    {{Control::Static, 0, "The way of correlation in it (1,2 or 3)"},
     {Control::Int, 1016, ""},
     {Control::Int, 1018, ""},
     {Control::Int, 1020, ""},
     {Control::Int, 1022, ""},
     {Control::Int, 1024, ""}},
    {{Control::Group, 0, "FIELD   DISTRIBUTION"}},
    {{Control::Int, 1006, "Number of points for field half-distribution   (max 50!)"}},
    {{Control::Float, 1007, "Step in distribution function (norm to 1.)"}},
    {{Control::Int, 1010, "Type of Function  IDIST: 1- Gauss, 2 - Lorentz, 3 - extern determ"}},
    {{Control::Group, 0, "ENERGY SPECTRUM"}},
    {{Control::Float, 1012, "Max energy:  EMAX"}},
    {{Control::Int, 1013, "IMM - Number of points for calculations"}},
    {{Control::Float, 1030, "Source halfwidth for convolution: GS"}},
};

// The form is built over a record left at its defaults. The rows above give a kind, an id and a
// label for each control and state no values, so a changed default is not what this test is about.
TEST(CompParamsForm, ControlsInLayoutOrder) {
  orv::fe::CCompParamsDlg rec;
  const FormSpec f = orv::fe::compParamsForm(rec);
  EXPECT_EQ(f.dialogId, 136);
  EXPECT_EQ(f.caption, "Computation parameters");
  EXPECT_EQ(f.okLabel, "OK");
  orvtest::expectLayout(f, kCompParamsLayout);
}

// Each field is bound to its own member: typing into one field changes that
// member and no other.
TEST(CompParamsForm, EachFieldIsBoundToItsMember) {
  // Each row pairs a control's id with a pointer to the member it must write, so one loop can
  // reach every such member as rec.*member. Float and int members need separate tables because
  // their pointer types differ.
  const std::pair<int, float orv::fe::CCompParamsDlg::*> floats[] = {
      {1004, &orv::fe::CCompParamsDlg::XEXP1}, {1011, &orv::fe::CCompParamsDlg::XEXP2},
      {1029, &orv::fe::CCompParamsDlg::JFIT},  {1009, &orv::fe::CCompParamsDlg::EPFIN},
      {1014, &orv::fe::CCompParamsDlg::SIG},   {1008, &orv::fe::CCompParamsDlg::AF},
      {1007, &orv::fe::CCompParamsDlg::SD},    {1012, &orv::fe::CCompParamsDlg::EMAXR},
      {1030, &orv::fe::CCompParamsDlg::GSR}};
  const std::pair<int, int orv::fe::CCompParamsDlg::*> ints[] = {
      {1000, &orv::fe::CCompParamsDlg::Jway}, {1003, &orv::fe::CCompParamsDlg::ITEST},
      {1001, &orv::fe::CCompParamsDlg::ISTOP}, {1002, &orv::fe::CCompParamsDlg::KP},
      {1006, &orv::fe::CCompParamsDlg::JAV1}, {1010, &orv::fe::CCompParamsDlg::IDIST},
      {1013, &orv::fe::CCompParamsDlg::IMMR}};
  // A fresh record and form for each id keep one field's entry out of the next field's check.
  for (const auto& [id, member] : floats) {
    orv::fe::CCompParamsDlg rec;
    // This copy is the yardstick: after the entry, the tested member is taken back from it and the
    // two records must then give the same text.
    const orv::fe::CCompParamsDlg before = rec;
    FormSpec f = orv::fe::compParamsForm(rec);
    // exchange gives a refusal or nothing, so ASSERT_FALSE means the entry was taken. An id left
    // out of the map keeps its value.
    ASSERT_FALSE(orv::fe::exchange(f, {{id, "-123.25"}}));
    // -123.25 has an exact binary form, as a quarter is a power of two, so the plain == on floats
    // holds without a tolerance.
    EXPECT_EQ(rec.*member, -123.25f) << id;
    // The member has to be put back before the texts are compared. What still differs after that
    // was changed in some other member, which is the fault this loop looks for.
    rec.*member = before.*member;
    EXPECT_EQ(orv::fe::calcInputText(rec), orv::fe::calcInputText(before)) << id;
  }
  // The same steps for the int members: enter, compare, put back, and compare the rest through the
  // text.
  for (const auto& [id, member] : ints) {
    orv::fe::CCompParamsDlg rec;
    const orv::fe::CCompParamsDlg before = rec;
    FormSpec f = orv::fe::compParamsForm(rec);
    // Jway and ITEST are written without a sign: they take 0 or more.
    const int typed = id == 1000 || id == 1003 ? 123 : -123;
    // Whole numbers go in as text, as a user would type them; std::to_string(-123) gives "-123".
    ASSERT_FALSE(orv::fe::exchange(f, {{id, std::to_string(typed)}}));
    EXPECT_EQ(rec.*member, typed) << id;
    rec.*member = before.*member;
    EXPECT_EQ(orv::fe::calcInputText(rec), orv::fe::calcInputText(before)) << id;
  }
  // Jway and ITEST, written back with "%u", refuse a number below 0 and
  // change nothing.
  for (const int id : {1000, 1003}) {
    orv::fe::CCompParamsDlg rec;
    const orv::fe::CCompParamsDlg before = rec;
    FormSpec f = orv::fe::compParamsForm(rec);
    // -2 is a readable whole number, so it is the range that turns it away, not the parsing, and
    // the message is the one with the limits.
    const auto refused = orv::fe::exchange(f, {{id, "-2"}});
    ASSERT_TRUE(refused) << id;
    EXPECT_EQ(refused->message, "Please enter an integer between 0 and 2147483647.");
    // Here no member is put back first: after a refusal the whole record must give the same text
    // as before.
    EXPECT_EQ(orv::fe::calcInputText(rec), orv::fe::calcInputText(before)) << id;
    // Zero is the lowest value taken. The same form is used again, so a refusal must leave it fit
    // for a corrected entry.
    ASSERT_FALSE(orv::fe::exchange(f, {{id, "0"}}));
  }
  // The array members are tried at their ends: 1025 and 1028 are the first and last weights in the
  // layout, 1015 opens the row of column numbers, and 1024 closes the row of correlation ways.
  orv::fe::CCompParamsDlg rec;
  FormSpec f = orv::fe::compParamsForm(rec);
  ASSERT_FALSE(orv::fe::exchange(f, {{1025, "0.5"}, {1028, "4"}, {1015, "2"}, {1024, "3"}}));
  // Only elements 0 and 3 were typed; the two in the middle must keep their default of 1.
  EXPECT_EQ(rec.WEIGHT, (std::array<float, 4>{0.5f, 1, 1, 4}));
  // The ids of the two correlation rows alternate, odd for ICORR and even for IMAN. Thus 1015
  // lands in ICORR[0] and 1024 in IMAN[4], and a mix-up of the rows would show in these two lines.
  EXPECT_EQ(rec.ICORR, (std::array<int, 5>{2, 0, 0, 0, 0}));
  EXPECT_EQ(rec.IMAN, (std::array<int, 5>{0, 0, 0, 0, 3}));
}

// An exchange is all or nothing: one bad entry holds back the good ones typed with it.
TEST(Exchange, RefusedEntriesChangeNothing) {
  int n = 5, count = 1;
  float x = 1.5f;
  std::string name = "m.inf";
  FormSpec f;
  // The fields are bound to the locals above and write to them, so those must live as long as the
  // form. The trailing numbers are limits: 1 to 80 for count, 32 characters for name.
  f.row().integer(1, n).integer(2, count, 1, 80).real(3, x).string(4, name, "", 32);
  struct Case {
    std::map<int, std::string> typed;
    const char* message;  // "" when taken
  };
  // The first case carries the main point: "2" is fine for field 3, yet x must stay 1.5 because
  // field 1 is refused. A field with limits names them even when the text is no number at all, as
  // with "x".
  const Case cases[] = {
      {{{1, "12.5"}, {3, "2"}}, "Please enter an integer."},
      {{{1, ""}}, "Please enter an integer."},
      {{{3, "1,5"}}, "Please enter a number."},
      {{{3, "abc"}}, "Please enter a number."},
      {{{2, "81"}}, "Please enter an integer between 1 and 80."},
      {{{2, "x"}}, "Please enter an integer between 1 and 80."},
      {{{4, std::string(33, 'a')}}, "Enter no more than 32 characters."},
  };
  // The form and its variables are shared by all the cases, so the starting values are checked
  // after each one and a stray write is caught at the case that made it.
  for (const Case& c : cases) {
    const auto refused = orv::fe::exchange(f, c.typed);
    // The assertion must come before the message is read, since there is nothing to dereference
    // when no refusal came back.
    ASSERT_TRUE(refused) << c.message;
    EXPECT_EQ(refused->message, c.message);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(name, "m.inf");
  }
  // The accepted side of the same limits: 80 is still in range and 32 characters still fit. The
  // blanks around -7 are dropped, and all four fields are written in one call.
  EXPECT_FALSE(orv::fe::exchange(f, {{1, " -7 "}, {2, "80"}, {3, "1e-6"}, {4, std::string(32, 'a')}}));
  EXPECT_EQ(n, -7);
  EXPECT_EQ(count, 80);
  EXPECT_EQ(x, 1e-6f);
  EXPECT_EQ(name, std::string(32, 'a'));
}

// What a field of each type takes: an int field a whole number only, a float
// field a number in the C conventions within a float's range; a blank field
// is no number, and a comma is no decimal point (under the German locale
// too, since the files are written with points). A refusal names the field.
TEST(Exchange, WhatEachTypeOfFieldTakes) {
  // German writes a comma for the decimal point. A reader that followed the process locale would
  // take "1,5" and stop at the point in "1.5", so both texts are among the cases.
  orvtest::LocaleScope locale(orvtest::kGermanLocale);
  // Without the locale the cases would prove nothing about the comma, so its absence fails the
  // test instead of passing unnoticed.
  ASSERT_TRUE(locale.ok()) << "scripts/deps.sh makes the locale";
  struct Case {
    int id;  // 1 the int field, 2 the float field
    const char* typed;
    bool taken;
    double value;  // when taken
  };
  // Some refusals are about range, not form: 99999999999 is above the int maximum of 2147483647,
  // and 1e40 fits a double but not a float. 3.4028235e38 is the largest finite float and is still
  // taken. "inf" and "nan" are refused although the C functions read them.
  const Case cases[] = {
      {1, "12", true, 12},        {1, " -7 ", true, -7},    {1, "+5", true, 5},       {1, "12.5", false, 0},
      {1, "12.", false, 0},       {1, "1e3", false, 0},     {1, "abc", false, 0},     {1, "", false, 0},
      {1, "   ", false, 0},       {1, "1,5", false, 0},     {1, "0x10", false, 0},    {1, "99999999999", false, 0},
      {2, "1.5", true, 1.5},      {2, " -0.25 ", true, -0.25}, {2, "1e-2", true, 0.01}, {2, "12", true, 12},
      {2, ".5", true, 0.5},       {2, "1,5", false, 0},     {2, "abc", false, 0},     {2, "", false, 0},
      {2, "inf", false, 0},       {2, "nan", false, 0},     {2, "1e40", false, 0},    {2, "-1e39", false, 0},
      {2, "3.4028235e38", true, 3.4028235e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The starting values 3 and 0.75 match none of the accepted values below, so an entry that was
    // taken but never stored cannot pass.
    int n = 3;
    float x = 0.75f;
    FormSpec f;
    f.row().integer(1, n, "IMM - Number of points for calculations");
    // This field has no label of its own; a refusal has to name it by the text in front of it,
    // "Limits".
    f.row().text("Limits").real(2, x);
    const auto refused = orv::fe::exchange(f, {{c.id, c.typed}});
    if (c.taken) {
      EXPECT_FALSE(refused);
      // The expected value passes through float before the comparison. The double 0.01 and the
      // float nearest to it differ, so comparing x with the plain double would fail for "1e-2".
      EXPECT_EQ(c.id == 1 ? double(n) : double(x), c.id == 1 ? c.value : double(float(c.value)));
      continue;
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->id, c.id);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(x, 0.75f);
    // The full text of a refusal is the field's name, a line break and the message.
    const std::string expected = c.id == 1 ? "IMM - Number of points for calculations\nPlease enter an integer."
                                           : "Limits\nPlease enter a number.";
    EXPECT_EQ(refused->text(), expected);
  }
}

// A dialog shows its values so that OK without an edit changes nothing,
// whatever the process locale.
TEST(Exchange, FieldsShowTheirValuesExactly) {
  orvtest::LocaleScope locale(orvtest::kGermanLocale);
  ASSERT_TRUE(locale.ok()) << "scripts/deps.sh makes the locale";
  orv::fe::CCompParamsDlg rec;
  rec.SD = 0.1f;
  // This value needs more than six digits: shown as 1234.57 it would read back as another float,
  // and OK would alter the record.
  rec.EMAXR = 1234.5678f;
  rec.EPFIN = 1e-6f;
  FormSpec f = orv::fe::compParamsForm(rec);
  // The float nearest to 0.1 is not exactly 0.1. The field must show the short text that reads
  // back to the same float, with a point despite the German locale.
  EXPECT_EQ(orv::fe::fieldText(*f.find(1007)), "0.1");
  EXPECT_EQ(orv::fe::fieldText(*f.find(1009)), "1e-06");
  const orv::fe::CCompParamsDlg before = rec;
  // Feeding the form its own texts is what pressing OK without an edit amounts to. Every shown
  // text must therefore also pass the limits of its own field.
  ASSERT_FALSE(orv::fe::exchange(f, orv::fe::fieldTexts(f)));
  EXPECT_EQ(orv::fe::calcInputText(rec), orv::fe::calcInputText(before));
  // The member itself is compared too, so the check does not hang on how many digits the input
  // text carries.
  EXPECT_EQ(rec.EMAXR, 1234.5678f);
}

TEST(Messages, NoTextStandsTwice) {
  const auto all = orv::fe::msg::catalogue();
  std::set<std::string_view> seen;
  // insert reports false in second when the text is already in the set, so the failure names the
  // repeated message.
  for (auto t : all) EXPECT_TRUE(seen.insert(t).second) << "twice: \"" << t << "\"";
  // An empty catalogue would pass the loop above without a single check. The bound is a lower one,
  // so messages can be added freely.
  EXPECT_GT(all.size(), 70u);
}

}  // namespace
