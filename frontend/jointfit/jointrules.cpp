/*
 * Turns the parameter list into checked sets and computes the table values of a stepwise trial.
 * jointListOf normalizes and checks the sets, so that later cell accesses stay inside the table.
 * For a trial, setStepTrial must run first, moving the main and tied cells from their saved values
 * in YVS; correlate then moves further cells of YV from the main cell's new value.
 */
#include "frontend/jointfit/jointrules.h"

#include <algorithm>

#include "frontend/core/cformat.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

bool inTable(int row, int col) { return row >= 1 && row <= kTableRows && col >= 1 && col <= kTableColumns; }

double d(float v) { return static_cast<double>(v); }
unsigned u(int v) { return static_cast<unsigned>(v); }

}  // namespace

JointSet jointSetOf(const ParamSet& s) {
  JointSet j = s;
  // For example, in2 = -5 with f2 = 0.5 becomes in2 = 5 with f2 = -1.
  if (j.ip2 == 0) j.ip2 = j.ip1;
  if (j.in2 < 0) {
    j.in2 = -j.in2;
    j.f2 = -1.0f;
  }
  return j;
}

JointList jointListOf(const ParamList& list, int most) {
  JointList out;
  const size_t used = std::min(list.sets.size(), static_cast<size_t>(most));
  for (size_t i = 0; i < used; ++i) {
    const JointSet s = jointSetOf(list.sets[i]);
    if (!inTable(s.in1, s.ip1) || (s.in2 != 0 && !inTable(s.in2, s.ip2))) {
      const bool main = !inTable(s.in1, s.ip1);
      out.refused = cfmt(msg::kJointCell.data(), list.lines[i], main ? s.in1 : s.in2, main ? s.ip1 : s.ip2);
      out.sets.clear();
      return out;
    }
    out.sets.push_back(s);
  }
  // A broken line counts only if the fit would have got as far as reading it: with most = 30 and
  // 30 good sets before it, the list is accepted.
  if (list.brokenLine != 0 && list.sets.size() < static_cast<size_t>(most))
    out.refused = list.refusal.empty() ? cfmt(msg::kJointSetLine.data(), list.brokenLine)
                                       : list.refusal + " " + std::string(msg::kJointNotStarted);
  if (!out.refused.empty()) out.sets.clear();
  return out;
}

// Rows and columns count from 1 and are used as indexes unchanged; at() throws on an index outside
// the table.
float& cell(ParamTable& t, int row, int col) { return t.at(static_cast<size_t>(row)).at(static_cast<size_t>(col)); }
float cell(const ParamTable& t, int row, int col) {
  return t.at(static_cast<size_t>(row)).at(static_cast<size_t>(col));
}

float signGuard(float value, float saved, int row, int col, int NNN) {
  if (row == NNN + 4 || row == NNN + 5 || col == 13) return value;
  // Saved 0.5 with a step of -0.8 gives -0.3; the product is negative, so 0.3 is returned. A saved
  // 0 gives a product of 0 and lets either sign through.
  return value * saved < 0 ? -value : value;
}

void setStepTrial(ParamTable& YV, const ParamTable& YVS, const JointSet& s, float step, int NNN) {
  const float saved = cell(YVS, s.in1, s.ip1);
  cell(YV, s.in1, s.ip1) = signGuard(saved + step, saved, s.in1, s.ip1, NNN);
  if (s.in2 == 0) return;
  const float tiedSaved = cell(YVS, s.in2, s.ip2);
  // The tied cell is guarded against its own saved value: saved 4 with f2 = -1 and step 0.5 gives
  // 3.5.
  cell(YV, s.in2, s.ip2) = signGuard(tiedSaved + s.f2 * step, tiedSaved, s.in2, s.ip2, NNN);
}

std::vector<int> groupedRows(int IMAN, int in1, int NNN) {
  struct Group {
    int IMAN, in1;
    std::vector<int> rows;
  };
  static const std::vector<Group> groups = {
      {5, 3, {4, 5, 11, 12, 13, 19, 20, 21}},
      {5, 7, {8, 9, 15, 16, 17, 23, 24, 25}},
      {6, 3, {4, 5}},
      {6, 7, {8, 9}},
      {6, 11, {12, 13}},
      {6, 15, {16, 17}},
      {6, 19, {20, 21}},
      {6, 23, {24, 25}},
  };
  std::vector<int> out;
  for (const Group& g : groups) {
    if (g.IMAN != IMAN || g.in1 != in1) continue;
    // With NNN = 12, the pair IMAN 5 and in1 3 gives rows 4, 5, 11 and 12.
    for (int r : g.rows)
      if (r <= NNN) out.push_back(r);
  }
  return out;
}

std::string correlate(ParamTable& YV, const ParamTable& YVS, const JointSet& s, float step,
                      const CCompParamsDlg& cp, int NNN, int NM) {
  std::string log;
  // The first entry switches all pairs off, and the listing of column 13 with them.
  if (cp.ICORR[0] == 0) return log;
  const float M = cell(YV, s.in1, s.ip1);
  auto move = [&](int r, int c, int IMAN) {
    float& T = cell(YV, r, c);
    const float Ts = cell(YVS, r, c);
    switch (IMAN) {
      case 1: T = M; break;
      case 2: T = T + step; break;
      case 3:
      case 4:
        // A target saved at 0 has no scale to keep.
        if (Ts == 0) {
          log += cfmt(" correlation %u: YVS[%u][%u]= 0, YV[%u][%u] is left at %f\n", u(IMAN), u(r), u(c), u(r), u(c),
                      d(T));
          break;
        }
        // Manner 3 scales by the relative step: T = 10, Ts = 10 and step 1 give 11. Manner 4 keeps
        // the ratio to the saved value: T = 10, Ts = 20 and M = 30 give 15.
        T = IMAN == 3 ? T * (step / Ts + 1) : T / Ts * M;
        break;
      default: break;
    }
  };
  for (size_t k = 0; k < cp.ICORR.size(); ++k) {
    const int ICORR = cp.ICORR[k], IMAN = cp.IMAN[k];
    if (ICORR == 0) continue;
    // A negative ICORR selects a row, a positive one a column. The main cell is left out of both
    // loops because setStepTrial has already moved it.
    if (ICORR < 0 && -ICORR == s.in1) {
      for (int j = 1; j <= std::min(NM, kMaxMultiplets); ++j)
        if (j != s.ip1) move(s.in1, j, IMAN);
    } else if (ICORR > 0 && ICORR == s.ip1) {
      for (int r = 1; r <= NNN; ++r)
        if (r != s.in1) move(r, s.ip1, IMAN);
      // Manners 5 and 6 do nothing in move(); they act only through this copy, which other manners
      // skip because groupedRows returns no rows for them.
      if (s.ip1 == 13)
        for (int r : groupedRows(IMAN, s.in1, NNN)) cell(YV, r, 13) = cell(YV, s.in1, 13);
    }
  }
  for (int K = 1; K <= NNN; ++K) log += cfmt(" K,YV[K][13]= %u  %f\n", u(K), d(cell(YV, K, 13)));
  return log;
}

}  // namespace orv::fe
