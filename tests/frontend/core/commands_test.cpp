// The option commands and the model-file commands, with a scripted user and
// an editor that edits the file like a user while the front-end waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/calcoptions.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"
#include "frontend/support/frontend_fixture.h"
#include "sample_model.h"

namespace {

using orvtest::FrontEnd;
using Messages = std::vector<std::string>;

// The whole text of a reference file, used both to set up a starting file and as the expected
// result, so a comparison covers every character.
std::string golden(const char* name) { return orvtest::readFile(orvtest::goldenDir() / name); }

TEST(EnergySpectraDialog, CancelledLeavesTheFile) {
  FrontEnd fe;
  // The file on disk differs from the view on purpose: this text goes with SD 0.04 while the view
  // holds 0.1. A command that wrote the file in spite of Cancel would change the text and be
  // caught.
  orvtest::writeFile(fe / "Calcul.INP", golden("calc_coarse.INP"));
  fe.ui.answer(false, {{1007, "0.5"}});  // SD typed, then Cancel
  orv::fe::OnSpectraDialog(fe.ctx);
  EXPECT_EQ(fe.ui.dialogs, Messages{"Computation parameters"});
  EXPECT_EQ(fe.view->m_dlgCompParams.SD, 0.1f);
  EXPECT_EQ(orvtest::readFile(fe / "Calcul.INP"), golden("calc_coarse.INP"));
}

TEST(EnergySpectraDialog, OkTakesTheFieldsIntoTheFile) {
  FrontEnd fe;
  // No Calcul.INP exists yet, so the command has to create it. The reference text is the view's
  // starting values with just these two fields changed.
  fe.ui.answer(true, {{1007, "0.04"}, {1009, "1e-6"}});
  orv::fe::OnSpectraDialog(fe.ctx);
  EXPECT_EQ(fe.view->m_dlgCompParams.SD, 0.04f);
  EXPECT_EQ(orvtest::readFile(fe / "Calcul.INP"), golden("calc_coarse.INP"));
  EXPECT_TRUE(fe.ui.shown.empty());
}

TEST(EnergySpectraDialog, ANonNumberIsRefusedAndNothingChanges) {
  FrontEnd fe;
  orvtest::writeFile(fe / "Calcul.INP", golden("calc_coarse.INP"));
  // The first field is valid and the second is not. SD staying at 0.1 below shows that the good
  // value is not taken when another field is refused.
  fe.ui.answer(true, {{1007, "0.04"}, {1002, "three"}});
  orv::fe::OnSpectraDialog(fe.ctx);  // refused; the scripted user then cancels
  EXPECT_EQ(fe.ui.messages(), Messages{"KP - number of steps in smoothing\nPlease enter an integer."});
  EXPECT_EQ(fe.view->m_dlgCompParams.SD, 0.1f);  // all or nothing
  EXPECT_EQ(fe.view->m_dlgCompParams.KP, 3);
  EXPECT_EQ(orvtest::readFile(fe / "Calcul.INP"), golden("calc_coarse.INP"));
}

TEST(EnergySpectraFile, AnEditedLineIsReadBack) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  v.m_dlgCompParams.JFIT = 7.0f;
  orv::fe::WriteCalcInput(fe.ctx);
  v.m_dlgCompParams.JFIT = 12.0f;
  fe.platform.onEdit = [](const orvtest::fs::path& p) { orvtest::setLine(p, 11, "\t5"); };
  orv::fe::OnSpectraFile(fe.ctx);
  EXPECT_EQ(fe.platform.waitedEdits, std::vector<orvtest::fs::path>{fe / "Calcul.INP"});
  EXPECT_EQ(v.m_dlgCompParams.KP, 5);
  EXPECT_EQ(v.m_dlgCompParams.JFIT, 7.0f);  // still line 13's
  EXPECT_TRUE(fe.ui.shown.empty());
}

TEST(EnergySpectraFile, AFileThatEndsAfterLine21IsSaidAndItsLinesAreTaken) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  orv::fe::WriteCalcInput(fe.ctx);
  // Set after the write, so the file does not hold this 4. It survives only if the reader leaves
  // alone what lies beyond the cut.
  v.m_dlgCompParams.ICORR[0] = 4;
  std::string edited;
  fe.platform.onEdit = [&edited](const orvtest::fs::path& p) {
    orvtest::setLine(p, 8, "\t 0.5 \t SD");
    orvtest::keepLines(p, 21);
    // Keeps the text exactly as the user left it, so that the last check can tell a write-back
    // from an untouched file.
    edited = orvtest::readFile(p);
  };
  orv::fe::OnSpectraFile(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{"Invalid parameters file\nCalcul.INP ends before line 22, where the blank "
                                       "line 22 is expected: what stands before it is taken, the rest keeps its "
                                       "values."});
  EXPECT_EQ(v.m_dlgCompParams.SD, 0.5f);      // line 8, before the end
  EXPECT_EQ(v.m_dlgCompParams.ICORR[0], 4);   // line 24, after it
  EXPECT_EQ(orvtest::readFile(fe / "Calcul.INP"), edited);  // nothing written back
}

TEST(EnergySpectraFile, AMissingFileIsSaidAndTheMembersStay) {
  FrontEnd fe;
  // A name other than the usual one shows that the message takes the file's name from the view.
  fe.view->g_strSpcInp = "Other.INP";
  orv::fe::OnSpectraFile(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{"CAN NOT FIND FILE:  TIMinp\nOther.INP cannot be opened."});
  EXPECT_EQ(fe.view->m_dlgCompParams.KP, 3);
}

TEST(ReflOptions, TheNuclearFlagEditedInTheFile) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  orv::fe::WriteReflInput(fe.ctx);
  // The curve has to exist under the name that the written Refl.INP gives; once the flag is 1, a
  // missing one would be reported and the last check would fail.
  orvtest::writeFile(fe / "xxxD.dat", "1\n1.0 1.0\n");
  fe.platform.onEdit = [](const orvtest::fs::path& p) { orvtest::setLine(p, 4, "\t 1 \t  IntexpD"); };
  orv::fe::OnReflOptions(fe.ctx);
  // One flag in the file reaches two members, the dialog's and the view's own, and both must
  // agree. The X-ray flag stays 0.
  EXPECT_EQ(v.m_dlgLoadExp.m_nNuclExp, 1);
  EXPECT_EQ(v.IntexpD, 1);
  EXPECT_EQ(v.m_dlgLoadExp.m_nXrayExp, 0);
  EXPECT_TRUE(fe.ui.shown.empty());
}

TEST(ReflOptions, AMissingXrayExperimentIsSaidOnceAfterTheEditor) {
  FrontEnd fe;
  orv::fe::WriteReflInput(fe.ctx);
  // A start value that cannot be mistaken for a result: if the editor callback never ran, 99 would
  // remain and the check for 0 would fail.
  size_t shownWhileEditing = 99;
  fe.platform.onEdit = [&](const orvtest::fs::path& p) {
    shownWhileEditing = fe.ui.shown.size();
    orvtest::setLine(p, 2, "\t 1 \t  IntexpP");
  };
  orv::fe::OnReflOptions(fe.ctx);
  EXPECT_EQ(shownWhileEditing, 0u);
  EXPECT_EQ(fe.ui.messages(),
            Messages{"CAN NOT FIND FILE with exper.X-ray refl. data: xxxD.dat (named in Refl.INP, line 3)"});
}

TEST(ReflOptions, AMissingFileIsSaidAndTheExperimentsAreStillLookedFor) {
  FrontEnd fe;
  // With no Refl.INP to read, the flag and the name already in the view decide which curve is
  // looked for.
  fe.view->IntexpD = 1;
  fe.view->m_strNuExp = "nu.dat";
  orv::fe::OnReflOptions(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), (Messages{"CAN NOT FIND FILE:  DELinp\nRefl.INP cannot be opened.",
                                        "CAN NOT FIND FILE with exper.nuclear refl. data: nu.dat (Refl.INP is missing)"}));
}

// The name of a measured curve that is missing comes with where it came
// from: the line of Refl.INP, or that Refl.INP ends before that line (the
// name is then the front-end's own, which the file never held).
TEST(ReflOptions, AMissingCurveIsNamedWithWhereItsNameCameFrom) {
  struct Case {
    int keep;  // lines of the example's Refl.INP kept
    std::string said;
  };
  const std::string xray = "CAN NOT FIND FILE with exper.X-ray refl. data: ";
  const std::string nucl = "CAN NOT FIND FILE with exper.nuclear refl. data: ";
  const Case cases[] = {
      {30, nucl + "nucl.dat (named in Refl.INP, line 5)"},
      {2, xray + "xxxD.dat (Refl.INP ends before the line that names it)"},
      {4, nucl + "xxxD.dat (Refl.INP ends before the line that names it)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    orvtest::ExampleFrontEnd fe;
    orvtest::fs::remove(fe / "nucl.dat");
    orvtest::keepLines(fe / "Refl.INP", c.keep);
    orv::fe::OnReflOptions(fe.ctx);
    ASSERT_FALSE(fe.ui.messages().empty());
    EXPECT_EQ(fe.ui.messages().back(), c.said);
    EXPECT_EQ(fe.ui.messages().size(), c.keep < 30 ? 2u : 1u);  // and the early end
  }
}

TEST(ReflOptions, ALayerOnlyModelKeepsTheNuclearValues) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  orvtest::fs::copy_file(orvtest::goldenDir() / "refl_distinct.INP", fe / "Refl.INP");
  // Must be set before the command, since the reader goes by it: with 2 the X-ray block is taken
  // from the file and the nuclear and energy grid values stay as they were.
  v.JMODEL = 2;
  orv::fe::OnReflOptions(fe.ctx);
  EXPECT_EQ(v.UT0p, 1.25f);   // X-ray block read
  EXPECT_EQ(v.UT0, 2.0f);     // nuclear block left
  EXPECT_EQ(v.Nstep, 15);
  EXPECT_EQ(v.EstepI, 0.1f);
}

TEST(CemsOptions, AnEditOfJfitcIsTaken) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  orv::fe::WriteCemsInput(fe.ctx);
  fe.platform.onEdit = [](const orvtest::fs::path& p) {
    // The edited line has a shortened label, which the reader must accept, as only the number
    // counts.
    orvtest::setLine(p, 14, "\t 9.000000 \t  \t JFITC");
    orvtest::setLine(p, 9, "\t 10.5 \t Hmms");
  };
  orv::fe::OnCemsOptions(fe.ctx);
  EXPECT_EQ(v.JFITC, 9.0f);
  EXPECT_EQ(v.Hmms, 10.5f);
  orv::fe::WriteCemsInput(fe.ctx);
  EXPECT_EQ(orvtest::readLines(fe / "CEMS.INP").at(13), "\t 9.000000 \t  \t JFITC  -   kind of MERIT function  ");
  EXPECT_TRUE(fe.ui.shown.empty());
}

TEST(CemsOptions, AMissingFileIsSaid) {
  FrontEnd fe;
  orv::fe::OnCemsOptions(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{"can not find file: CEMinp\nCEMS.INP cannot be opened."});
}

TEST(SaveModelAs, TheBoxDecidesTheModelPointer) {
  // The model is written and the typed name remembered with the box either way; only the current
  // model's name depends on it, so 0 keeps fefilm.inf and 1 switches to the new file.
  for (int marked : {0, 1}) {
    SCOPED_TRACE(marked);
    FrontEnd fe;
    orv::fe::COrvaneView& v = *fe.view;
    orvtest::fillSampleModel(v);
    v.m_dlgModel.m_strModelFile = "fefilm.inf";
    fe.ui.answer(true, {{1000, "new model.inf"}, {1034, std::to_string(marked)}});
    orv::fe::OnSaveModelAs(fe.ctx);
    EXPECT_EQ(fe.ui.dialogs, Messages{"New MODEL file"});
    EXPECT_EQ(orvtest::readFile(fe / "new model.inf"), golden("model_view.inf"));
    EXPECT_EQ(v.m_dlgModel.m_strModelFile, marked ? "new model.inf" : "fefilm.inf");
    EXPECT_EQ(v.m_dlgNewModel.m_name, "new model.inf");
  }
}

TEST(SaveModelAs, CancelledWritesNothing) {
  FrontEnd fe;
  orvtest::fillSampleModel(*fe.view);
  fe.view->m_dlgNewModel.m_name = "last.inf";
  // A name is typed and the box marked before Cancel, so each of the three checks would fail if
  // any part of the input were taken.
  fe.ui.answer(false, {{1000, "typed.inf"}, {1034, "1"}});
  orv::fe::OnSaveModelAs(fe.ctx);
  EXPECT_TRUE(orvtest::listFiles(fe.dir.path()).empty());
  EXPECT_EQ(fe.view->m_dlgNewModel.m_name, "last.inf");
  EXPECT_EQ(fe.view->m_dlgModel.m_strModelFile, "m.inf");
}

TEST(WriteModelFileCommand, AFileThatCannotBeCreatedIsSaid) {
  FrontEnd fe;
  // The name to write comes from this member, and the missing folder makes creation fail. The
  // result is false and the message gives the full path.
  fe.view->m_dlgNewModel.m_name = "no such folder/m.inf";
  EXPECT_FALSE(orv::fe::WriteModelFile(fe.ctx));
  EXPECT_EQ(fe.ui.messages(), Messages{"can not write file: " + (fe / "no such folder/m.inf").string()});
}

}  // namespace
