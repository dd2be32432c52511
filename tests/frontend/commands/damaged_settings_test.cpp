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
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
  };
  const Case cases[] = {
      {"", "AXISF.INP", 3, " 1e39                  XfinS1", "1e39", "XfinS1 keeps its value."},
      {"", "AXISF.INP", 23, " 1e308             Xmodmax", "1e308", "Xmodmax keeps its value."},
      {"", "AXISF.INP", 24, " -1e999             Xmodstep", "-1e999", "Xmodstep keeps its value."},
      {"", "FILEM.INP", 3, "\t 1e39 ", "1e39", "the glancing angle 1 keeps its value."},
      {"", "Calcul.INP", 3, "\t 1e39 \t EMAXR", "1e39", "EMAXR keeps its value."},
      {"", "Calcul.INP", 17, "\t 1.0 \t 1e39 \t 1.0 \t 1.0 ", "1e39",
       "the line of weights keeps its values from there on."},
      {"", "Refl.INP", 10, "\t 1e39 \t  DIV", "1e39", "DIV keeps its value."},
      {"cems", "CEMS.INP", 3, "\t 1e39 \t GS", "1e39", "GS keeps its value."},
      {"", "", 13, " 2   1e39   -14.850    0.687      0.000    0.000    8.000      1     1     8", "1e39",
       "the line (H1A to KSTEP) of layer 2 keeps its values from there on."},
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
    orv::fe::OnSAxis(fe.ctx);
    orv::fe::WriteFilem(fe.ctx);
    orv::fe::WriteCalcInput(fe.ctx);
    orv::fe::WriteReflInput(fe.ctx);
    orv::fe::WriteCemsInput(fe.ctx);
    fe.view->m_dlgNewModel.m_name = file;
    orv::fe::WriteModelFile(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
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

}  // namespace
