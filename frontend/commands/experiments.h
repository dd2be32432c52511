// Load exper (32774) and Theory > Model file (32781): what the engines
// compare with, and which model and glancing angles they compute.
#pragma once

#include "frontend/core/context.h"
#include "frontend/core/forms.h"

namespace orv::fe {

// The File and Browser buttons: a file dialog in the working directory; the
// picked file's name without its folder (the file is later opened by that
// name in the working directory). The working directory is made current
// again after the dialog.
FilePick filePick(Context& c);

// What a command does when its dialog is cancelled.
enum class OnCancel {
  End,       // the command ends: nothing written, nothing read
  ReadBack,  // the dialog's file is not written, the rest of the command reads the settings back
  GoOn,      // the values shown are taken, as on OK
};

// Load exper: the LOAD experiment dialog; cancelled, the command ends (or
// goes on, as Start from zero asks). Then the run counters go back to 0 (the
// next run of each engine is the first after new experiments); FIL_exp.INP;
// the measured spectra into the view, each with
// its own point count ("CAN NOT FIND FILES with experimantal time spectra"
// for each file that cannot be opened; the count becomes the number of the
// last file found, and FIL_exp.INP is written again with it); the X-ray and
// nuclear experiment files whose flags are set are looked for; then the CEMS
// and the reflectivity option files are written with the dialog's flags and
// names.
// Each of the three files that holds values the window did not read is
// asked for first (mayOverwrite); kept, nothing of it is written. False when
// the dialog was cancelled and the command ended.
bool OnLoadExper(Context& c, OnCancel cancelled = OnCancel::End);

// Model file: the Model of the sample dialog; on OK FILEM.INP is written
// (asked first when it holds values the window did not read: kept, it is not
// written);
// then Get previous settings reads every setting and the model back.
// Cancelled, the command ends; run as the last step of a command that has
// written or edited the model (New_M, Create MODEL, Model), FILEM.INP is left
// as it was and the settings are read back all the same.
void OnModelFile(Context& c, OnCancel cancelled = OnCancel::End);

}  // namespace orv::fe
