// AXISF.INP: the saved axes of the four main graphs and the scales of the
// depth and energy graphs, 33 lines with no line end after the last:
//    1      LscaleS1  ("%u" on a line of its own, without a leading blank)
//    2..7   XiniS1 XfinS1 XstepS1 YiniS1 YfinS1 YstepS1
//    8      LscaleS2, 9..14 graph 2's axes
//   15      LscaleS3, 16..21 graph 3's axes
//   22..27  Xmodmin Xmodmax Xmodstep Yhfi Emodmax Emodstep
//   28..33  graph 4's axes (LscaleS4 is not in the file)
// Lines 2 to 33 begin with a blank; each value is followed by blanks and its
// label. Floats are "%f", exact where six decimals would change them.
#pragma once

#include <string>

#include "frontend/core/context.h"

namespace orv::fe {

class LineReader;

std::string axisFileText(const COrvaneView& v);
void readAxisFile(LineReader& in, COrvaneView& v);

// S_axis (32812): the saved axes of the graph on screen take Acorr's, then
// AXISF.INP is written (nothing, and said, when a value is not finite). The
// Axes dialog, the depth-graph windows and Start from zero write it through
// here.
void OnSAxis(Context& c);
// Reads AXISF.INP back; false, with "CAN NOT FIND FILE: AXISF.INP", when it
// is missing. A file that ends early is said, and its lines before the end
// are taken.
bool ReadAxisFile(Context& c);

}  // namespace orv::fe
