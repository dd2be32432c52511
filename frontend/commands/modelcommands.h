// Making and replacing the model file the engines read.
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

// Theory > Create MODEL (32802). After Get previous settings (settings mode
// 2) the dialogs start from the model read; before it, each opens with the
// values of its last use. The General description dialog; one multiplet
// dialog per multiplet (" \t Multiplet No. k\t" before each), whose values go
// into the multiplet slots and the model's column k; one layer dialog per
// layer (" \t Layer No. N\t", the last " \t Substrate \t"), whose values go
// into the layer's row. Then the New MODEL file dialog; on its OK the model
// file is written under the General description's name in Create MODEL's
// text, with HKMAX and S(K) from that dialog and all 8 multiplet slots, and
// copied under the name given there (its box points the engines at it); then
// the Model file command, which reads the settings back even when cancelled.
//
// Any dialog of the sequence cancelled ends the command with nothing written
// and the view as it was before it (tables, multiplet slots and dialogs). A
// file of either name that holds other content is replaced only when the
// user answers Yes to "'NAME' exists. Replace it?"; No ends the command the
// same way.
void OnCreateModel(Context& c);

// Command 32824: the create-model query dialog; the answer is kept for Start
// from zero. False when the dialog was closed without OK.
bool OnCreateModelQuery(Context& c);

// New_M (32790): LAYSPC.RES, the fitted model of the last engine run, in the
// editor (when it is missing, that is said and nothing else happens); the
// New MODEL file dialog offers the current model file's name; LAYSPC.RES is
// copied under the name given, and its box points the engines
// at it. A file of that name with other content (the current model, when the
// name is kept) is replaced only when the user answers Yes to "'NAME'
// exists. Replace it?"; No, or the dialog cancelled, ends the command with
// nothing copied. After a
// spectra run since the experiments were loaded, the fitted glancing angles
// are taken from ANGLE.RES (the first, and one more for each further spectrum
// shown). Then the Model file command.
void OnNewM(Context& c);
// FIT options > New model (32817): New_M.
void OnNewModel(Context& c);

// Model (32773) and Theory > Correctons (32782): the current model file in
// the editor, then the Model file command reads it back (also when its
// dialog is cancelled).
void OnModel(Context& c);

}  // namespace orv::fe
