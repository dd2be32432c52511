// The reflectivity-options file (Refl.INP, g_strReflInp, EXEC.INP line 5;
// "DELinp" in messages) and the CEMS-options file (CEMS.INP, g_strCemsInp,
// line 8; "CEMinp"). The front-end writes both at Load exper and reads each
// back after the user has edited it.
//
// Refl.INP, 30 lines: 1 title; 2 IntexpP (%u); 3 the X-ray experiment file;
// 4 IntexpD (%u); 5 the nuclear experiment file; 6 title; 7..16 the X-ray
// values UT0p Ustepp Nstepp DIV ANGBEAM JFITP ACOMP1 ACOMP2 EPFINP DcorrIniP;
// 17 title; 18..30 the nuclear values UT0 Ustep Nstep JFITD ACOMP1D ACOMP2D
// EPFIND DcorrIniD FJEPP FJEPD EminI EmaxI EstepI. Floats are "%f" but FJEPP
// and FJEPD "%.2f"; a float a format would change is written exactly
// (cformat.h). A name is written as it is, then a blank. With JMODEL 2 or
// more (a layer-only model, for X-ray reflectivity) lines 17 to 30 are
// neither written nor read: 16 lines. The flags and names are copies of the
// LOAD experiment dialog's, taken each time the file is written and given
// back each time it is read.
//
// CEMS.INP, 17 lines, the last one without a line end: 1 title; 2 NSPCE (the
// dialog's m_nCemsExp); 3 GS; 4 EMAX; 5 IMM; 6 blank; 7 the CEMS experiment
// file (the dialog's m_strCemsExpFile); 8 JEXPC; 9 Hmms; 10 Hchan; 11 chan0;
// 12 E1lim; 13 E2lim; 14 JFITC; 15..17 a trailer. Lines 2 to 14 are read
// back; the trailer is not.
//
// Names are read as the engines read these lines: the first 32 characters,
// less trailing blanks. A file that ends early is said with "Invalid
// parameters file", the line and what was expected there; the lines before
// it are taken.
#pragma once

#include <string>

#include "frontend/core/context.h"

namespace orv::fe {

class LineReader;

// The texts from the view's members as they stand.
std::string reflInputText(const COrvaneView& v);
std::string cemsInputText(const COrvaneView& v);

// What a reading of Refl.INP knows of the model, whose kind JMODEL decides
// whether lines 17 to 30 are read. `known`: a model file was read whole, and
// `file` (when given) is the one whose line 1 gave JMODEL: an end before
// line 17 then names it. Not known (the model file could not be read whole):
// lines 17 to 30 are read when the file holds them, and a file of 16 lines,
// the layer-only layout, is complete.
struct ModelKind {
  bool known = true;
  std::string file;
};

// Read into the view (throw SettingsEnd at an early end: the members read
// before it hold what was read).
void readReflInput(LineReader& in, COrvaneView& v, const ModelKind& model = {});
void readCemsInput(LineReader& in, COrvaneView& v);

// Copies the experiment dialog's flags and names, then writes Refl.INP.
void WriteReflInput(Context& c);
// Writes CEMS.INP.
void WriteCemsInput(Context& c);

// Looks for the measured reflectivity files whose flags are set: the X-ray
// file, and when `nuclear` the nuclear one. Those missing are said in one
// message, a line each naming the file and the line of the reflectivity
// options file that names it; false when one is missing.
bool lookForReflExperiments(Context& c, bool nuclear);

// The line of that message for the X-ray (`nuclear` false) or nuclear file.
std::string missingReflExperiment(Context& c, bool nuclear);

// The message of a measured CEMS spectrum that cannot be read: "CAN NOT FIND
// FILE: CEMS_exp_dat", then the file with the line of the CEMS options file
// that names it ("cems_fe.dat (named in CEMS.INP, line 7) cannot be
// opened."), or with that the options file is missing or ends before that
// line (the name is then the front-end's own); the file alone when that line
// names another.
std::string missingCemsExperiment(Context& c);

// Calc. options > X-ray and Nuclear refl (32803): the file in the editor,
// read back ("CAN NOT FIND FILE:  DELinp" when missing), then the files of
// the experiments whose flags are set are looked for.
void OnReflOptions(Context& c);
// Calc. options > CEMS options (32831): the file in the editor, read back
// ("can not find file: CEMinp" when missing).
void OnCemsOptions(Context& c);

}  // namespace orv::fe
