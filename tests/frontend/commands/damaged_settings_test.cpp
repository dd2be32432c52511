// Settings files damaged as an editor or a lost write leaves them, in every
// example folder: Get previous settings reads past a byte-order mark, says
// an early end once with the file, the line and what was expected there,
// takes what stands before it and goes on (the function returns: the window
// stays open), names a missing model file with the line of FILEM.INP that
// names it and blames no other file, refuses numbers beyond the range of a
// float, and whole-number fields that hold what no integer holds, with the
// file, line and text, and writes back nothing but what it always writes
// (STOP.INP, and FIL_exp.INP after loading the spectra of a count it took).
// No writer then puts a value that is not finite into a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontend/commands/experiments.h"
#include "frontend/commands/reload.h"
#include "frontend/commands/workdir.h"
#include "frontend/core/cformat.h"
#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/execfile.h"
#include "frontend/core/linereader.h"
#include "frontend/core/experiments.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"
#include "frontend/core/parlist.h"
#include "frontend/core/stopfile.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::ExampleFrontEnd;
using Messages = std::vector<std::string>;

const char* const kFolders[] = {"", "xray", "spectra", "cems", "joint"};

// The model file a folder's FILEM.INP names.
std::string modelOf(const ExampleFrontEnd& fe) {
  const std::string first = orvtest::readLines(fe / "FILEM.INP").at(0);
  return first.substr(0, first.find_last_not_of(' ') + 1);
}

// Every value the reload reads, as the front-end's writers would put it into
// the files, and the measured spectra: two views that agree here read alike.
std::string snapshot(const COrvaneView& v) {
  std::string s = orv::fe::execFileText(v) + orv::fe::calcInputText(v.m_dlgCompParams) + orv::fe::reflInputText(v) +
                  orv::fe::cemsInputText(v) + orv::fe::axisFileText(v) + orv::fe::filemText(v.m_dlgModel);
  const auto& h = v.m_dlgGeneralDescr;
  if (h.NNN >= 1 && h.NNN <= orv::fe::kMaxLayers)
    s += orv::fe::modelFileText(h, v.JMODEL, v.YV, v.m_IT, orv::fe::ModelText::View);
  s += "\nspectra " + std::to_string(v.m_dlgLoadExp.m_nExpSpectra);
  for (size_t k = 0; k < 4; ++k) {
    s += "\n" + v.m_strSpcExp[k] + " " + std::to_string(v.m_nSpcExp[k]);
    for (int i = 0; i < v.m_nSpcExp[k]; ++i)
      s += " " + orv::fe::shortest(v.m_SpcExpX[static_cast<size_t>(i)][k]) + ":" +
           orv::fe::shortest(v.m_SpcExpY[static_cast<size_t>(i)][k]);
  }
  return s;
}

struct Reload {
  Messages messages;
  std::string view;
  std::map<std::string, std::string> files;
};

Reload reload(ExampleFrontEnd& fe) {
  orv::fe::OnGetPreviousSettings(fe.ctx);  // returns: the program goes on
  return {fe.ui.messages(), snapshot(*fe.view), orvtest::folderBytes(fe.dir.path())};
}

Reload cleanReload(const std::string& folder) {
  ExampleFrontEnd fe(folder);
  return reload(fe);
}

// The files that differ from `before`, but for STOP.INP and FIL_exp.INP, which
// the reload writes.
std::vector<std::string> writtenBack(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    if (name == "STOP.INP" || name == "FIL_exp.INP") continue;
    const auto b = before.find(name);
    if (b == before.end() || b->second != bytes) changed.push_back(name);
  }
  return changed;
}

// Whether a text holds "inf" or "nan" as a value, as printf writes a value
// that is not finite.
bool holdsNonFinite(const std::string& text) {
  std::string word;
  auto judge = [&word] {
    std::string w = word;
    word.clear();
    if (!w.empty() && (w[0] == '-' || w[0] == '+')) w.erase(0, 1);
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
    return w == "inf" || w == "nan" || w == "infinity";
  };
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
      if (judge()) return true;
    } else {
      word += c;
    }
  }
  return judge();
}

// The messages of a reload less `one`, which must be among them once.
Messages without(Messages messages, const std::string& one) {
  const auto at = std::find(messages.begin(), messages.end(), one);
  EXPECT_NE(at, messages.end()) << "not said: " << one;
  if (at != messages.end()) messages.erase(at);
  return messages;
}

// A byte-order mark at the start of any file of any example folder: the
// reload says and reads exactly what it does without it.
TEST(DamagedSettings, AByteOrderMarkIsPassedOverByEveryReader) {
  for (const char* folder : kFolders) {
    const Reload clean = cleanReload(folder);
    ExampleFrontEnd names(folder);
    for (const std::string& name : orvtest::listFiles(names.dir.path())) {
      SCOPED_TRACE(std::string(folder) + "/" + name);
      ExampleFrontEnd fe(folder);
      orvtest::writeFile(fe / name, "\xEF\xBB\xBF" + orvtest::readFile(fe / name));
      const Reload marked = reload(fe);
      EXPECT_EQ(marked.messages, clean.messages);
      EXPECT_EQ(marked.view, clean.view);
    }
  }
}

// The other readers of the window past a byte-order mark: the parameter
// list, the stop file, the isotope's caption, a result curve.
TEST(DamagedSettings, AByteOrderMarkBeforeTheListsAndTheResults) {
  ExampleFrontEnd fe;
  const std::string bom = "\xEF\xBB\xBF";
  const auto list = orv::fe::readParamList(fe / "NEXT.INP");
  orvtest::writeFile(fe / "NEXT.INP", bom + orvtest::readFile(fe / "NEXT.INP"));
  const auto marked = orv::fe::readParamList(fe / "NEXT.INP");
  ASSERT_TRUE(list && marked);
  EXPECT_TRUE(marked->hasHeader);
  EXPECT_EQ(marked->header, list->header);
  EXPECT_EQ(marked->sets.size(), list->sets.size());
  EXPECT_TRUE(marked->ended);

  orvtest::writeFile(fe / "STOP.INP", bom + "0\n");
  EXPECT_EQ(orv::fe::readStopFile(fe / "STOP.INP"), 0);

  orvtest::writeFile(fe / "FeConst.INI", bom + orvtest::readFile(fe / "FeConst.INI"));
  fe.ui.answerQuestion(true);  // Tconst.INI differs from it now
  orv::fe::OnIsotopeFe57(fe.ctx);
  ASSERT_EQ(fe.ui.shown.size(), 1u);
  EXPECT_EQ(bom + fe.ui.shown[0].caption, orvtest::readLines(fe / "FeConst.INI").at(0));

  // The text every reader of results and measured curves takes.
  orvtest::writeFile(fe / "N_Refl.res", "  2.000   0.5   0.25\n  2.500   0.4   0.20\n");
  const auto plain = orv::fe::readText(fe / "N_Refl.res");
  orvtest::writeFile(fe / "N_Refl.res", bom + *plain);
  EXPECT_EQ(orv::fe::readText(fe / "N_Refl.res"), plain);
}

// Every settings file the reload reads, cut after each of its lines (an
// empty file first): one message with the file and the missing line, the
// reload goes on, and nothing is written back. `lines`: the lines the reload
// reads of the whole file; a cut at or after it is no damage.
TEST(DamagedSettings, AFileCutAtEachLineIsSaidAndTheReloadGoesOn) {
  struct File {
    const char* folder;
    std::string name;  // "" for the model file FILEM.INP names
    int lines;
  };
  std::vector<File> files;
  using Lines = std::vector<std::pair<std::string, int>>;
  for (const char* folder : {"", "spectra", "joint"})
    for (const auto& [name, lines] : Lines{{"EXEC.INP", 8},
                                           {"Calcul.INP", 25},
                                           {"Refl.INP", 30},
                                           {"AXISF.INP", 33},
                                           {"CEMS.INP", 14},
                                           {"FIL_exp.INP", 1},
                                           {"", 46}})
      files.push_back({folder, name, lines});
  files.push_back({"", "FILEM.INP", 6});
  files.push_back({"spectra", "FILEM.INP", 4});
  files.push_back({"joint", "FILEM.INP", 4});
  for (const auto& [name, lines] :
       Lines{{"EXEC.INP", 8}, {"Calcul.INP", 25}, {"Refl.INP", 16}, {"FILEM.INP", 3}, {"", 14}, {"AXISF.INP", 33},
             {"CEMS.INP", 14}})
    files.push_back({"xray", name, lines});
  for (const auto& [name, lines] : Lines{{"EXEC.INP", 8},
                                         {"Calcul.INP", 25},
                                         {"CEMS.INP", 14},
                                         {"FILEM.INP", 3},
                                         {"", 50},
                                         {"Refl.INP", 30},
                                         {"AXISF.INP", 33},
                                         {"FIL_exp.INP", 1}})
    files.push_back({"cems", name, lines});

  for (const File& f : files) {
    ExampleFrontEnd probe(f.folder);
    const std::string name = f.name.empty() ? modelOf(probe) : f.name;
    const std::string shown = f.name.empty() ? name + " (named in FILEM.INP, line 1)" : name;
    const int total = static_cast<int>(orvtest::readLines(probe / name).size());
    for (int keep = 0; keep < total; ++keep) {
      SCOPED_TRACE(std::string(f.folder) + "/" + name + " cut after line " + std::to_string(keep));
      ExampleFrontEnd fe(f.folder);
      orvtest::keepLines(fe / name, keep);
      const auto before = orvtest::folderBytes(fe.dir.path());
      const Reload r = reload(fe);
      const std::string end = shown + " ends before line " + std::to_string(keep + 1) + ", where ";
      const auto said = std::count_if(r.messages.begin(), r.messages.end(),
                                      [&](const std::string& m) { return m.find(end) != std::string::npos; });
      EXPECT_EQ(said, keep < f.lines ? 1 : 0);
      for (const std::string& m : r.messages)
        if (orvtest::has(m, end)) {
          EXPECT_TRUE(orvtest::has(m, "Invalid parameters file")) << m;
          EXPECT_TRUE(orvtest::has(m, ": what stands before it is taken, the rest keeps its values.")) << m;
        }
      EXPECT_EQ(writtenBack(before, r.files), std::vector<std::string>{});
      if (name == "FIL_exp.INP" && keep == 0) { EXPECT_EQ(r.files.at("FIL_exp.INP"), ""); }
    }
  }
}

// What stands before the end is taken, the rest keeps its values.
TEST(DamagedSettings, WhatStandsBeforeTheEndIsTaken) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::keepLines(fe / "Refl.INP", 9);  // up to Nstepp
  orvtest::keepLines(fe / "FILEM.INP", 1);  // the model's name only
  orvtest::writeFile(fe / "AXISF.INP", "");
  v.DIV = v.FJEPD = v.Xmodmax = v.S2.Yfin = -7;
  v.m_dlgModel.m_nRefSpectra = -7;
  const Reload r = reload(fe);
  EXPECT_EQ(r.messages.size(), 3u);
  EXPECT_EQ(v.IntexpD, 1);
  EXPECT_EQ(v.m_dlgLoadExp.m_strNuclExpFile, "nucl.dat");
  EXPECT_EQ(v.Nstepp, 176);
  EXPECT_EQ(v.DIV, -7);
  EXPECT_EQ(v.FJEPD, -7);
  EXPECT_EQ(v.m_dlgModel.m_strModelFile, "fefilm.inf");
  EXPECT_EQ(v.m_dlgModel.m_nRefSpectra, -7);
  EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 3);  // the model it names was read
  EXPECT_EQ(v.Xmodmax, -7);
  EXPECT_EQ(v.S2.Yfin, -7);
}

// A missing model file, a folder in its place, or one whose counts are beyond
// the tables, in each kind of folder: its message names it and the line of
// FILEM.INP that names it, and otherwise the reload says what it says of the
// intact folder: the X-ray folder's 16-line Refl.INP is not blamed.
TEST(DamagedSettings, AModelFileThatCannotBeReadIsNamedWithItsPointer) {
  for (const char* folder : kFolders) {
    const Reload clean = cleanReload(folder);
    for (const char* damage : {"missing", "a folder", "NM 99", "line 1 a word"}) {
      SCOPED_TRACE(std::string(folder) + ": " + damage);
      ExampleFrontEnd fe(folder);
      const std::string model = modelOf(fe);
      const std::string shown = model + " (named in FILEM.INP, line 1)";
      std::string says;
      const std::string d = damage;
      if (d == "missing") {
        orvtest::fs::remove(fe / model);
        says = "CAN NOT FIND theoretical model FILE\n" + shown + " cannot be opened.";
      } else if (d == "a folder") {
        orvtest::fs::remove(fe / model);
        orvtest::fs::create_directory(fe / model);
        says = "CAN NOT FIND theoretical model FILE\n" + shown + " is a folder.";
      } else if (d == "NM 99") {
        orvtest::setLine(fe / model, 9, " 99                  NM - number of multiplets (max 8)");
        says = shown + ", line 9: NM = 99 is outside 0..8; the model is not read.";
      } else {
        orvtest::setLine(fe / model, 1, " x                    LAYSPC.INF");
      }
      if (says.empty() && std::string(folder) == "xray")
        says = "Invalid parameters file gran1\n" + shown +
               " ends before line 15, where the title of the multiplet densities is expected: what stands before it "
               "is taken, the rest keeps its values.";
      // Line 1 as a word reads as JMODEL 0, a full model: a layer-only model
      // then ends where the multiplets would begin; a full one reads whole.
      const bool whole = says.empty();
      const auto before = orvtest::folderBytes(fe.dir.path());
      const Reload r = reload(fe);
      for (const std::string& m : r.messages) EXPECT_FALSE(orvtest::has(m, "Refl.INP")) << m;
      // Of a model not read whole the kind is not known: a missing list of
      // spectra is then no fault, and none is written.
      Messages expected = clean.messages;
      if (!whole) std::erase(expected, "CAN NOT FIND FILE: FIL_exp.INP");
      EXPECT_EQ(whole ? r.messages : without(r.messages, says), expected);
      EXPECT_EQ(writtenBack(before, r.files), std::vector<std::string>{});
      EXPECT_EQ(r.files.count("FIL_exp.INP"), (whole ? clean.files : before).count("FIL_exp.INP"));
    }
  }
}

// A Refl.INP of the layer-only layout beside a model with multiplets: the
// end names the model file whose JMODEL asks for the nuclear lines.
TEST(DamagedSettings, AShortReflectivityFileNamesTheModelKind) {
  ExampleFrontEnd fe;
  orvtest::keepLines(fe / "Refl.INP", 16);
  const Reload r = reload(fe);
  EXPECT_EQ(r.messages, Messages{"Invalid parameters file\nRefl.INP ends before line 17, where the title of the "
                                 "nuclear lines is expected (fefilm.inf gives JMODEL = 0 on its line 1: a model "
                                 "with multiplets, whose options hold 30 lines): what stands before it is taken, "
                                 "the rest keeps its values."});
}

// A number beyond the range of a float in a float field: refused with the
// file, the line and the text, the member keeps its value, and no writer
// then puts "inf" into a file.
TEST(DamagedSettings, ANumberBeyondAFloatIsRefusedAndNeverWritten) {
  struct Case {
    const char* folder;
    std::string file;  // "" for the model file
    int line;
    std::string text;
    std::string word;  // what is refused
    std::string what;  // the end of the message
    bool rowUnread = false;  // the refusal stops a row: its file is written only when the user says Yes
  };
  const Case cases[] = {
      {"", "AXISF.INP", 3, " 1e39                  XfinS1", "1e39", "XfinS1 keeps its value."},
      {"", "AXISF.INP", 23, " 1e308             Xmodmax", "1e308", "Xmodmax keeps its value."},
      {"", "AXISF.INP", 24, " -1e999             Xmodstep", "-1e999", "Xmodstep keeps its value."},
      {"", "FILEM.INP", 3, "\t 1e39 ", "1e39", "the glancing angle 1 keeps its value."},
      {"", "Calcul.INP", 3, "\t 1e39 \t EMAXR", "1e39", "EMAXR keeps its value."},
      {"", "Calcul.INP", 17, "\t 1.0 \t 1e39 \t 1.0 \t 1.0 ", "1e39",
       "the line of weights keeps its values from there on.", true},
      {"", "Refl.INP", 10, "\t 1e39 \t  DIV", "1e39", "DIV keeps its value."},
      {"cems", "CEMS.INP", 3, "\t 1e39 \t GS", "1e39", "GS keeps its value."},
      {"", "", 13, " 2   1e39   -14.850    0.687      0.000    0.000    8.000      1     1     8", "1e39",
       "the line (H1A to KSTEP) of layer 2 keeps its values from there on.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " line " + std::to_string(c.line));
    const Reload clean = cleanReload(c.folder);
    ExampleFrontEnd fe(c.folder);
    const std::string file = c.file.empty() ? modelOf(fe) : c.file;
    const std::string shown = c.file.empty() ? file + " (named in FILEM.INP, line 1)" : file;
    orvtest::setLine(fe / file, c.line, c.text);
    const Reload r = reload(fe);
    const std::string says = shown + ", line " + std::to_string(c.line) + ": \"" + c.word +
                             "\" is beyond the range of a single-precision number (about 3.4e38); " + c.what;
    EXPECT_EQ(without(r.messages, says), clean.messages);
    // The member kept the value it had, finite.
    const COrvaneView& v = *fe.view;
    for (float x : {v.S1.Xfin, v.Xmodmax, v.Xmodstep, v.m_dlgModel.m_fAngle1, v.m_dlgCompParams.EMAXR,
                    v.m_dlgCompParams.WEIGHT[1], v.DIV, v.GS, v.YV[2][1]})
      EXPECT_TRUE(std::isfinite(x));
    // Every writer of the window, then no file holds a value that is not
    // finite.
    fe.ui.shown.clear();
    if (c.rowUnread) fe.ui.answerQuestion(true);
    orv::fe::OnSAxis(fe.ctx);
    orv::fe::WriteFilem(fe.ctx);
    orv::fe::WriteCalcInput(fe.ctx);
    orv::fe::WriteReflInput(fe.ctx);
    orv::fe::WriteCemsInput(fe.ctx);
    fe.view->m_dlgNewModel.m_name = file;
    orv::fe::WriteModelFile(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(fe.ui.asked.size(), c.rowUnread ? 1u : 0u);
    for (const auto& [name, bytes] : orvtest::folderBytes(fe.dir.path())) EXPECT_FALSE(holdsNonFinite(bytes)) << name;
  }
}

// AXISF.INP holds numbers only: a word in a value's place ("nan", "inf")
// is refused as a number beyond a float is, with the file, the line and the
// word; the axis keeps its value, and S_axis writes that value back, as said.
TEST(DamagedSettings, AWordInAxisfIsRefusedAndTheAxisKeepsItsValue) {
  struct Case {
    int line;
    std::string text;
    std::string word;
    std::string what;
    std::string written;  // the line S_axis then writes: the value before the reload
  };
  const Case cases[] = {
      {7, " inf                  YstepS1", "inf", "YstepS1", " -7.000000                  YstepS1"},
      {3, " nan                  XfinS1", "nan", "XfinS1", " -7.000000                  XfinS1"},
      {23, " abc             Xmodmax", "abc", "Xmodmax", " -7.000000             Xmodmax"},
      {29, " -INF                  XfinS4", "-INF", "XfinS4", " -7.000000                  XfinS4"},
      {1, "nan               Acorr.m_Lscale", "nan", "Acorr.m_Lscale for time spectra",
       "2               Acorr.m_Lscale    1 - norm Y-scale, 2 - log Y-scale for time spectra"},
  };
  const Reload clean = cleanReload("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExampleFrontEnd fe;
    COrvaneView& v = *fe.view;
    v.S1 = {-7, -7, -7, -7, -7, -7, 2};  // values no file holds
    v.S4.Xfin = v.Xmodmax = -7;
    orvtest::setLine(fe / "AXISF.INP", c.line, c.text);
    const Reload r = reload(fe);
    EXPECT_EQ(without(r.messages, "AXISF.INP, line " + std::to_string(c.line) + ": \"" + c.word +
                                      "\" is not a number; " + c.what + " keeps its value."),
              clean.messages);
    fe.ui.shown.clear();
    orv::fe::OnSAxis(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    const std::vector<std::string> lines = orvtest::readLines(fe / "AXISF.INP");
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[static_cast<size_t>(c.line - 1)], c.written);
  }
}

// A whole-number field of each settings file the reload reads, holding what
// no integer holds (a word, a value that is not finite or lies below a
// double, a number beyond an integer; in AXISF.INP, which only the window
// writes, a fraction too): refused with the file, the line, the text and
// what keeps its value, the member keeps it, and every file is left as the
// reload of the intact folder leaves it, the damaged one as it was.
TEST(DamagedSettings, AWholeNumberFieldRefusesWhatNoIntegerHolds) {
  struct Field {
    const char* folder;
    std::string file;  // "" for the model file
    int line;
    std::string before, after;  // the damaged line: before, the value, after
    std::string keeps;          // the message after its "; "
    std::function<int&(COrvaneView&)> member;
  };
  const Field fields[] = {
      {"spectra", "FIL_exp.INP", 1, "", "         measured spectra", "the number of measured spectra keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgLoadExp.m_nExpSpectra; }},
      {"joint", "FIL_exp.INP", 1, "\t ", " \n", "the number of measured spectra keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgLoadExp.m_nExpSpectra; }},
      {"", "FILEM.INP", 2, " \t ", " ", "the number of reflectivity spectra keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgModel.m_nRefSpectra; }},
      {"", "AXISF.INP", 1, "", "               Acorr.m_Lscale", "Acorr.m_Lscale for time spectra keeps its value.",
       [](COrvaneView& v) -> int& { return v.S1.Lscale; }},
      {"", "Calcul.INP", 4, "", "       IMMR", "IMMR keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgCompParams.IMMR; }},
      {"", "Calcul.INP", 24, "", "         ICORR", "ICORR1 keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgCompParams.ICORR[0]; }},
      {"", "Refl.INP", 9, "", "       Nstepp", "Nstepp keeps its value.", [](COrvaneView& v) -> int& { return v.Nstepp; }},
      {"cems", "CEMS.INP", 8, "\t ", " \t   JEXPC", "JEXPC keeps its value.",
       [](COrvaneView& v) -> int& { return v.JEXPC; }},
      {"", "", 3, "  ", "      NNN", "NNN keeps its value. The model is not read.",
       [](COrvaneView& v) -> int& { return v.m_dlgGeneralDescr.NNN; }},
      {"", "", 13, "    2  200.0000   -14.850   0.687      0.000     0.000     4.000     1     1 ", "",
       "the line (H1A to KSTEP) of layer 2 keeps its values from there on.",
       [](COrvaneView& v) -> int& { return v.m_IT[2][3]; }},
  };
  struct Bad {
    const char* text;
    const char* why;
  };
  const char* const beyond = "is beyond the range of an integer (-2147483648..2147483647)";
  const Bad bad[] = {{"abc", "is not a number"},     {"nan", "is not a number"}, {"inf", "is not a number"},
                     {"1e-999", "is not a number"},  {"1e39", beyond},           {"-1e39", beyond},
                     {"99999999999", beyond}};
  std::map<std::string, Reload> clean;
  for (const Field& f : fields) {
    if (!clean.count(f.folder)) clean[f.folder] = cleanReload(f.folder);
    std::vector<Bad> values(std::begin(bad), std::end(bad));
    if (f.file == "AXISF.INP") values.push_back({"1.5", "is not a whole number"});
    for (const Bad& b : values) {
      ExampleFrontEnd fe(f.folder);
      const std::string file = f.file.empty() ? modelOf(fe) : f.file;
      const std::string shown = f.file.empty() ? file + " (named in FILEM.INP, line 1)" : file;
      SCOPED_TRACE(std::string(f.folder) + "/" + file + " line " + std::to_string(f.line) + ": " + b.text);
      orvtest::setLine(fe / file, f.line, f.before + b.text + f.after);
      std::map<std::string, std::string> expected = clean[f.folder].files;
      expected[file] = orvtest::readFile(fe / file);
      f.member(*fe.view) = -77;
      const Reload r = reload(fe);
      const std::string says = shown + ", line " + std::to_string(f.line) + ": \"" + b.text + "\" " + b.why + "; " + f.keeps;
      EXPECT_EQ(without(r.messages, says), clean[f.folder].messages);
      EXPECT_EQ(f.member(*fe.view), -77);
      EXPECT_EQ(r.files, expected);
    }
  }
}

// A whole number written with a point is that number in every file, and a
// fraction in a file an engine reads is taken by its integer part, as the
// engines take it: nothing is said.
TEST(DamagedSettings, AWholeNumberWrittenAsARealIsTaken) {
  struct Case {
    const char* folder;
    std::string file;
    int line;
    std::string text;
    int value;
    std::function<int(const COrvaneView&)> member;
  };
  const Case cases[] = {
      {"spectra", "FIL_exp.INP", 1, "2.0", 2, [](const COrvaneView& v) { return v.m_dlgLoadExp.m_nExpSpectra; }},
      {"spectra", "FIL_exp.INP", 1, "2.9", 2, [](const COrvaneView& v) { return v.m_dlgLoadExp.m_nExpSpectra; }},
      {"", "Refl.INP", 9, "176.0", 176, [](const COrvaneView& v) { return v.Nstepp; }},
      {"", "Refl.INP", 9, "1.765E2", 176, [](const COrvaneView& v) { return v.Nstepp; }},
      {"", "AXISF.INP", 1, "2.0", 2, [](const COrvaneView& v) { return v.S1.Lscale; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.text);
    const Reload clean = cleanReload(c.folder);
    ExampleFrontEnd fe(c.folder);
    orvtest::setLine(fe / c.file, c.line, c.text);
    const Reload r = reload(fe);
    EXPECT_EQ(r.messages, clean.messages);
    EXPECT_EQ(c.member(*fe.view), c.value);
  }
}

// The count of FIL_exp.INP refused (the user's report: examples/joint with
// "abc" on line 1, Get previous settings): said, and the list stays as it
// was, in the file and in a window that had loaded its spectra.
TEST(DamagedSettings, ARefusedCountOfSpectraKeepsTheList) {
  for (const char* folder : {"joint", "spectra"}) {
    const std::string beyond = "is beyond the range of an integer (-2147483648..2147483647)";
    const std::pair<std::string, std::string> counts[] = {
        {"abc", "is not a number"}, {"nan", "is not a number"}, {"inf", "is not a number"},
        {"1e-999", "is not a number"}, {"1e39", beyond}, {"-1e39", beyond}, {"99999999999", beyond}};
    std::vector<std::pair<std::string, Messages>> cases;
    for (const auto& [count, why] : counts)
      cases.push_back({count, {"FIL_exp.INP, line 1: \"" + count + "\" " + why +
                               "; the number of measured spectra keeps its value."}});
    // A count below 0 is a number, but names no list.
    for (const auto& [count, read] : {std::pair{"-2", "-2"}, std::pair{"-1.5", "-1"}})
      cases.push_back({count,
                       {std::string("FIL_exp.INP, line 1: a count of ") + read +
                        " spectra is below 0; the list, its spectra and the file stay as they were."}});
    for (const auto& [count, says] : cases) {
      SCOPED_TRACE(std::string(folder) + ": " + count);
      const auto damage = [&count](const ExampleFrontEnd& fe) {
        orvtest::setLine(fe / "FIL_exp.INP", 1, count + "         measured spectra");
        return orvtest::readFile(fe / "FIL_exp.INP");
      };
      // A fresh window.
      ExampleFrontEnd fresh(folder);
      const std::string list = damage(fresh);
      const Reload first = reload(fresh);
      EXPECT_EQ(first.messages, says);
      EXPECT_EQ(first.files.at("FIL_exp.INP"), list);
      // A window with the spectra loaded keeps them.
      ExampleFrontEnd fe(folder);
      const Reload loaded = reload(fe);
      ASSERT_EQ(loaded.messages, Messages{});
      ASSERT_EQ(fe.view->m_dlgLoadExp.m_nExpSpectra, 2);
      const std::string damaged = damage(fe);
      fe.ui.shown.clear();
      const Reload again = reload(fe);
      EXPECT_EQ(again.messages, says);
      EXPECT_EQ(again.view, loaded.view);
      EXPECT_EQ(again.files.at("FIL_exp.INP"), damaged);
    }
  }
}

// A value that is not finite in the view is never written: the writer says
// so and the file stays as it was.
TEST(DamagedSettings, AWriterWritesNoValueThatIsNotFinite) {
  struct Case {
    const char* file;
    std::function<void(COrvaneView&)> spoil;
    std::function<void(orv::fe::Context&)> write;
  };
  const Case cases[] = {
      {"AXISF.INP", [](COrvaneView& v) { v.Xmodmax = INFINITY; }, orv::fe::OnSAxis},
      {"Calcul.INP", [](COrvaneView& v) { v.m_dlgCompParams.SD = NAN; }, orv::fe::WriteCalcInput},
      {"Refl.INP", [](COrvaneView& v) { v.EstepI = -INFINITY; }, orv::fe::WriteReflInput},
      {"CEMS.INP", [](COrvaneView& v) { v.chan0 = NAN; }, orv::fe::WriteCemsInput},
      {"FILEM.INP", [](COrvaneView& v) { v.m_dlgModel.m_fAngle4 = INFINITY; },
       [](orv::fe::Context& c) { orv::fe::WriteFilem(c); }},
      {"fefilm.inf", [](COrvaneView& v) { v.YV[v.m_dlgGeneralDescr.NNN + 13][8] = INFINITY; },
       [](orv::fe::Context& c) { orv::fe::WriteModelFile(c); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExampleFrontEnd fe;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    fe.view->m_dlgNewModel.m_name = "fefilm.inf";
    const std::string before = orvtest::readFile(fe / c.file);
    fe.ui.shown.clear();
    c.spoil(*fe.view);
    c.write(fe.ctx);
    EXPECT_EQ(fe.ui.messages(),
              Messages{std::string(c.file) + " is not written: a value in it is not a finite number."});
    EXPECT_EQ(orvtest::readFile(fe / c.file), before);
  }
}

// A word, "nan", "inf" or a value below a double in a decimal field of each
// settings file and of the model file (the user's reports: Calcul.INP EMAXR
// and its line of weights, Refl.INP line 7, CEMS.INP lines 3 and 9,
// FILEM.INP line 3, a layer line with "abc" for its thickness): refused with
// the file, the line, the text and what keeps its value, the members keep
// theirs (in a row, from the refused cell on), and every file is left as the
// reload of the intact folder leaves it, the damaged one as it was.
TEST(DamagedSettings, AWordInADecimalFieldIsRefusedAndSaid) {
  struct Field {
    const char* folder;
    std::string file;  // "" for the model file
    int line;
    std::string before, after;  // the damaged line: before, the word, after
    std::string keeps;          // the message after its "; "
    // The members that keep their values (the refused one first).
    std::function<std::vector<float*>(COrvaneView&)> members;
  };
  const Field fields[] = {
      {"", "Calcul.INP", 3, "", "      EMAXR - half-range of the spectra energy scale, mm/s", "EMAXR keeps its value.",
       [](COrvaneView& v) { return std::vector<float*>{&v.m_dlgCompParams.EMAXR}; }},
      {"", "Calcul.INP", 17, "2.0 ", " 3.0 4.0   WEIGHT(1..4) - weights of the four spectra",
       "the line of weights keeps its values from there on.",
       [](COrvaneView& v) {
         auto& w = v.m_dlgCompParams.WEIGHT;
         return std::vector<float*>{&w[1], &w[2], &w[3]};
       }},
      {"", "Refl.INP", 7, "", "       UT0 - first angle, mrad", "UT0p keeps its value.",
       [](COrvaneView& v) { return std::vector<float*>{&v.UT0p}; }},
      {"cems", "CEMS.INP", 3, "\t ", " \t GS - half-width of the source line (for convolution) ", "GS keeps its value.",
       [](COrvaneView& v) { return std::vector<float*>{&v.GS}; }},
      {"cems", "CEMS.INP", 9, "\t ", " \t Hmms ", "Hmms keeps its value.",
       [](COrvaneView& v) { return std::vector<float*>{&v.Hmms}; }},
      {"", "FILEM.INP", 3, "", "", "the glancing angle 1 keeps its value.",
       [](COrvaneView& v) { return std::vector<float*>{&v.m_dlgModel.m_fAngle1}; }},
      {"", "", 13, "    2  ", "   -14.850   0.687      0.000     0.000     4.000     1     1     4",
       "the line (H1A to KSTEP) of layer 2 keeps its values from there on.",
       [](COrvaneView& v) {
         auto& y = v.YV[2];
         return std::vector<float*>{&y[1], &y[2], &y[3], &y[17], &y[18], &y[19]};
       }},
      // The first hyperfine line (NNN = 3): the engines read its NM = 1 value.
      {"", "", 22, "  5    ", "   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000    Bhf(T)",
       "the line Bhf(T) keeps its values from there on.",
       [](COrvaneView& v) {
         std::vector<float*> m;
         for (int k = 1; k <= 8; ++k) m.push_back(&v.YV[5][static_cast<size_t>(k)]);
         return m;
       }},
  };
  std::map<std::string, Reload> clean;
  for (const Field& f : fields) {
    if (!clean.count(f.folder)) clean[f.folder] = cleanReload(f.folder);
    for (const std::string word : {"abc", "nan", "inf", "1e-999"}) {
      ExampleFrontEnd fe(f.folder);
      const std::string file = f.file.empty() ? modelOf(fe) : f.file;
      const std::string shown = f.file.empty() ? file + " (named in FILEM.INP, line 1)" : file;
      SCOPED_TRACE(std::string(f.folder) + "/" + file + " line " + std::to_string(f.line) + ": " + word);
      orvtest::setLine(fe / file, f.line, f.before + word + f.after);
      std::map<std::string, std::string> expected = clean[f.folder].files;
      expected[file] = orvtest::readFile(fe / file);
      // Values no file holds (an angle above 0, which the reload accepts).
      for (float* m : f.members(*fe.view)) *m = 7.25f;
      const Reload r = reload(fe);
      const std::string says =
          shown + ", line " + std::to_string(f.line) + ": \"" + word + "\" is not a number; " + f.keeps;
      EXPECT_EQ(without(r.messages, says), clean[f.folder].messages);
      for (float* m : f.members(*fe.view)) EXPECT_EQ(*m, 7.25f);
      EXPECT_EQ(r.files, expected);
    }
  }
  // The cells before the refused one are taken: "2.0 abc 3.0 4.0".
  ExampleFrontEnd fe;
  orvtest::setLine(fe / "Calcul.INP", 17, "2.0 abc 3.0 4.0");
  reload(fe);
  EXPECT_EQ(fe.view->m_dlgCompParams.WEIGHT, (std::array<float, 4>{2, 1, 1, 1}));
}

// A decimal comma in a settings file or the model file: the line is read as
// the engines read it, a comma separating values ("36,0000" is 36, then 0,
// and the layer's values after it shift), and the window says it with the
// file, the line and the text, as the engines warn of it. A comma that
// splits no number (after a word, before a blank) is not said.
TEST(DamagedSettings, ADecimalCommaIsSaidWithItsLine) {
  struct Case {
    const char* folder;
    std::string file;  // "" for the model file
    int line;
    std::string text;
    const char* noted;  // nullptr: nothing said
    std::function<std::vector<float>(const COrvaneView&)> read;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"", "", 13, "    2   36,0000   -14.850   0.687      0.000     0.000     4.000     1     1     4", "36,0000",
       [](const COrvaneView& v) {
         const auto& y = v.YV[2];
         return std::vector<float>{y[1], y[2], y[3], y[17], y[18], y[19]};
       },
       {36, 0, -14.85f, 0.687f, 0, 0}},
      {"", "Calcul.INP", 3, "12,5      EMAXR - half-range", "12,5",
       [](const COrvaneView& v) { return std::vector<float>{v.m_dlgCompParams.EMAXR}; }, {12}},
      {"", "Calcul.INP", 17, "1,0 1,0 2.0 2.0   WEIGHT(1..4)", "1,0",
       [](const COrvaneView& v) {
         const auto& w = v.m_dlgCompParams.WEIGHT;
         return std::vector<float>(w.begin(), w.end());
       },
       {1, 0, 1, 0}},
      {"cems", "CEMS.INP", 9, "\t 10,25 \t Hmms ", "10,25", [](const COrvaneView& v) { return std::vector<float>{v.Hmms}; },
       {10}},
      {"", "FILEM.INP", 3, "2,5", "2,5",
       [](const COrvaneView& v) { return std::vector<float>{v.m_dlgModel.m_fAngle1}; }, {2}},
      {"", "Refl.INP", 7, "1.0, 2 UT0", nullptr, [](const COrvaneView& v) { return std::vector<float>{v.UT0p}; }, {1}},
      {"", "Calcul.INP", 15, "12.0      XEXP2 - comparison to, mm/s (1,5 is too narrow)", nullptr,
       [](const COrvaneView& v) { return std::vector<float>{v.m_dlgCompParams.XEXP2}; }, {12}},
  };
  std::map<std::string, Reload> clean;
  for (const Case& c : cases) {
    if (!clean.count(c.folder)) clean[c.folder] = cleanReload(c.folder);
    ExampleFrontEnd fe(c.folder);
    const std::string file = c.file.empty() ? modelOf(fe) : c.file;
    const std::string shown = c.file.empty() ? file + " (named in FILEM.INP, line 1)" : file;
    SCOPED_TRACE(file + ": " + c.text);
    orvtest::setLine(fe / file, c.line, c.text);
    const Reload r = reload(fe);
    if (c.noted)
      EXPECT_EQ(without(r.messages, shown + ", line " + std::to_string(c.line) + ": \"" + c.noted +
                                        "\" is read as two values, because a comma separates values; a decimal "
                                        "fraction is written with a point."),
                clean[c.folder].messages);
    else
      EXPECT_EQ(r.messages, clean[c.folder].messages);
    EXPECT_EQ(c.read(*fe.view), c.values);
  }
}

// A number below 0 in a whole-number field that the window writes back with
// "%u" (the user's reports: "-2" at Calcul.INP lines 1 and 20, Refl.INP lines
// 2, 9 and 20, CEMS.INP lines 2 and 5, AXISF.INP line 1; and the other such
// fields): refused at the read with the file, the line, the text and what
// keeps its value; the member keeps it, and the command that writes the file
// next (the dialog's OK, S_axis) writes that value, never 4294967294.
// A field written with a sign (ICORR, "the number of a line if negative")
// takes it.
TEST(DamagedSettings, ANumberBelowZeroInAnUnsignedFieldIsRefused) {
  struct Field {
    const char* folder;
    std::string file;  // "" for the model file
    int line;
    std::string before, after;  // the damaged line: before, "-2", after
    std::string keeps;          // the message after its "; "
    std::function<int&(COrvaneView&)> member;
    int kept;                                       // the value the member holds before the reload
    std::function<void(orvtest::ExampleFrontEnd&)> write;  // the command that writes the file next
    std::string written;                            // the line it writes
  };
  auto okDialog = [](bool (*command)(orv::fe::Context&, orv::fe::OnCancel)) {
    return [command](orvtest::ExampleFrontEnd& fe) {
      fe.ui.answer(true);
      command(fe.ctx, orv::fe::OnCancel::End);
    };
  };
  const auto spectraDialog = [](orvtest::ExampleFrontEnd& fe) {
    fe.ui.answer(true);
    orv::fe::OnSpectraDialog(fe.ctx);
  };
  const auto sAxis = [](orvtest::ExampleFrontEnd& fe) { orv::fe::OnSAxis(fe.ctx); };
  const Field fields[] = {
      {"", "Calcul.INP", 1, "", "        JWAY", "Jway keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgCompParams.Jway; }, 1, spectraDialog,
       "\t 1 \t  Jway   -   The way of computation: 1  -  matrix, 2  -  Parratt "},
      {"", "Calcul.INP", 20, "", "        ITEST", "ITEST keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgCompParams.ITEST; }, 2, spectraDialog,
       "\t 2 \t ITEST  -  1  -  one step check, 2  -  try to choose the best value "},
      {"", "Refl.INP", 2, "", "        NSPCEX", "IntexpP keeps its value.",
       [](COrvaneView& v) -> int& { return v.IntexpP; }, 0, okDialog(orv::fe::OnLoadExper),
       "\t 0 \t  IntexpP   -   if   =0   no experiment, just theoretical calculations "},
      {"", "Refl.INP", 4, "", "        NSPCEN", "IntexpD keeps its value.",
       [](COrvaneView& v) -> int& { return v.IntexpD; }, 0, okDialog(orv::fe::OnLoadExper),
       "\t 0 \t  IntexpD   -   if   =0   no experiment, just theoretical calculations "},
      {"", "Refl.INP", 9, "", "        Nstep", "Nstepp keeps its value.", [](COrvaneView& v) -> int& { return v.Nstepp; },
       33, okDialog(orv::fe::OnLoadExper), "\t 33 \t  Nstepp - number of points  (max 3500 !) "},
      {"", "Refl.INP", 20, "", "        Nstep", "Nstep keeps its value.", [](COrvaneView& v) -> int& { return v.Nstep; },
       33, okDialog(orv::fe::OnLoadExper), "\t 33 \t  Nstep - number of points    (max 900 !)  "},
      {"cems", "CEMS.INP", 2, "\t ", " \t    NSPCE", "NSPCE keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgLoadExp.m_nCemsExp; }, 0, okDialog(orv::fe::OnLoadExper),
       "\t 0 \t    NSPCE : if  =0   no experiment, just theoretical calculations "},
      {"cems", "CEMS.INP", 5, "\t ", " \t   IMM", "IMM keeps its value.", [](COrvaneView& v) -> int& { return v.IMM; },
       33, okDialog(orv::fe::OnLoadExper), "\t 33 \t   IMM - number of points for calculation of CEMS spectrum  "},
      {"cems", "CEMS.INP", 8, "\t ", " \t   JEXPC", "JEXPC keeps its value.",
       [](COrvaneView& v) -> int& { return v.JEXPC; }, 33, okDialog(orv::fe::OnLoadExper),
       "\t 33 \t   JEXPC number exper. points (max 1024) "},
      {"", "AXISF.INP", 1, "", "               Acorr.m_Lscale", "Acorr.m_Lscale for time spectra keeps its value.",
       [](COrvaneView& v) -> int& { return v.S1.Lscale; }, 2, sAxis,
       "2               Acorr.m_Lscale    1 - norm Y-scale, 2 - log Y-scale for time spectra"},
      {"", "AXISF.INP", 15, " ", "               Acorr.m_Lscale", "Acorr.m_Lscale for prompt reflectivity keeps its value.",
       [](COrvaneView& v) -> int& { return v.S3.Lscale; }, 2, sAxis,
       " 2               Acorr.m_Lscale    1 - norm Y-scale, 2 - log Y-scale for prompt reflectivity"},
      {"", "FILEM.INP", 2, "", "", "the number of reflectivity spectra keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgModel.m_nRefSpectra; }, 3, nullptr, ""},
      {"", "", 4, "  1  ", "      N1N,N2N", "N1N,N2N keeps its values from there on.",
       [](COrvaneView& v) -> int& { return v.m_dlgGeneralDescr.N2N; }, 3, nullptr, ""},
      {"", "", 5, "  ", "         NRN", "NRN keeps its value.",
       [](COrvaneView& v) -> int& { return v.m_dlgGeneralDescr.NRN; }, 3, nullptr, ""},
      {"", "", 12, "    1   30.0000    -5.230   0.033      0.000     0.000     4.000     1     ", "     4",
       "the line (H1A to KSTEP) of layer 1 keeps its values from there on.",
       [](COrvaneView& v) -> int& { return v.m_IT[1][2]; }, 3, nullptr, ""},
  };
  std::map<std::string, Reload> clean;
  for (const Field& f : fields) {
    if (!clean.count(f.folder)) clean[f.folder] = cleanReload(f.folder);
    ExampleFrontEnd fe(f.folder);
    const std::string file = f.file.empty() ? modelOf(fe) : f.file;
    const std::string shown = f.file.empty() ? file + " (named in FILEM.INP, line 1)" : file;
    SCOPED_TRACE(std::string(f.folder) + "/" + file + " line " + std::to_string(f.line));
    orvtest::setLine(fe / file, f.line, f.before + "-2" + f.after);
    std::map<std::string, std::string> expected = clean[f.folder].files;
    expected[file] = orvtest::readFile(fe / file);
    f.member(*fe.view) = f.kept;
    const Reload r = reload(fe);
    const std::string says = shown + ", line " + std::to_string(f.line) +
                             ": \"-2\" is below 0, where a whole number of 0 or more is expected; " + f.keeps;
    EXPECT_EQ(without(r.messages, says), clean[f.folder].messages);
    EXPECT_EQ(f.member(*fe.view), f.kept);
    EXPECT_EQ(r.files, expected);
    if (!f.write) continue;
    f.write(fe);
    EXPECT_TRUE(fe.ui.allAnswered());
    const std::vector<std::string> lines = orvtest::readLines(fe / file);
    ASSERT_GE(lines.size(), static_cast<size_t>(f.line));
    EXPECT_EQ(lines[static_cast<size_t>(f.line - 1)], f.written);
    for (const auto& [name, bytes] : orvtest::folderBytes(fe.dir.path()))
      EXPECT_EQ(bytes.find("4294967"), std::string::npos) << name;
  }
  // Fields written with "%d" keep their sign.
  ExampleFrontEnd fe;
  const Reload before = cleanReload("");
  orvtest::setLine(fe / "Calcul.INP", 4, "-2        IMMR");
  orvtest::setLine(fe / "Calcul.INP", 25, "-2        IMAN");
  const Reload r = reload(fe);
  EXPECT_EQ(r.messages, before.messages);
  EXPECT_EQ(fe.view->m_dlgCompParams.IMMR, -2);
  EXPECT_EQ(fe.view->m_dlgCompParams.IMAN[0], -2);
}

// The dialogs that write those fields refuse a number below 0 at OK with the
// platform's message, and the command then writes nothing: every file of the
// folder stays as it was.
TEST(DamagedSettings, ADialogRefusesANumberBelowZeroInAnUnsignedField) {
  struct Case {
    const char* folder;
    int id;
    std::string field;  // as the message names it
    std::function<void(orv::fe::Context&)> command;
  };
  const auto spectraDialog = [](orv::fe::Context& c) { orv::fe::OnSpectraDialog(c); };
  const auto loadExper = [](orv::fe::Context& c) { orv::fe::OnLoadExper(c); };
  const Case cases[] = {
      {"", 1000, "Jway - the way of computation: 1  -  matrix, 2  -  Parratt", spectraDialog},
      {"", 1003, "ITEST: 1  -  one step check, 2  -  try to choose the best value", spectraDialog},
      {"", 1015, "Exper. X-ray reflectivity curve (if 0 - no data)", loadExper},
      {"", 1001, "Exper. nucl. refelctivity curve (if 0 - no data)", loadExper},
      {"cems", 1012, "Experimental CEMS curve (if 0 - no data)", loadExper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ExampleFrontEnd fe(c.folder);
    reload(fe);
    const std::map<std::string, std::string> before = orvtest::folderBytes(fe.dir.path());
    fe.ui.shown.clear();
    fe.ui.answer(true, {{c.id, "-2"}});
    c.command(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.field + "\nPlease enter an integer between 0 and 2147483647."});
    EXPECT_EQ(orvtest::folderBytes(fe.dir.path()), before);
  }
}

// The weights S(K) and the hyperfine lines of the model file hold NM values
// for the engines, which take the rest of the line as comment: such a line
// with its label after the NM values is read without a word, its values
// taken and the slots after them keeping theirs.
TEST(DamagedSettings, ALabelAfterTheValuesTheEnginesReadIsNoRefusal) {
  const Reload clean = cleanReload("");
  ExampleFrontEnd fe;
  const std::string model = modelOf(fe);  // NNN = 3, NM = 1
  orvtest::setLine(fe / model, 20, "  4    0.75000          S(K)");
  orvtest::setLine(fe / model, 22, "  5    31.5000          Bhf(T)");
  orvtest::setLine(fe / model, 23, "  6     0.2500          dBhf(T)");
  for (size_t r : {4u, 5u, 6u})
    for (size_t k = 2; k <= 8; ++k) fe.view->YV[r][k] = 7.25f;
  const Reload r = reload(fe);
  EXPECT_EQ(r.messages, clean.messages);
  const COrvaneView& v = *fe.view;
  EXPECT_EQ(v.YV[4][1], 0.75f);
  EXPECT_EQ(v.YV[5][1], 31.5f);
  EXPECT_EQ(v.YV[6][1], 0.25f);
  for (size_t row : {4u, 5u, 6u})
    for (size_t k = 2; k <= 8; ++k) EXPECT_EQ(v.YV[row][k], 7.25f) << row << " " << k;
  // The lines after them are read in their places.
  EXPECT_EQ(v.YV[7][1], 0.0f);
  EXPECT_EQ(v.YV[11][1], 90.0f);
}

}  // namespace
