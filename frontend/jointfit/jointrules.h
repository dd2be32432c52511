// The rules of a joint fit's trials that know no engine: the parameter sets
// as the joint fits take them from NEXT.INP, the trial values of the stepwise
// fit with their sign guard, and its correlations. Plain data in and out; the
// log lines they give are returned as text for Joint.res.
//
// Cells are those of the parameter table (view.h): YV[in1][ip1], rows 1..97,
// columns 1..27 counted from 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/core/dialogs.h"
#include "frontend/core/parlist.h"
#include "frontend/core/view.h"

namespace orv::fe {

// A set of the list as the joint fits use it: an ip2 of 0 is ip1, and a
// negative in2 is its absolute value with f2 = -1 (the tied cell moves
// against the main one, whatever f2 the list gives). in2 0: no tied cell.
using JointSet = ParamSet;
JointSet jointSetOf(const ParamSet& s);

// The sets of NEXT.INP for a joint fit, at most `most` of them: the list
// read as the engines read it, up to the end set or the end of the file.
// `refused` (the message) when a set that would be used names a cell outside
// the table, or does not read as six numbers; the line is named.
struct JointList {
  std::vector<JointSet> sets;
  std::string refused;
};
JointList jointListOf(const ParamList& list, int most);

float& cell(ParamTable& t, int row, int col);
float cell(const ParamTable& t, int row, int col);

// The sign guard of a stepwise trial: a new value whose sign is opposite to
// the saved one's (their product below 0) takes the saved value's sign back.
// The isomer shift and the quadrupole splitting (rows NNN+4 and NNN+5) and
// column 13 may change sign.
float signGuard(float value, float saved, int row, int col, int NNN);

// The trial of a stepwise set: YV[in1][ip1] := YVS[in1][ip1] + step and, with
// a tied cell, YV[in2][ip2] := YVS[in2][ip2] + f2 * step, each through the
// sign guard.
void setStepTrial(ParamTable& YV, const ParamTable& YVS, const JointSet& s, float step, int NNN);

// The correlations of the Computation parameters dialog, after a stepwise
// trial value was set (nothing when ICORR 1 is 0). Pair k acts when its ICORR
// is not 0: -ICORR = in1 moves the other multiplets of row in1 (columns
// 1..NM), ICORR = ip1 the same column of the other layers (rows 1..NNN). With
// M the main cell's new value, T a target's current value and Ts its saved
// one, IMAN 1 sets M, 2 T + step, 3 T * (step / Ts + 1), 4 T / Ts * M; 3 and 4
// leave a target with Ts = 0 as it is, with a log line. On column 13, IMAN 5
// and 6 copy the main cell into the groups of layers that belong with in1
// (rows beyond NNN are not layers and are left). Then column 13 of every
// layer is logged. Returns the log lines.
std::string correlate(ParamTable& YV, const ParamTable& YVS, const JointSet& s, float step,
                      const CCompParamsDlg& cp, int NNN, int NM);

// The rows whose column 13 the grouped rules copy from row in1 with manner
// IMAN (5 or 6), layers beyond NNN left out; empty for any other pair.
std::vector<int> groupedRows(int IMAN, int in1, int NNN);

}  // namespace orv::fe
