// The Settings commands that decide where the system works and which
// programs and option files it uses.
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

// Settings > Directory (1008): the directory dialog; its Browser asks for a
// folder. OK makes the folder typed or chosen (relative to the old working
// directory when it is not a whole path) the working directory and the
// process's current one; a folder that does not exist or cannot be entered
// is said and the old working directory stays. Cancel changes nothing.
void OnDirectory(Context& c);

// Settings > Select isotope (32825, 32827, 32826, 32836): copies the isotope
// file (FeConst.INI, EuConst.INI, SmConst.INI, SnConst.INI) onto Tconst.INI
// and shows "That is your choice" with Tconst.INI's first line as caption.
// A Tconst.INI that differs from the isotope file is replaced only when the
// user says Yes (No keeps it, and its first line is shown). A
// missing isotope file is said and Tconst.INI stays as it was; a missing
// Tconst.INI is said and the command ends; so is an empty one.
void OnIsotopeFe57(Context& c);
void OnIsotopeEu151(Context& c);
void OnIsotopeSm149(Context& c);
void OnIsotopeSn119(Context& c);

// Settings > Executable files (32838): EXEC.INP in the editor; the seven
// names are read back and take effect at once; each option file named there
// that is missing is said.
void OnExecutableFiles(Context& c);

// Settings > Start from zero (32780), meant for an empty working directory.
// When the folder holds any of the files it writes, it first asks once,
// naming them; No keeps them all and ends it. Then it
// writes EXEC.INP from the seven names, says which engine cannot be found
// (spectra, X-ray, nuclear, CEMS; with its name and where it was looked
// for), writes the plain NEXT.INP, STOP.INP (1),
// the computation options and AXISF.INP, runs Load exper, shows the
// create-model query, and then Create MODEL when its box is marked or Model
// file when not. Escape on LOAD experiment, the query or Model of the sample
// ends it with nothing more written. Refused while an engine started from
// the Fitting menu runs (fitrun.h).
void OnStartFromZero(Context& c);

}  // namespace orv::fe
