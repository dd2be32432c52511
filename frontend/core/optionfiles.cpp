/*
 * Turns calculation settings into two text files of fixed line order, reads them back after the
 * user has edited them, and reports measured files that are missing. Each text builder has a
 * reader that goes through the same lines by position, so a change to one must be made in the
 * other, and in the small readers that work out which line names a measured file. The view and its
 * experiment dialog hold the settings between calls. A file that ends early makes the reader throw
 * SettingsEnd, and the values read before that stay.
 */
#include "frontend/core/optionfiles.h"

#include "frontend/core/cformat.h"
#include "frontend/core/execfile.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

// One line "\t <value> \t<rest>" with the value in its format, exact when the
// format would change it.
std::string valueLine(const char* format, float v, const char* rest) {
  return "\t " + fixedExact(format, v) + " \t" + rest;
}

std::string uintLine(int v, const char* rest) { return cfmt("\t %u \t", static_cast<unsigned>(v)) + rest; }

}  // namespace

// readReflInput goes by position, and the label after a value is there for the person editing. Two
// lines swapped here but not there would each load into the other's member.
std::string reflInputText(const COrvaneView& v) {
  std::string t;
  t += "\t \t \t          EXPERIMENT \n";
  t += uintLine(v.IntexpP, "  IntexpP   -   if   =0   no experiment, just theoretical calculations \n");
  t += v.m_strXrExp + " \n";
  t += uintLine(v.IntexpD, "  IntexpD   -   if   =0   no experiment, just theoretical calculations \n");
  t += v.m_strNuExp + " \n";
  t += "   for X-ray reflectivity calculations         \n";
  t += valueLine("%f", v.UT0p, "  UT0p (mrad) starting angle for X-ray reflectivity curve \n");
  t += valueLine("%f", v.Ustepp, "  Ustepp (mrad) - step \n");
  t += uintLine(v.Nstepp, "  Nstepp - number of points  (max 3500 !) \n");
  t += valueLine("%f", v.DIV, "  DIV - divergence of the beam (mrad) \n");
  t += valueLine("%f", v.ANGBEAM, "  ANGBEAM - angle (mrad), where the surface completely cut the beam \n");
  t += valueLine("%f", v.JFITP, "  JFITP - type of the merit function for comp. exp-theor. \n");
  t += valueLine("%f", v.ACOMP1, " \t  ACOMP1 (mrad) the low limit for comparison with experiment \n");
  t += valueLine("%f", v.ACOMP2, " \t  ACOMP2 (mrad) the upper limit for comparison with experiment \n");
  t += valueLine("%f", v.EPFINP, "  EPFINP - limit for iterations of EPSS \n");
  t += valueLine("%f", v.DcorrIniP, "  DcorrIniP - initial step for the X-ray angular scale correction (mrad) \n");
  // Sixteen lines stand at this point: a title, two flags each with a file name, a second title
  // and ten X-ray values. readReflInput stops on the same JMODEL test; if the two differed, a file
  // just written could be reported as ending early.
  if (v.JMODEL > 1) return t;
  t += "   for Nuclear reflectivity calculations       \n";
  t += valueLine("%f", v.UT0, "  UT0 (mrad) starting angle for NRS calcul \t  \n");
  t += valueLine("%f", v.Ustep, "  Ustep (mrad) - step \n");
  t += uintLine(v.Nstep, "  Nstep - number of points    (max 900 !)  \n");
  t += valueLine("%f", v.JFITD, "  JFITD - type of the merit function for comp. exp-theor. \n");
  t += valueLine("%f", v.ACOMP1D, " \t  ACOMP1D (mrad) the low limit for comparison with experiment \n");
  t += valueLine("%f", v.ACOMP2D, " \t  ACOMP2D (mrad) the upper limit for comparison with experiment \n");
  t += valueLine("%f", v.EPFIND, "  EPFIND - limit for iterations of EPSS \n");
  t += valueLine("%f", v.DcorrIniD,
                 "  DcorrIniD - DcorrIniD, initial step for the nuclear angular scale correction (mrad) \n");
  t += valueLine("%.2f", v.FJEPP, "  FJEPP =1. for fit prompt, =0 no fit prompt \n");
  t += valueLine("%.2f", v.FJEPD, "  FJEPD =1 for fit delayed, =0 no fit delayed \n");
  t += valueLine("%f", v.EminI, " \t  Emin for integration \n");
  t += valueLine("%f", v.EmaxI, " \t  Emax for integration \n");
  t += valueLine("%f", v.EstepI, " \t  EstepI for integration \n");
  return t;
}

void readReflInput(LineReader& in, COrvaneView& v, const ModelKind& model) {
  CLoadExpDlg& d = v.m_dlgLoadExp;
  in.skip("the title EXPERIMENT");
  in.unsignedValue(v.IntexpP, "IntexpP");
  // The dialog gets each flag and name as soon as its line is read, so an end further down leaves
  // dialog and view agreeing on them.
  d.m_nXrayExp = v.IntexpP;
  d.m_strXrayExpFile = v.m_strXrExp = in.fixedName("the name of the measured X-ray curve");
  in.unsignedValue(v.IntexpD, "IntexpD");
  d.m_nNuclExp = v.IntexpD;
  d.m_strNuclExpFile = v.m_strNuExp = in.fixedName("the name of the measured nuclear curve");
  in.skip("the title of the X-ray lines");
  in.value(v.UT0p, "UT0p");
  in.value(v.Ustepp, "Ustepp");
  in.unsignedValue(v.Nstepp, "Nstepp");
  in.value(v.DIV, "DIV");
  in.value(v.ANGBEAM, "ANGBEAM");
  in.value(v.JFITP, "JFITP");
  in.value(v.ACOMP1, "ACOMP1");
  in.value(v.ACOMP2, "ACOMP2");
  in.value(v.EPFINP, "EPFINP");
  in.value(v.DcorrIniP, "DcorrIniP");
  if (model.known ? v.JMODEL > 1 : !in.hasLine()) return;
  if (model.known && !model.file.empty()) in.noteAtEnd(cfmt(msg::kModelKindNote.data(), model.file.c_str(), v.JMODEL));
  in.skip("the title of the nuclear lines");
  in.noteAtEnd({});
  in.value(v.UT0, "UT0");
  in.value(v.Ustep, "Ustep");
  in.unsignedValue(v.Nstep, "Nstep");
  in.value(v.JFITD, "JFITD");
  in.value(v.ACOMP1D, "ACOMP1D");
  in.value(v.ACOMP2D, "ACOMP2D");
  in.value(v.EPFIND, "EPFIND");
  in.value(v.DcorrIniD, "DcorrIniD");
  in.value(v.FJEPP, "FJEPP");
  in.value(v.FJEPD, "FJEPD");
  in.value(v.EminI, "EminI");
  in.value(v.EmaxI, "EmaxI");
  in.value(v.EstepI, "EstepI");
}

// Unlike in the reflectivity text, the flag and the file name come straight from the dialog, so
// nothing has to be copied before the call.
std::string cemsInputText(const COrvaneView& v) {
  std::string t;
  t += " \t \t \t       CEMinp \n";
  t += uintLine(v.m_dlgLoadExp.m_nCemsExp, "    NSPCE : if  =0   no experiment, just theoretical calculations \n");
  t += valueLine("%f", v.GS, " GS - half-width of the source line (for convolution) \n");
  t += valueLine("%f", v.EMAX, " max energy half-interval in calculations \n");
  t += uintLine(v.IMM, "   IMM - number of points for calculation of CEMS spectrum  \n");
  // readCemsInput skips one line at this place; without the empty line it would skip the file name
  // instead.
  t += "\n";
  t += v.m_dlgLoadExp.m_strCemsExpFile + "\n";
  t += uintLine(v.JEXPC, "   JEXPC number exper. points (max 1024) \n");
  t += valueLine("%f", v.Hmms, " Hmms \n");
  t += valueLine("%f", v.Hchan, " Hchan \n");
  t += valueLine("%f", v.chan0, " chan0 \n");
  t += valueLine("%f", v.E1lim, " E1lim - low limit of comparison with theory \n");
  t += valueLine("%f", v.E2lim, "  \t E2lim - upper limit of comparison with theory \n");
  t += valueLine("%f", v.JFITC, "  \t JFITC  -   kind of MERIT function  \n");
  t += "\t \t \n  \n Channel graduating value in mm/s is:  Hmms/Hchan";
  return t;
}

void readCemsInput(LineReader& in, COrvaneView& v) {
  in.skip("the title CEMinp");
  in.unsignedValue(v.m_dlgLoadExp.m_nCemsExp, "NSPCE");
  in.value(v.GS, "GS");
  in.value(v.EMAX, "EMAX");
  in.unsignedValue(v.IMM, "IMM");
  in.skip("the blank line 6");
  v.m_dlgLoadExp.m_strCemsExpFile = in.fixedName("the name of the measured CEMS spectrum");
  in.unsignedValue(v.JEXPC, "JEXPC");
  in.value(v.Hmms, "Hmms");
  in.value(v.Hchan, "Hchan");
  in.value(v.chan0, "chan0");
  in.value(v.E1lim, "E1lim");
  in.value(v.E2lim, "E2lim");
  in.value(v.JFITC, "JFITC");
}

void WriteReflInput(Context& c) {
  COrvaneView& v = c.view;
  // The copies must come before the text is made, because reflInputText looks only at the view's
  // members. Otherwise the file would get the flags and names of an earlier read or write.
  v.IntexpP = v.m_dlgLoadExp.m_nXrayExp;
  v.IntexpD = v.m_dlgLoadExp.m_nNuclExp;
  v.m_strXrExp = v.m_dlgLoadExp.m_strXrayExpFile;
  v.m_strNuExp = v.m_dlgLoadExp.m_strNuclExpFile;
  writeHeldSettingsOrSay(c, v.g_strReflInp, [&v] { return reflInputText(v); });
}

void WriteCemsInput(Context& c) {
  writeHeldSettingsOrSay(c, c.view.g_strCemsInp, [&c] { return cemsInputText(c.view); });
}

void OnReflOptions(Context& c) {
  COrvaneView& v = c.view;
  EditFileAndWait(c, v.g_strReflInp);
  // No ModelKind is passed, so its defaults apply: the view's JMODEL decides whether nuclear lines
  // are expected, and an early end names no model file.
  readSettingsFile(c, v.g_strReflInp, optionFileMissing(c, msg::kNoDelInp, v.g_strReflInp, kReflInpLine),
                   [&v](LineReader& in) { readReflInput(in, v); });
  // The experiment files are looked for also when the options file was
  // missing, with the flags as they were.
  lookForReflExperiments(c, true);
}

namespace {

// The measured X-ray or nuclear file's name with where it came from: the
// line of the reflectivity options file that names it, read as
// readReflInput reads it; or that this file is missing or ends before that
// line (the name is then the front-end's own).
std::string reflExperimentName(Context& c, bool nuclear) {
  const COrvaneView& v = c.view;
  const std::string& name = nuclear ? v.m_strNuExp : v.m_strXrExp;
  const std::string& options = v.g_strReflInp;
  LineReader in;
  if (!in.open(c.file(options))) return cfmt(msg::kNotNamedMissing.data(), name.c_str(), options.c_str());
  try {
    int flag = 0;
    in.skip();
    in.value(flag);
    in.fixedName();
    if (nuclear) {
      in.value(flag);
      in.fixedName();
    }
    // Title, flag and name make 3 lines for the X-ray file, and the nuclear flag and name make it
    // 5; linesRead puts that number in the message. The name shown is the view's, without
    // comparing it to the one in the file.
    return cfmt(msg::kNamedIn.data(), name.c_str(), options.c_str(), in.linesRead());
  } catch (const SettingsEnd&) {
    return cfmt(msg::kNotNamedEnds.data(), name.c_str(), options.c_str());
  }
}

// The measured CEMS spectrum's name with where it came from, the options
// file read as readCemsInput reads it.
std::string cemsExperimentName(Context& c) {
  const COrvaneView& v = c.view;
  const std::string& name = v.m_dlgLoadExp.m_strCemsExpFile;
  const std::string& options = v.g_strCemsInp;
  LineReader in;
  if (!in.open(c.file(options))) return cfmt(msg::kNotNamedMissing.data(), name.c_str(), options.c_str());
  try {
    int count = 0;
    float value = 0;
    in.skip();
    in.value(count);
    in.value(value);
    in.value(value);
    in.value(count);
    in.skip();
    if (in.fixedName() != name) return name;
    return cfmt(msg::kNamedIn.data(), name.c_str(), options.c_str(), in.linesRead());
  } catch (const SettingsEnd&) {
    return cfmt(msg::kNotNamedEnds.data(), name.c_str(), options.c_str());
  }
}

}  // namespace

std::string missingCemsExperiment(Context& c) {
  const std::string& name = c.view.m_dlgLoadExp.m_strCemsExpFile;
  return std::string(msg::kNoCemsExpFile) + "\n" + notOpenedText(c, name, cemsExperimentName(c));
}

std::string missingReflExperiment(Context& c, bool nuclear) {
  return cfmt(msg::kNoMeasuredRefl.data(), nuclear ? "nuclear" : "X-ray", reflExperimentName(c, nuclear).c_str());
}

bool lookForReflExperiments(Context& c, bool nuclear) {
  const COrvaneView& v = c.view;
  std::string said;
  // A flag of 0 means no experiment, so that file is not looked for. The line break is added only
  // when something has been said already: with both files missing, the X-ray line comes first and
  // the nuclear line second.
  auto look = [&](bool nucl, int flag, const std::string& name) {
    if (flag != 0 && !c.platform.exists(c.file(name)))
      said += (said.empty() ? "" : "\n") + missingReflExperiment(c, nucl);
  };
  look(false, v.IntexpP, v.m_strXrExp);
  if (nuclear) look(true, v.IntexpD, v.m_strNuExp);
  if (said.empty()) return true;
  c.ui.message(said);
  return false;
}

void OnCemsOptions(Context& c) {
  // The editor call comes first so that the reading picks up what the user changed. Unlike
  // OnReflOptions, this does not look for the measured file afterwards.
  EditFileAndWait(c, c.view.g_strCemsInp);
  readSettingsFile(c, c.view.g_strCemsInp, optionFileMissing(c, msg::kNoCemInp, c.view.g_strCemsInp, kCemsInpLine),
                   [&c](LineReader& in) { readCemsInput(in, c.view); });
}

}  // namespace orv::fe
