// Create MODEL, New_M and Model with a scripted user; the real nuclear
// engine reads the model Create MODEL writes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/commands/modelcommands.h"
#include "frontend/commands/reload.h"
#include "frontend/core/cformat.h"
#include "frontend/core/modelfile.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orv::fe::FormSpec;
using orvtest::ExampleFrontEnd;
using orvtest::folderBytes;
using orvtest::fs::path;
using Messages = std::vector<std::string>;
using Typed = std::map<int, std::string>;

// The dialogs of a model of two layers and two multiplets, every value its
// own, so that one written to the wrong place shows.
const Typed kGeneral = {{1025, "two layers.inf"}, {1000, "2"}, {1002, "1"}, {1003, "1"}, {1004, "3"},
                        {1005, "2"}, {1001, "0.75"}, {1006, "0.25"}, {1012, "0.5"}, {1013, "2"},
                        {1015, "1"}, {1017, "0.875"}, {1016, "0"}};
const Typed kMultiplet1 = {{1001, "33.5"}, {1002, "1.5"}, {1003, "0.125"}, {1004, "-0.25"}, {1000, "0.0625"},
                           {1005, "90"}, {1006, "45"}, {1008, "0.375"}, {1009, "0.5"}, {1010, "12.5"},
                           {1011, "0.625"}, {1012, "10"}, {1013, "20"}, {1014, "30"}, {1015, "40"}};
const Typed kMultiplet2 = {{1001, "20.25"}, {1002, "2.5"}, {1003, "0.375"}, {1004, "0.75"}, {1000, "0.1"},
                           {1005, "54.5"}, {1006, "15"}, {1008, "0.25"}, {1009, "0.125"}, {1010, "7.5"},
                           {1011, "0.375"}, {1012, "5"}, {1013, "6"}, {1014, "7"}, {1015, "8"}};
const Typed kLayer1 = {{1001, "85.5"}, {1002, "-7.125"}, {1003, "0.375"}, {1011, "4.5"}, {1010, "6"},
                       {1009, "2"}, {1008, "1.25"}, {1007, "3"}, {1006, "2.75"}, {1017, "0.5"},
                       {1018, "0.5"}, {1025, "2"}, {1026, "1"}, {1033, "1.5"}, {1034, "0.5"}};
const Typed kLayer2 = {{1001, "1000"}, {1002, "-4.674"}, {1003, "0.037"}, {1011, "3"}, {1010, "0"},
                       {1009, "1"}, {1008, "0"}, {1007, "1"}, {1006, "0"}, {1017, "0"}, {1018, "0"},
                       {1025, "1"}, {1026, "1"}, {1033, "0"}, {1034, "0"}};

void answerCreateModel(orvtest::ScriptedUi& ui) {
  ui.answer(true, kGeneral);
  ui.answer(true, kMultiplet1);
  ui.answer(true, kMultiplet2);
  ui.answer(true, kLayer1);
  ui.answer(true, kLayer2);
  ui.answer(true, {{1034, "1"}});               // New MODEL file: the name offered, go on with it
  ui.answer(true);                              // Model of the sample
  ui.answerQuestion(true);  // FILEM.INP, not read in this window, replaced
}

TEST(CreateModel, TwoLayersTwoMultiplets) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  answerCreateModel(fe.ui);
  orv::fe::OnCreateModel(fe.ctx);
  EXPECT_TRUE(fe.ui.allAnswered());
  EXPECT_EQ(fe.ui.dialogs, (Messages{std::string(34, ' ') + "General description", "", "",
                                     std::string(49, ' ') + "Layer parameters",
                                     std::string(49, ' ') + "Layer parameters", "New MODEL file",
                                     "Model of the sample"}));
  EXPECT_EQ(fe.ui.messages(),
            (Messages{" \t Multiplet No. 1\t", " \t Multiplet No. 2\t", " \t Layer No. 1\t", " \t Substrate \t"}));
  for (const auto& s : fe.ui.shown) EXPECT_EQ(s.caption, "");  // the program's title
  EXPECT_EQ(orvtest::readFile(fe / "two layers.inf"),
            orvtest::readFile(orvtest::goldenDir() / "model_create_nm2.inf"));
  // The engines were pointed at it, and the reload read it back.
  EXPECT_EQ(v.m_dlgModel.m_strModelFile, "two layers.inf");
  EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 2);
  EXPECT_EQ(v.YV[1][1], 85.5f);
  EXPECT_EQ(v.YV[3][1], 0.75f);   // S(1), row NNN+1
  EXPECT_EQ(v.YV[3][9], 0.875f);  // HKMAX
  EXPECT_EQ(v.YV[3][2], 0.25f);
  EXPECT_EQ(v.YV[12][2], 0.25f);  // RAND of multiplet 2, row NNN+10
  EXPECT_EQ(v.m_IT[1][4], 2);

  // The real nuclear engine reads it.
  orvtest::writeFile(fe / "NEXT.INP", " 1 \n 0  0  0.00000  0 0  0.00 \n");
  const orvtest::RunResult r = orvtest::runEngine("PellamSx", fe.dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(orvtest::has(orvtest::readFile(fe / "PellamSx.RES"), "two layers.inf"));
  EXPECT_FALSE(orvtest::readFile(fe / "N_Refl.res").empty());
}

// A dialog answered after its fields were noted.
orvtest::ScriptedUi::Answer noting(std::map<int, std::string>& shown, const Typed& typed = {}) {
  return [&shown, typed](FormSpec& form) {
    shown = orv::fe::fieldTexts(form);
    return !orv::fe::exchange(form, typed);
  };
}

// Before any reload each layer's dialog offers what was entered for the
// layer before; after one it offers the model as read.
TEST(CreateModel, WhatTheDialogsOffer) {
  {
    ExampleFrontEnd fe;
    std::map<int, std::string> general, layer2;
    fe.ui.answer(noting(general, {{1000, "2"}, {1005, "0"}}));
    fe.ui.answer(true, kLayer1);
    fe.ui.answer(noting(layer2));
    fe.ui.answer(true);
    fe.ui.answer(true);
    fe.ui.answerQuestion(true);  // FILEM.INP, not read in this window, replaced
    orv::fe::OnCreateModel(fe.ctx);
    EXPECT_EQ(general.at(1000), "1");
    for (const auto& [id, text] : kLayer1) EXPECT_EQ(layer2.at(id), text) << id;
  }
  {
    ExampleFrontEnd fe;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    std::map<int, std::string> general, multiplet, layer2;
    fe.ui.answer(noting(general));
    fe.ui.answer(noting(multiplet));
    fe.ui.answer(true);
    fe.ui.answer(noting(layer2));
    fe.ui.answer(true);
    fe.ui.answer(true);
    fe.ui.answer(true);
    orv::fe::OnCreateModel(fe.ctx);
    EXPECT_TRUE(fe.ui.allAnswered());
    // examples/fefilm.inf: 3 layers, HKMAX 1, Bhf 33 T, dBhf 0.5 T; layer 2
    // 200 A of susceptibility -14.85, 0.687, width 4, four steps.
    EXPECT_EQ(general.at(1000), "3");
    EXPECT_EQ(general.at(1017), "1");
    EXPECT_EQ(multiplet.at(1001), "33");
    EXPECT_EQ(multiplet.at(1002), "0.5");
    EXPECT_EQ(layer2.at(1001), "200");
    EXPECT_EQ(layer2.at(1002), "-14.85");
    EXPECT_EQ(layer2.at(1003), "0.687");
    EXPECT_EQ(layer2.at(1011), "4");
    EXPECT_EQ(layer2.at(1010), "4");
    EXPECT_EQ(layer2.at(1017), "1");
  }
}

// Create MODEL for a layer-only model still asks for the multiplets; the
// file ends after the layers. A name given in the New MODEL file dialog gets
// a copy, and without the box the engines keep their model.
TEST(CreateModel, ALayerOnlyModelAndACopy) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  v.JMODEL = 2;
  v.m_dlgModel.m_strModelFile = "fefilm.inf";
  fe.ui.answer(true, {{1025, "layers.inf"}, {1000, "1"}, {1005, "1"}});
  fe.ui.answer(true);
  fe.ui.answer(true);
  fe.ui.answer(true, {{1000, "copy.inf"}});
  fe.ui.answer(true);
  fe.ui.answerQuestion(true);  // FILEM.INP, not read in this window, replaced
  orv::fe::OnCreateModel(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), (Messages{" \t Multiplet No. 1\t", " \t Substrate \t"}));
  EXPECT_EQ(orvtest::readLines(fe / "layers.inf").size(), 12u);
  EXPECT_EQ(orvtest::readFile(fe / "copy.inf"), orvtest::readFile(fe / "layers.inf"));
  EXPECT_EQ(v.m_dlgModel.m_strModelFile, "fefilm.inf");
}

void writeAngles(const path& p, const std::vector<const char*>& angles) {
  std::string t;
  for (const char* a : angles) t += std::string("    ") + a + "\n";
  orvtest::writeFile(p, t);
}

TEST(NewM, TheFittedModelUnderTheOfferedName) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  orvtest::fs::copy_file(fe / "fefilm.inf", fe / "LAYSPC.RES");
  orvtest::setLine(fe / "LAYSPC.RES", 13, "    2  222.0000   -14.850   0.687      0.000     0.000     4.000     1     1     4");
  fe.ui.answer(true);  // New MODEL file: the current model's name
  fe.ui.answerQuestion(true);
  fe.ui.answer(true);  // Model of the sample
  orv::fe::OnNewM(fe.ctx);
  EXPECT_EQ(fe.ui.asked, Messages{"'fefilm.inf' exists. Replace it?"});
  EXPECT_EQ(fe.platform.waitedEdits, std::vector<path>{fe / "LAYSPC.RES"});
  EXPECT_EQ(v.m_dlgNewModel.m_name, "fefilm.inf");
  EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), orvtest::readFile(fe / "LAYSPC.RES"));
  EXPECT_EQ(v.YV[2][1], 222);
  EXPECT_EQ(fe.ui.messages(), Messages{});
}

TEST(NewM, AFailedCopyIsSaid) {
  ExampleFrontEnd fe;
  // LAYSPC.RES goes while the editor is open: the copy fails.
  orvtest::fs::copy_file(fe / "fefilm.inf", fe / "LAYSPC.RES");
  fe.platform.onEdit = [&fe](const path&) { orvtest::fs::remove(fe / "LAYSPC.RES"); };
  fe.ui.answer(true, {{1000, "next.inf"}, {1034, "1"}});
  fe.ui.answer(true);
  fe.ui.answerQuestion(true);  // FILEM.INP, not read in this window, replaced
  orv::fe::OnNewM(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), (Messages{"can not copy file LAYSPC.RES to next.inf",
                                        "CAN NOT FIND theoretical model FILE\nnext.inf (named in FILEM.INP, line 1) "
                                        "cannot be opened."}));
  EXPECT_EQ(fe.view->m_dlgModel.m_strModelFile, "next.inf");
}

// Without LAYSPC.RES (no engine run has left a fitted model) New_M and FIT
// options > New model say so, open no editor and no dialog, and change no
// file and no name.
TEST(NewM, WithoutAFittedModelItIsSaidAndNothingOpens) {
  for (auto command : {orv::fe::OnNewM, orv::fe::OnNewModel}) {
    ExampleFrontEnd fe;
    COrvaneView& v = *fe.view;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    ASSERT_EQ(fe.ui.messages(), Messages{});
    const auto before = orvtest::folderBytes(fe.dir.path());
    const std::string model = v.m_dlgModel.m_strModelFile, offered = v.m_dlgNewModel.m_name;
    command(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{"CAN NOT FIND FILE: LAYSPC.RES\nNo engine run has left a fitted model in "
                                         "the working directory: nothing to save."});
    EXPECT_TRUE(fe.platform.waitedEdits.empty());
    EXPECT_TRUE(fe.platform.openEdits.empty());
    EXPECT_EQ(fe.ui.dialogs, Messages{});
    EXPECT_EQ(orvtest::folderBytes(fe.dir.path()), before);
    EXPECT_EQ(v.m_dlgModel.m_strModelFile, model);
    EXPECT_EQ(v.m_dlgNewModel.m_name, offered);
  }
}

// The fitted angles come from ANGLE.RES only after a spectra run, and then
// one for each spectrum shown.
TEST(NewM, TheFittedAngles) {
  struct Case {
    const char* name;
    int runs, shown;
    std::vector<const char*> file;  // empty: no ANGLE.RES
    std::array<float, 4> angles;
    Messages messages;
  };
  const std::array<float, 4> before = {2.5f, 3.0f, 3.5f, 4.0f};
  const Case cases[] = {
      {"no spectra run", 0, 3, {"2.6", "3.1", "3.6", "4.1"}, before, {}},
      {"one shown", 1, 0, {"2.6", "3.1", "3.6", "4.1"}, {2.6f, 3.0f, 3.5f, 4.0f}, {}},
      {"two shown", 2, 1, {"2.6", "3.1", "3.6", "4.1"}, {2.6f, 3.1f, 3.5f, 4.0f}, {}},
      {"four shown", 1, 3, {"2.6", "3.1", "3.6", "4.1"}, {2.6f, 3.1f, 3.6f, 4.1f}, {}},
      {"a file of two lines", 1, 2, {"2.6", "3.1"}, {2.6f, 3.1f, 3.5f, 4.0f}, {}},
      {"no file", 1, 2, {}, before, {"CAN NOT FIND FILE: ANGLE.res"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExampleFrontEnd fe;
    COrvaneView& v = *fe.view;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    orvtest::fs::copy_file(fe / "fefilm.inf", fe / "LAYSPC.RES");
    if (!c.file.empty()) writeAngles(fe / "ANGLE.RES", c.file);
    v.g_nSpcRuns = c.runs;
    v.g_nShown = c.shown;
    fe.ui.answer(true);
    fe.ui.answer(true);
    orv::fe::OnNewM(fe.ctx);
    const auto& d = v.m_dlgModel;
    EXPECT_EQ((std::array<float, 4>{d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4}), c.angles);
    EXPECT_EQ(fe.ui.messages(), c.messages);
    EXPECT_EQ(orvtest::readLines(fe / "FILEM.INP").at(2), orv::fe::cfmt("\t %f ", double(c.angles[0])));
  }
}

TEST(Model, TheEditedModelIsReadBack) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  fe.platform.onEdit = [](const path& p) {
    orvtest::setLine(p, 12, "    1   31.5000    -5.230   0.033      0.000     0.000     4.000     1     1     4");
  };
  fe.ui.answer(true);
  orv::fe::OnModel(fe.ctx);
  EXPECT_EQ(fe.platform.waitedEdits, std::vector<path>{fe / "fefilm.inf"});
  EXPECT_EQ(fe.ui.dialogs, Messages{"Model of the sample"});
  EXPECT_EQ(v.YV[1][1], 31.5f);
}


// New_M, Create MODEL and save-as onto a model file that exists: the user is
// asked only when the file holds other bytes; No keeps them and ends the
// command (the dialogs after the question are not shown), Yes gives the
// bytes the command writes where no file stands in its way.
TEST(ReplaceModelFile, AskedBeforeOtherContentOnly) {
  struct Case {
    const char* name;
    const char* target;
    std::function<void(ExampleFrontEnd&)> prepare;
    std::function<void(orvtest::ScriptedUi&, bool goesOn)> answer;  // the dialogs before the question, and after
    std::function<void(orv::fe::Context&)> run;
  };
  const Case cases[] = {
      {"New_M, the name offered", "fefilm.inf",
       [](ExampleFrontEnd& fe) {
         orv::fe::OnGetPreviousSettings(fe.ctx);
         orvtest::fs::copy_file(fe / "fefilm.inf", fe / "LAYSPC.RES");
         orvtest::setLine(fe / "LAYSPC.RES", 13,
                          "    2  222.0000   -14.850   0.687      0.000     0.000     4.000     1     1     4");
       },
       [](orvtest::ScriptedUi& ui, bool goesOn) {
         ui.answer(true);
         if (goesOn) ui.answer(true);
       },
       orv::fe::OnNewM},
      // No FILEM.INP yet: the Model of the sample's OK writes it unasked.
      {"Create MODEL", "m.inf", [](ExampleFrontEnd& fe) { orvtest::fs::remove(fe / "FILEM.INP"); },
       [](orvtest::ScriptedUi& ui, bool goesOn) {
         for (int i = 0; i < 4; ++i) ui.answer(true);  // general, multiplet, layer, New MODEL file
         if (goesOn) ui.answer(true);
       },
       orv::fe::OnCreateModel},
      {"Create MODEL with a copy", "copy.inf",
       [](ExampleFrontEnd& fe) {
         orvtest::fs::remove(fe / "FILEM.INP");
         orvtest::writeFile(fe / "m.inf", "an older model\n");
       },
       [](orvtest::ScriptedUi& ui, bool goesOn) {
         for (int i = 0; i < 3; ++i) ui.answer(true);
         ui.answer(true, {{1000, "copy.inf"}});
         if (goesOn) ui.answer(true);
       },
       orv::fe::OnCreateModel},  // m.inf, of other bytes, is asked for first and replaced
      {"save as", "saved.inf",
       [](ExampleFrontEnd& fe) { orv::fe::OnGetPreviousSettings(fe.ctx); },
       [](orvtest::ScriptedUi& ui, bool) { ui.answer(true, {{1000, "saved.inf"}}); }, orv::fe::OnSaveModelAs},
  };
  const std::string other = "a model of the user's own\n";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const bool copyCase = std::string(k.name) == "Create MODEL with a copy";
    // What the command writes with nothing in its way.
    std::string written;
    {
      ExampleFrontEnd fe;
      k.prepare(fe);
      orvtest::fs::remove(fe / k.target);
      k.answer(fe.ui, true);
      if (copyCase) fe.ui.answerQuestion(true);  // m.inf, prepared with other bytes
      k.run(fe.ctx);
      EXPECT_TRUE(fe.ui.allAnswered());
      written = orvtest::readFile(fe / k.target);
      ASSERT_FALSE(written.empty());
    }
    const std::string question = std::string("'") + k.target + "' exists. Replace it?";
    struct Answer {
      const char* name;
      std::string before;
      std::optional<bool> yes;  // nothing: not asked
      std::string after;
    };
    for (const Answer& a : {Answer{"No", other, false, other}, Answer{"Yes", other, true, written},
                            Answer{"the same bytes", written, std::nullopt, written}}) {
      SCOPED_TRACE(a.name);
      ExampleFrontEnd fe;
      k.prepare(fe);
      orvtest::writeFile(fe / k.target, a.before);
      const bool goesOn = a.yes.value_or(true);
      k.answer(fe.ui, goesOn);
      if (copyCase) fe.ui.answerQuestion(true);
      if (a.yes) fe.ui.answerQuestion(*a.yes);
      const auto before = folderBytes(fe.dir.path());
      k.run(fe.ctx);
      EXPECT_TRUE(fe.ui.allAnswered());
      EXPECT_EQ(orvtest::readFile(fe / k.target), a.after);
      Messages asked = a.yes ? Messages{question} : Messages{};
      if (copyCase) asked.insert(asked.begin(), "'m.inf' exists. Replace it?");
      EXPECT_EQ(fe.ui.asked, asked);
      // No: nothing at all is written (the other file of a copy included).
      if (!goesOn) {
        EXPECT_EQ(folderBytes(fe.dir.path()), before);
      }
    }
  }
}

// Cancel at any dialog of Create MODEL's sequence ends it with nothing
// written, and the view keeps the model the files hold: tables, header and
// multiplet slots.
TEST(CreateModel, CancelledAnywhereWritesNothing) {
  const char* dialogs[] = {"General description", "the multiplet", "the first layer", "the substrate",
                           "New MODEL file"};
  for (int at = 0; at < 5; ++at) {
    SCOPED_TRACE(dialogs[at]);
    ExampleFrontEnd fe;
    COrvaneView& v = *fe.view;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    const auto files = folderBytes(fe.dir.path());
    const auto YV = v.YV;
    const auto IT = v.m_IT;
    const auto mult = v.m_Mult;
    const orv::fe::CGeneralDescrDlg general = v.m_dlgGeneralDescr;
    const std::string newName = v.m_dlgNewModel.m_name;
    // Two layers and one multiplet, each dialog with values of its own.
    const Typed typed[] = {{{1025, "new.inf"}, {1000, "2"}, {1005, "1"}, {1017, "0.5"}},
                           kMultiplet1,
                           kLayer1,
                           kLayer2,
                           {{1000, "copy.inf"}, {1034, "1"}}};
    for (int i = 0; i <= at; ++i) fe.ui.answer(i < at, typed[i]);
    orv::fe::OnCreateModel(fe.ctx);
    EXPECT_TRUE(fe.ui.allAnswered());
    EXPECT_TRUE(fe.ui.asked.empty());
    EXPECT_EQ(folderBytes(fe.dir.path()), files);
    EXPECT_EQ(v.YV, YV);
    EXPECT_EQ(v.m_IT, IT);
    EXPECT_EQ(v.m_Mult, mult);
    EXPECT_EQ(v.m_dlgGeneralDescr.NNN, general.NNN);
    EXPECT_EQ(v.m_dlgGeneralDescr.HKMAX, general.HKMAX);
    EXPECT_EQ(v.m_dlgGeneralDescr.m_strModelFile, general.m_strModelFile);
    EXPECT_EQ(v.m_dlgNewModel.m_name, newName);
    EXPECT_EQ(v.m_dlgModel.m_strModelFile, "fefilm.inf");
  }
}

// New_M cancelled at its New MODEL file dialog copies nothing.
TEST(NewM, CancelledCopiesNothing) {
  ExampleFrontEnd fe;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  orvtest::writeFile(fe / "LAYSPC.RES", "a fitted model\n");
  const auto files = folderBytes(fe.dir.path());
  fe.ui.answer(false, {{1000, "other.inf"}, {1034, "1"}});
  orv::fe::OnNewM(fe.ctx);
  EXPECT_TRUE(fe.ui.allAnswered());
  EXPECT_EQ(folderBytes(fe.dir.path()), files);
  EXPECT_EQ(fe.view->m_dlgModel.m_strModelFile, "fefilm.inf");
}

// The Model of the sample dialog cancelled at the end of New_M or Model:
// FILEM.INP stays, and the view reads the files back all the same (the
// model the editor changed, the pointer FILEM.INP holds).
TEST(ModelFileStep, CancelledLeavesFilemAndReadsBack) {
  for (const bool newM : {true, false}) {
    SCOPED_TRACE(newM ? "New_M" : "Model");
    ExampleFrontEnd fe;
    COrvaneView& v = *fe.view;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    const std::string filem = orvtest::readFile(fe / "FILEM.INP");
    const std::string layer = "    1   31.5000    -5.230   0.033      0.000     0.000     4.000     1     1     4";
    if (newM) {
      orvtest::fs::copy_file(fe / "fefilm.inf", fe / "LAYSPC.RES");
      orvtest::setLine(fe / "LAYSPC.RES", 12, layer);
      fe.ui.answer(true, {{1000, "fitted.inf"}, {1034, "1"}});  // New MODEL file: a new name, go on with it
    } else {
      fe.platform.onEdit = [&layer](const path& p) { orvtest::setLine(p, 12, layer); };
    }
    fe.ui.answer(false, {{1000, "typed.inf"}});  // Model of the sample: cancelled
    if (newM) {
      orv::fe::OnNewM(fe.ctx);
    } else {
      orv::fe::OnModel(fe.ctx);
    }
    EXPECT_TRUE(fe.ui.allAnswered());
    EXPECT_EQ(orvtest::readFile(fe / "FILEM.INP"), filem);
    EXPECT_EQ(v.m_dlgModel.m_strModelFile, "fefilm.inf");
    if (newM) {
      EXPECT_EQ(orvtest::readFile(fe / "fitted.inf"), orvtest::readFile(fe / "LAYSPC.RES"));
    } else {
      EXPECT_EQ(v.YV[1][1], 31.5f);
    }
  }
}

}  // namespace
