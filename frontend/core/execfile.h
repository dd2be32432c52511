// EXEC.INP: the names of the four engine programs and of the three option
// files, one per line (the view's g_str names):
//    1  "            Executable and input files  "  (a title)
//    2  g_strSpcExe    the reflectivity-spectra engine
//    3  g_strSpcInp    the computation options (Calcul.INP)
//    4  g_strNuclExe   the nuclear reflectivity engine
//    5  g_strReflInp   the reflectivity options (Refl.INP)
//    6  g_strXrayExe   the X-ray reflectivity engine
//    7  g_strCemsExe   the CEMS engine
//    8  g_strCemsInp   the CEMS options (CEMS.INP)
//    9, 10 blank; 11 " COMMENTS  "; 12..15 the engines that can take the
//    place of the four defaults.
// Each name is written as it is, then one blank and the line end; the 15
// lines are written by Start from zero. The front-end reads lines 1 to 8 and
// takes each name as the whole line less trailing blanks, so a name read back
// names the file that was written; the engines take the first word of lines
// 3, 5 and 8 (at most 32 characters).
#pragma once

#include <string>

#include "frontend/core/context.h"

namespace orv::fe {

class LineReader;

inline constexpr const char* kExecFile = "EXEC.INP";
// The lines that name the four engines and the three option files.
inline constexpr int kSpcExeLine = 2, kNuclExeLine = 4, kXrayExeLine = 6, kCemsExeLine = 7;
inline constexpr int kSpcInpLine = 3, kReflInpLine = 5, kCemsInpLine = 8;

std::string execFileText(const COrvaneView& v);

// Lines 1 to 8 into the seven names (throws SettingsEnd at an early end: the
// names before it are taken, the others stay).
void readExecNames(LineReader& in, COrvaneView& v);

// Reads the names from EXEC.INP of the working directory. False, with "can
// not find file: EXEC.INP", when it is missing (the names stay); a file of
// fewer than 8 lines is said, and the names it holds are taken.
bool ReadExecFile(Context& c);

// Tells the user which of the three option files named there is missing, in
// the order computation, reflectivity, CEMS options.
void checkOptionFiles(Context& c);

// The message of an option file `name` that cannot be read: `first`, the
// program's own text ("can not find file: CEMinp"), then the file with the
// EXEC.INP line that names it ("CEMS.INP (named in EXEC.INP, line 8) cannot
// be opened."); the file alone when EXEC.INP does not give it on `line`
// (missing, shorter, or naming another file).
std::string optionFileMissing(Context& c, std::string_view first, const std::string& name, int line);

// The engine of view member `engine` (g_strSpcExe, g_strNuclExe,
// g_strXrayExe, g_strCemsExe) as a message names it: with the EXEC.INP line
// that names it ("Gostrin (named in EXEC.INP, line 2)"); with what became of
// that line when EXEC.INP did not give the name ("Gostrin (EXEC.INP is
// missing)", "... (EXEC.INP ends before the line that names it)"); the name
// alone when the line names another program.
std::string engineShown(Context& c, std::string COrvaneView::*engine);

}  // namespace orv::fe
