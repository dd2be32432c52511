// Get previous settings (32806): brings the view back in line with the
// settings files of the working directory. In this order: the settings mode
// becomes 2 (the model dialogs start from what is read here); EXEC.INP (the
// seven names) and the three option files it names; Tconst.INI, NEXT.INP,
// STOP.INP; FILEM.INP (the model file and the glancing angles); the model
// file; the reflectivity options; AXISF.INP and the scales of the depth and
// energy graphs; for a full model (JMODEL 0 or 1) FIL_exp.INP and the
// measured spectra, each with its own point count; the CEMS options;
// STOP.INP := 1; the computation options.
//
// A missing file is said with its own message and the next step follows. A
// settings file that ends before a line that is read is said ("Invalid
// parameters file", or the model file's variant, with the file, the line and
// what was expected there); what stands before the end is taken, the rest
// keeps its values, and the next step follows. A number beyond the range of
// a float is refused and said with its file and line, and so is a
// whole-number field that holds a word, a value that is not finite, or a
// number beyond an integer (a fraction there is cut off, as the engines cut
// it; in AXISF.INP it is refused): the member keeps its value. A refused
// count leaves what it counts unread: the angles of FILEM.INP, the model
// (NNN), the correlation pairs of the computation options after a refused
// ICORR, and the list of FIL_exp.INP with its spectra, whose file is then
// not written back. The model file is
// named with the line of FILEM.INP that names it. When the model file could
// not be read whole, its kind is not known: the reflectivity options are
// then read as far as they go (16 lines, a layer-only model's, or 30), and
// the spectra are loaded when FIL_exp.INP is there (no message when it is
// not). FIL_exp.INP with a count outside 0..4 is cut into that range, with a
// message; the spectra are loaded up to the first one missing, and
// FIL_exp.INP is written again with those (not when it ends before its
// count or its count is refused: the spectra and the list then stay as they
// are, and so does the file).
//
// An angle of 0 or below in FILEM.INP: "angle for calculation is 0 !" and the
// Model of the sample dialog. OK writes FILEM.INP and the reload starts
// again from its first step; Cancel goes on with the angle as read.
//
// Also run at the end of the Model file command.
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

void OnGetPreviousSettings(Context& c);

}  // namespace orv::fe
