// A settings file or model file that the window could not read whole (or has
// not read at all) is written over only when the user says Yes: each writer
// asks first, naming the file and the line where the reading stopped, and
// No (the default of the question, Return) keeps the file byte for byte.
// A reading that takes the whole file clears the mark. Start from zero asks
// once before it writes anything and ends at the Escape of any of its
// dialogs; Select isotope asks before it replaces an edited Tconst.INI.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/commands/experiments.h"
#include "frontend/commands/listpar.h"
#include "frontend/commands/reload.h"
#include "frontend/commands/workdir.h"
#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/linereader.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orvtest::ExampleFrontEnd;
using orvtest::FrontEnd;
using Messages = std::vector<std::string>;
using Bytes = std::map<std::string, std::string>;

// The first line of each question asked.
Messages firstLines(const Messages& asked) {
  Messages m;
  for (const std::string& q : asked) m.push_back(q.substr(0, q.find('\n')));
  return m;
}

// The files of `after` whose bytes differ from `before`, and the ones added.
Messages changedFiles(const Bytes& before, const Bytes& after) {
  Messages m;
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end() || was->second != bytes) m.push_back(name);
  }
  return m;
}

// A file damaged so that the reload leaves some of its values unread, and
// the command that then writes it.
struct Damage {
  const char* name;
  const char* folder;
  std::string file;  // "" for the model file FILEM.INP names
  int line;
  std::string text;
  std::string firstLine;  // of the question
  std::function<void(ExampleFrontEnd&)> command;  // its dialogs answered with OK
  bool asksFirst = false;  // asks before it writes anything (List_par)
};

void loadExper(ExampleFrontEnd& fe) {
  fe.ui.answer(true);
  orv::fe::OnLoadExper(fe.ctx);
}
void modelFile(ExampleFrontEnd& fe) {
  fe.ui.answer(true);
  orv::fe::OnModelFile(fe.ctx);
}
void spectraDialog(ExampleFrontEnd& fe) {
  fe.ui.answer(true);
  orv::fe::OnSpectraDialog(fe.ctx);
}
void listPar(ExampleFrontEnd& fe) { orv::fe::OnListPar(fe.ctx); }  // the editor closed unchanged

std::vector<Damage> damages() {
  const std::string filExp = "FIL_exp.INP was read only in part (line 1), and what follows was not read:";
  std::vector<Damage> d;
  // A count that is refused leaves the names it counts unread.
  for (const char* count : {"abc", "nan", "inf", "1e-999", "1e39", "-2"})
    d.push_back({count, "spectra", "FIL_exp.INP", 1, count, filExp, loadExper});
  d.push_back({"FILEM.INP count", "spectra", "FILEM.INP", 2, "abc",
               "FILEM.INP was read only in part (line 2), and what follows was not read:", modelFile});
  // A refused cell stops the row of weights: the weights after it are not read.
  d.push_back({"a weight", "", "Calcul.INP", 17, "1.0 1e39 3.0 4.0   WEIGHT(1..4)",
               "Calcul.INP was read only in part (line 17), and what follows was not read:", spectraDialog});
  // A refused NNN leaves the model unread; a refused cell its layer's row.
  d.push_back({"NNN", "", "", 3, "  inf      NNN - number of sublayers",
               "fefilm.inf was read only in part (line 3), and what follows was not read:", listPar, true});
  d.push_back({"a layer row", "", "", 13,
               "    2  1e39   -14.850   0.687      0.000     0.000     4.000     1     1     4",
               "fefilm.inf was read only in part (line 13), and what follows was not read:", listPar, true});
  // A word stops a row as a refused number does; a decimal comma shifts the
  // values of its row, which a rewrite would put down without the comma.
  d.push_back({"a word in a layer row", "", "", 13,
               "    2  abc   -14.850   0.687      0.000     0.000     4.000     1     1     4",
               "fefilm.inf was read only in part (line 13), and what follows was not read:", listPar, true});
  d.push_back({"a decimal comma in a layer row", "", "", 13,
               "    2  36,0000   -14.850   0.687      0.000     0.000     4.000     1     1     4",
               "fefilm.inf was read only in part (line 13), and what follows was not read:", listPar, true});
  d.push_back({"a word among the weights", "", "Calcul.INP", 17, "2.0 abc 3.0 4.0   WEIGHT(1..4)",
               "Calcul.INP was read only in part (line 17), and what follows was not read:", spectraDialog});
  return d;
}

TEST(UnreadFiles, AWriterAsksAndReturnKeepsTheFile) {
  for (const Damage& k : damages()) {
    SCOPED_TRACE(k.name);
    for (bool yes : {false, true}) {
      SCOPED_TRACE(yes ? "Yes" : "No");
      ExampleFrontEnd fe(k.folder);
      const std::string file = k.file.empty() ? "fefilm.inf" : k.file;
      // The user's own edit before the damaged line is read: a layer of
      // 250 A in the model the window read before (it holds 200).
      orv::fe::OnGetPreviousSettings(fe.ctx);
      if (k.file.empty())
        orvtest::setLine(fe / file, 13, "    2  250.0000   -14.850   0.687      0.000     0.000     4.000     1     1     4");
      orvtest::setLine(fe / file, k.line, k.text);
      orv::fe::OnGetPreviousSettings(fe.ctx);
      const std::string held = orvtest::readFile(fe / file);
      const Bytes before = orvtest::folderBytes(fe.dir.path());
      fe.ui.asked.clear();
      fe.ui.answerQuestion(yes);
      k.command(fe);
      EXPECT_TRUE(fe.ui.allAnswered());
      ASSERT_EQ(fe.ui.asked.size(), 1u);
      const std::string& q = fe.ui.asked[0];
      EXPECT_EQ(firstLines(fe.ui.asked), Messages{k.firstLine});
      // The refusal as the read said it, and what the write would change.
      EXPECT_NE(q.find("\n" + (k.file.empty() ? file + " (named in FILEM.INP, line 1)" : file) + ", line " +
                       std::to_string(k.line) + ": "),
                std::string::npos)
          << q;
      EXPECT_NE(q.find("Writing " + file + " now changes what it holds:\n  line "), std::string::npos) << q;
      EXPECT_NE(q.find("Replace " + file + "? No keeps it as it is"), std::string::npos) << q;
      if (!yes) {
        EXPECT_EQ(orvtest::readFile(fe / file), held);
        // List_par asks before it writes its list: No writes nothing at all.
        if (k.asksFirst) {
          EXPECT_EQ(orvtest::folderBytes(fe.dir.path()), before);
        }
      } else {
        EXPECT_NE(orvtest::readFile(fe / file), held);
      }
    }
  }
}

// The loss the question guards against, in its plainest case: a Yes to
// Load exper after a refused count writes the dialog's empty list (the
// names after the count stay as lines the count no longer reaches).
TEST(UnreadFiles, YesWritesTheDialogsList) {
  ExampleFrontEnd fe("spectra");
  orvtest::setLine(fe / "FIL_exp.INP", 1, "abc");
  orv::fe::OnGetPreviousSettings(fe.ctx);
  EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "abc\nspc_2.5mrad.dat\nspc_3.5mrad.dat\n");
  fe.ui.answerQuestion(true);
  loadExper(fe);
  EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "\t 0 \nspc_2.5mrad.dat\nspc_3.5mrad.dat\n");
}

// A reading that takes the whole file again clears the mark: the next write
// asks nothing.
TEST(UnreadFiles, AWholeReadingClearsTheMark) {
  ExampleFrontEnd fe("spectra");
  const std::string list = orvtest::readFile(fe / "FIL_exp.INP");
  orvtest::setLine(fe / "FIL_exp.INP", 1, "abc");
  orv::fe::OnGetPreviousSettings(fe.ctx);
  orvtest::writeFile(fe / "FIL_exp.INP", list);
  orv::fe::OnGetPreviousSettings(fe.ctx);
  loadExper(fe);
  EXPECT_EQ(fe.ui.asked, Messages{});
  EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "\t 2 \nspc_2.5mrad.dat\nspc_3.5mrad.dat\n");
}

// A refused value alone on its line is said at the read, and only that value
// is written over: no question (AXISF.INP, a glancing angle of FILEM.INP).
TEST(UnreadFiles, ARefusedValueAloneOnItsLineAsksNothing) {
  ExampleFrontEnd fe("spectra");
  orvtest::setLine(fe / "AXISF.INP", 3, " abc                  XfinS1");
  orvtest::setLine(fe / "FILEM.INP", 4, "abc");
  orv::fe::OnGetPreviousSettings(fe.ctx);
  orv::fe::OnSAxis(fe.ctx);
  modelFile(fe);
  EXPECT_EQ(fe.ui.asked, Messages{});
}

// A fresh window has read nothing: Load exper's OK at once asks for each
// file whose words it would change (here Refl.INP alone: examples/ holds
// FIL_exp.INP and CEMS.INP as the window's defaults write them), and Return
// keeps it.
TEST(UnreadFiles, AFreshWindowAsksBeforeLoadExper) {
  ExampleFrontEnd fe;
  const Bytes before = orvtest::folderBytes(fe.dir.path());
  fe.ui.answerQuestion(false);
  loadExper(fe);
  EXPECT_TRUE(fe.ui.allAnswered());
  ASSERT_EQ(firstLines(fe.ui.asked),
            Messages{"Refl.INP has not been read in this window (Get previous settings reads it)."});
  // Its question names the values the dialog never shows.
  const std::string& refl = fe.ui.asked[0];
  for (const char* change : {"\n  line 20: \"176\" becomes \"15\"\n", "\n  line 2: \"1\" becomes \"0\"\n",
                             "\n  line 26: \"100.0\" becomes \"1.00\"\n", "\n  line 29: \"12.0\" becomes \"10.000000\"\n",
                             "\n  line 3: \"xray.dat X-ray reflectivity file (fir...\" becomes \"xxxD.dat\"\n"})
    EXPECT_NE(refl.find(change), std::string::npos) << refl;
  EXPECT_EQ(orvtest::folderBytes(fe.dir.path()), before);

  // Read first, the same OK asks nothing.
  orv::fe::OnGetPreviousSettings(fe.ctx);
  fe.ui.asked.clear();
  loadExper(fe);
  EXPECT_EQ(fe.ui.asked, Messages{});
}

// Start from zero asks once, before it writes anything, naming the files of
// the folder it would replace; Return keeps them all. Escape on any of its
// dialogs ends it, and the files of the steps after it stay as they were.
TEST(UnreadFiles, StartFromZeroAsksOnceAndEscapeEndsIt) {
  const Messages beforeLoad = {"AXISF.INP", "Calcul.INP", "EXEC.INP", "NEXT.INP", "STOP.INP"};
  // examples/ holds FIL_exp.INP and CEMS.INP as the defaults write them.
  const Messages loaded = {"AXISF.INP", "Calcul.INP", "EXEC.INP", "NEXT.INP", "Refl.INP", "STOP.INP"};
  struct Case {
    const char* name;
    bool yes;
    int oks;         // dialogs answered with OK before the one escaped
    Messages changed;
  };
  const Case cases[] = {
      {"Return", false, 0, {}},
      {"Escape on LOAD experiment", true, 0, beforeLoad},
      {"Escape on the query", true, 1, loaded},
      {"Escape on Model of the sample", true, 2, loaded},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ExampleFrontEnd fe;
    const Bytes before = orvtest::folderBytes(fe.dir.path());
    fe.ui.answerQuestion(k.yes);
    if (k.yes) {
      for (int i = 0; i < k.oks; ++i) fe.ui.answer(true);
      fe.ui.answer(false);
    }
    orv::fe::OnStartFromZero(fe.ctx);
    EXPECT_TRUE(fe.ui.allAnswered());
    ASSERT_EQ(fe.ui.asked.size(), 1u);
    std::string names;
    for (const char* n : {"EXEC.INP", "NEXT.INP", "STOP.INP", "Calcul.INP", "AXISF.INP", "FIL_exp.INP", "CEMS.INP",
                          "Refl.INP", "FILEM.INP"})
      names += std::string(names.empty() ? "" : "\n") + "  " + n;
    EXPECT_EQ(fe.ui.asked[0], "Start from zero writes a default set of input files. These files of the working "
                              "directory would be replaced:\n" + names +
                              "\nReplace them? No keeps them all, and nothing is written.");
    EXPECT_EQ(changedFiles(before, orvtest::folderBytes(fe.dir.path())), k.changed);
  }
}

// In a folder without any of its files Start from zero asks nothing.
TEST(UnreadFiles, StartFromZeroInAnEmptyFolderAsksNothing) {
  FrontEnd fe;
  fe.ui.answer(false);  // LOAD experiment: Escape
  orv::fe::OnStartFromZero(fe.ctx);
  EXPECT_EQ(fe.ui.asked, Messages{});
  EXPECT_EQ(orvtest::listFiles(fe.dir.path()),
            (Messages{"AXISF.INP", "Calcul.INP", "EXEC.INP", "NEXT.INP", "STOP.INP"}));
}

// Select isotope over a Tconst.INI the user edited: asked; Return keeps it,
// Yes copies. One that holds the isotope file's bytes is replaced unasked.
TEST(UnreadFiles, SelectIsotopeAsksBeforeAnEditedTconst) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    ExampleFrontEnd fe;
    const std::string fe57 = orvtest::readFile(fe / "FeConst.INI");
    const std::string edited = "57Fe, edited\n" + fe57.substr(fe57.find('\n') + 1);
    orvtest::writeFile(fe / "Tconst.INI", edited);
    fe.ui.answerQuestion(yes);
    orv::fe::OnIsotopeFe57(fe.ctx);
    EXPECT_EQ(fe.ui.asked, Messages{"Tconst.INI differs from FeConst.INI. Replace Tconst.INI with FeConst.INI? No "
                                    "keeps it as it is."});
    EXPECT_EQ(orvtest::readFile(fe / "Tconst.INI"), yes ? fe57 : edited);
    ASSERT_EQ(fe.ui.shown.size(), 1u);
    EXPECT_EQ(fe.ui.shown[0].text, "That is your choice");
    EXPECT_EQ(fe.ui.shown[0].caption, yes ? fe57.substr(0, fe57.find('\n')) : "57Fe, edited");
  }
  ExampleFrontEnd fe;
  orvtest::fs::copy_file(fe / "FeConst.INI", fe / "Tconst.INI", orvtest::fs::copy_options::overwrite_existing);
  orv::fe::OnIsotopeFe57(fe.ctx);
  EXPECT_EQ(fe.ui.asked, Messages{});
}

// The reader marks a reading that leaves values unread past a refusal: a
// refused cell of a row of several, or a refused row on its line; not a
// refused value alone on its line. A caller marks a refused count itself.
TEST(UnreadFiles, TheReaderMarksValuesLeftUnread) {
  FrontEnd fe;
  orvtest::writeFile(fe / "f.INP", "1e39\n1.0 1e39 3.0\n2 abc 4\n1 2\n");
  orv::fe::LineReader in;
  ASSERT_TRUE(in.open(fe / "f.INP"));
  float single = 0, row[3] = {0, 0, 0};
  int whole[3] = {0, 0, 0};
  EXPECT_FALSE(in.value(single, "a value"));
  EXPECT_EQ(in.leftUnread().line, 0);
  EXPECT_FALSE(in.row(row, 3, "a row"));
  EXPECT_EQ(in.leftUnread().line, 2);
  EXPECT_EQ(in.leftUnread().why, in.refusals().back());
  EXPECT_FALSE(in.row(whole, 3, "a whole row"));
  EXPECT_EQ(in.leftUnread().line, 2);  // the first place is kept
  ASSERT_TRUE(in.open(fe / "f.INP"));
  EXPECT_FALSE(in.value(single, "a count"));
  EXPECT_EQ(in.leftUnread().line, 0);
  in.leaveUnread();  // the caller's: a count whose list is not read
  EXPECT_EQ(in.leftUnread().line, 1);
  // A row on its line takes nothing when a cell is refused.
  ASSERT_TRUE(in.open(fe / "f.INP"));
  in.skip();
  in.skip();
  int a = 0, b = 0;
  EXPECT_FALSE(in.lineRow({a, b}, "a line row"));
  EXPECT_EQ(in.leftUnread().line, 3);
  EXPECT_TRUE(in.lineRow({a, b}, "a line row"));
  ASSERT_TRUE(in.open(fe / "f.INP"));  // a new reading starts unmarked
  EXPECT_EQ(in.leftUnread().line, 0);
}

}  // namespace
