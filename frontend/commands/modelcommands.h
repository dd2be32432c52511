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
// into the layer's row. The model file is written under the General
// description's name in Create MODEL's text, with HKMAX and S(K) from that
// dialog and all 8 multiplet slots; then the New MODEL file dialog (the file
// is copied under the name given there; its box points the engines at it),
// and the Model file command.
void OnCreateModel(Context& c);

// Command 32824: the create-model query dialog; the answer is kept for Start
// from zero.
void OnCreateModelQuery(Context& c);

// New_M (32790): LAYSPC.RES, the fitted model of the last engine run, in the
// editor; the New MODEL file dialog offers the current model file's name;
// LAYSPC.RES is copied under the name given (the current model is replaced
// when the name is kept), and its box points the engines at it. After a
// spectra run since the experiments were loaded, the fitted glancing angles
// are taken from ANGLE.RES (the first, and one more for each further spectrum
// shown). Then the Model file command.
void OnNewM(Context& c);
// FIT options > New model (32817): New_M.
void OnNewModel(Context& c);

// Model (32773) and Theory > Correctons (32782): the current model file in
// the editor, then the Model file command reads it back.
void OnModel(Context& c);

}  // namespace orv::fe
