#include "frontend/commands/reload.h"

#include <algorithm>
#include <array>
#include <optional>

#include "frontend/commands/experiments.h"
#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/cformat.h"
#include "frontend/core/execfile.h"
#include "frontend/core/experiments.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"
#include "frontend/core/parlist.h"
#include "frontend/core/stopfile.h"

namespace orv::fe {

namespace {

enum class Pass { Done, Again };

void sayIfMissing(Context& c, const std::string& name, msg::Text message) {
  if (!c.platform.exists(c.file(name))) c.ui.message(message);
}

// FILEM.INP: the model file, the number of spectra and their angles. Again
// when the user has corrected an angle that is not above 0. `shown`: the
// model file's name with the line that named it, or with why FILEM.INP did
// not name it (missing, or ending before it).
Pass readFilem(Context& c, std::string& shown) {
  COrvaneView& v = c.view;
  CModelDlg& d = v.m_dlgModel;
  Pass pass = Pass::Done;
  int modelLine = 0;
  const SettingsRead read = readSettingsFile(c, kFilemFile, msg::kNoFilem, [&](LineReader& in) {
    d.m_strModelFile = in.fixedName("the name of the model file");
    modelLine = in.linesRead();
    // A count refused: how many angles follow is not known, and they keep
    // their values.
    if (!in.unsignedValue(d.m_nRefSpectra, "the number of reflectivity spectra")) {
      in.leaveUnread();
      return;
    }
    v.g_nSpectra = d.m_nRefSpectra;
    float* angles[kSpectra] = {&d.m_fAngle1, &d.m_fAngle2, &d.m_fAngle3, &d.m_fAngle4};
    for (int j = 0; j < kSpectra && j < d.m_nRefSpectra; ++j) {
      in.value(*angles[j], cfmt("the glancing angle %d", j + 1));
      v.g_fAngle[static_cast<size_t>(j)] = *angles[j];
      if (*angles[j] > 0) continue;
      c.ui.message(msg::kAngleZero);
      FormSpec form = modelForm(d, filePick(c));
      if (c.ui.showDialog(form)) {
        makeWorkDirCurrent(c);
        // With the last angle it counts read, the window holds what the
        // file gives; angles still to come are not read, and their lines are
        // not written over unasked.
        if (j + 1 == std::min(kSpectra, d.m_nRefSpectra)) markReading(c, kFilemFile, in, nullptr);
        WriteFilem(c);
        pass = Pass::Again;
        return;
      }
    }
    // The angle lines past the count: no engine reads them, but the dialog
    // shows all four and its OK writes them back, so the ones the file holds
    // are taken. A file that ends before them is complete.
    try {
      for (int j = std::max(d.m_nRefSpectra, 0); j < kSpectra && in.hasLine(); ++j)
        in.value(*angles[j], cfmt("the glancing angle %d", j + 1));
    } catch (const SettingsEnd&) {
      // blank lines up to the end of the file
    }
  });
  const char* model = d.m_strModelFile.c_str();
  if (modelLine > 0)
    shown = cfmt(msg::kNamedIn.data(), model, kFilemFile, modelLine);
  else if (read == SettingsRead::Missing)
    shown = cfmt(msg::kNotNamedMissing.data(), model, kFilemFile);
  else
    shown = cfmt(msg::kNotNamedEnds.data(), model, kFilemFile);
  return pass;
}

// What FIL_exp.INP gave: the number of names it holds (the count when the
// file is missing), the line of each, and the line it ends before when it
// ends before a name (0: it does not).
struct ExpList {
  int names = 0;
  std::array<int, kSpectra> line{};
  int endsBefore = 0;
};

// FIL_exp.INP into the LOAD experiment dialog and the names of the spectra;
// nothing when it ends before its count or its count is refused (a word, a
// number beyond an integer: said by readSettingsFile; a count below 0).
std::optional<ExpList> readExpList(Context& c) {
  COrvaneView& v = c.view;
  CLoadExpDlg& d = v.m_dlgLoadExp;
  ExpList list;
  int& names = list.names;
  names = std::clamp(d.m_nExpSpectra, 0, kSpectra);
  bool counted = false;
  const SettingsRead read = readSettingsFile(c, kExpListFile, msg::kNoFilExp, [&](LineReader& in) {
    int count = d.m_nExpSpectra;
    if (!in.value(count, "the number of measured spectra")) {
      in.leaveUnread();  // the names it counts are not read
      return;
    }
    // A count below 0 names no list: refused like a count that is no number,
    // so the names after it are kept.
    if (count < 0) {
      const std::string said = cfmt(msg::kExpSpectraNegative.data(), in.linesRead(), count);
      c.ui.message(said);
      in.leaveUnread(said);
      return;
    }
    counted = true;
    const int used = std::clamp(count, 0, kSpectra);
    if (used != count) c.ui.message(cfmt(msg::kExpSpectraCount.data(), count, used));
    d.m_nExpSpectra = names = used;
    std::string* fields[kSpectra] = {&d.m_strExpFile1, &d.m_strExpFile2, &d.m_strExpFile3, &d.m_strExpFile4};
    for (int j = 0; j < used; ++j) {
      if (!in.hasLine()) {  // the names never end the program
        names = j;
        list.endsBefore = in.linesRead() + 1;
        return;
      }
      *fields[j] = in.fixedName();
      v.m_strSpcExp[static_cast<size_t>(j)] = *fields[j];
      list.line[static_cast<size_t>(j)] = in.linesRead();
    }
  });
  if (read != SettingsRead::Missing && !counted) return std::nullopt;
  return list;
}

// "CAN NOT FIND FILES with experimental time spectra", then the name of
// spectrum k (1..4) that cannot be read with its line, or the line the list
// ends before.
std::string missingSpectrumText(Context& c, const ExpList& list, int k) {
  std::string t = std::string(msg::kNoSpectraReload) + "\n";
  if (k > list.names && list.endsBefore > 0) return t + cfmt(msg::kExpListEnds.data(), list.endsBefore, k);
  const std::string& name = c.view.m_strSpcExp[static_cast<size_t>(k - 1)];
  const int line = list.line[static_cast<size_t>(k - 1)];
  const std::string shown = line > 0 ? cfmt(msg::kNamedIn.data(), name.c_str(), kExpListFile, line) : name;
  return t + notOpenedText(c, name, shown);
}

// The measured spectra up to the first one missing; FIL_exp.INP then counts
// those. Its lines stay as they stand: the names it no longer counts, and
// whatever follows them, are kept after the counted ones.
void loadSpectra(Context& c, const std::optional<ExpList>& names) {
  COrvaneView& v = c.view;
  CLoadExpDlg& d = v.m_dlgLoadExp;
  const int count = std::clamp(d.m_nExpSpectra, 0, kSpectra);
  int read = 0;
  // A list that ends before its count, or whose count is refused: the
  // spectra and the list stay as they are (nothing is written back).
  if (!names) return;
  for (int k = 1; k <= count; ++k) {
    if (k > names->names ||
        !loadMeasuredSpectrum(c, k, v.m_strSpcExp[static_cast<size_t>(k - 1)], SmallestCount::Any)) {
      c.ui.message(missingSpectrumText(c, *names, k));
      break;
    }
    read = k;
  }
  d.m_nExpSpectra = read;
  WriteFilExp(c, read, FilExpNames::AsTheyStand);
}

Pass reloadOnce(Context& c) {
  COrvaneView& v = c.view;
  v.g_nSettingsMode = 2;
  if (ReadExecFile(c)) checkOptionFiles(c);
  sayIfMissing(c, "Tconst.INI", msg::kNoTconst);
  sayIfMissing(c, kNextFile, msg::kNoNextInpReload);
  sayIfMissing(c, kStopFile, msg::kNoStopInp);
  if (!c.platform.exists(c.file(v.g_strSpcInp)))
    c.ui.message(optionFileMissing(c, msg::kNoTimInpReload, v.g_strSpcInp, kSpcInpLine));
  std::string shown;
  if (readFilem(c, shown) == Pass::Again) return Pass::Again;

  const std::string& model = v.m_dlgModel.m_strModelFile;
  // A layer-only model's file holds the X-ray lines only. The kind of a model
  // that could not be read whole is not known: the model's own message has
  // named it, and no other file is blamed for it.
  const ModelKind kind{ReadModelFile(c, model, shown) == ModelRead::Whole, model};
  readSettingsFile(c, v.g_strReflInp, optionFileMissing(c, msg::kNoDelInpReload, v.g_strReflInp, kReflInpLine),
                   [&](LineReader& in) { readReflInput(in, v, kind); });
  ReadAxisFile(c);
  v.m_dlgModelScale.m_fInitial = v.Xmodmin;
  v.m_dlgModelScale.m_fFinal = v.Xmodmax;
  v.m_dlgModelScale.m_fStep = v.Xmodstep;
  v.m_dlgModelScale.m_fAmplitude = v.Yhfi;
  v.m_dlgXAxis.m_limit = v.Emodmax;
  v.m_dlgXAxis.m_step = v.Emodstep;
  if (v.m_nGraph <= 1) v.showGraph(1);
  // A layer-only model is for X-ray reflectivity: no spectra. Of a model not
  // read whole, the spectra a list names are loaded, and a missing list is
  // no fault.
  if (kind.known ? v.JMODEL <= 1 : c.platform.exists(c.file(kExpListFile))) loadSpectra(c, readExpList(c));
  readSettingsFile(c, v.g_strCemsInp, optionFileMissing(c, msg::kNoCemInp, v.g_strCemsInp, kCemsInpLine),
                   [&v](LineReader& in) { readCemsInput(in, v); });
  WriteStopFile(c, 1);
  OnReadSpectraInput(c);
  return Pass::Done;
}

}  // namespace

void OnGetPreviousSettings(Context& c) {
  while (reloadOnce(c) == Pass::Again) {
  }
  c.ui.invalidate();
}

}  // namespace orv::fe
