/*
 * Carries the choice of fitted model values from the engines' parameter list to a readable list
 * and back. listParLayout makes the lines from the view, showSets puts the sets from readParamList
 * on them, and listParText writes them; text made before showSets would show no steps. After
 * editing, readListPar walks the file beside the layout, and listParNextText makes the new
 * parameter list from the result. No state is kept between calls, so the layout passed to
 * readListPar must match the file line for line.
 */
#include "frontend/core/parlist.h"

#include "core/partab.h"

#include <algorithm>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

// The meaning of a row depends on NNN: row 4 is a layer in a model of 4 layers, but the row of
// weights, HKMAX and angles in one of 3.
std::string cellName(int row, int col, int NNN) {
  static const char* const orientation[BLOCK] = {"BE", "GA", "RAND", "PLAN", "WID"};
  static const char* const hyperfine[BLOCK] = {"Bhf", "dBhf", "IS", "EFG", "GRd"};
  static const char* const asymmetry[BLOCK] = {"A_eta", "A_gal", "A_alfa", "A_beta", "A_gama"};
  if (col < 1 || col > kTableColumns) return {};
  if (row >= 1 && row <= NNN) {
    const std::string layer = cfmt(" of layer %d", row);
    if (col == COL_H1A) return "thickness" + layer;
    if (col == COL_ELDRE) return "real part of the susceptibility" + layer;
    if (col == COL_ELDIM) return "imaginary part of the susceptibility" + layer;
    if (col >= colV(1) && col <= colV(kMaxMultiplets)) return cfmt("density of multiplet %d", col - colV(1) + 1) + " in layer " + std::to_string(row);
    if (col >= COL_BE && col < COL_BE + BLOCK) return orientation[col - COL_BE] + layer;
    if (col == COL_ZD1) return "ZD1" + layer;
    if (col == COL_ZD2) return "ZD2" + layer;
    if (col == COL_WIDTH) return "interface width" + layer;
    // The tests above have used up the other columns, so whatever is left is taken as a
    // multiplet's interface parameter. A new kind of column needs its own test before this line.
    return cfmt("ZDV of multiplet %d", col - colZDV(1) + 1) + layer;
  }
  const int r = row - NNN;
  if (r == ROW_S) {
    if (col <= kMaxMultiplets) return cfmt("weight S of multiplet %d", col);
    if (col == COL_HKMAX) return "HKMAX";
    if (col >= colAngle(1) && col <= colAngle(kSpectra)) return cfmt("glancing angle %d", col - colAngle(1) + 1);
    return {};
  }
  if (col > kMaxMultiplets) return {};
  const std::string multiplet = cfmt(" of multiplet %d", col);
  if (r >= ROW_BHF && r < ROW_BHF + BLOCK) return hyperfine[r - ROW_BHF] + multiplet;
  if (r >= ROW_BE && r < ROW_BE + BLOCK) return orientation[r - ROW_BE] + multiplet;
  if (r >= ROW_AETA && r < ROW_AETA + BLOCK) return asymmetry[r - ROW_AETA] + multiplet;
  return {};
}

// readParamList gets header 1, no sets and ended true from this, since in1 of the only set is 0.
std::string plainListText() { return cfmt(" %d \n", 1) + cfmt(" %d  %d  %.5f  %d %d  %.2f \n", 0, 0, 0.0, 0, 0, 0.0); }

std::optional<ParamList> readParamList(const std::filesystem::path& p) {
  LineReader in;
  if (!in.open(p)) return std::nullopt;
  ParamList list;
  try {
    list.hasHeader = in.value(list.header, "Jcalc");
    if (!in.refusals().empty()) list.headerRefusal = in.refusals().back();
    for (;;) {
      ParamSet s;
      // The count taken here keeps a refusal left by the header from being reported as one of this
      // set.
      const size_t noted = in.refusals().size();
      if (!in.row({s.in1, s.ip1, s.sp1, s.in2, s.ip2, s.f2}, "a parameter set")) {
        list.brokenLine = in.linesRead();
        if (in.refusals().size() > noted && !in.lastRefusalIsWord()) list.refusal = in.refusals().back();
        break;
      }
      // The test comes after all six values are read, so a lone 0 at the end of the file leaves
      // ended false.
      if (s.in1 == 0) {
        list.ended = true;
        break;
      }
      list.sets.push_back(s);
      // sets and lines grow together, and showSets relies on index k meaning the same set in both.
      list.lines.push_back(in.linesRead());
    }
  } catch (const SettingsEnd&) {
    // the list breaks off here
  }
  return list;
}

// Entries stand in the order of the file's lines, and readListPar pairs them one to one. A section
// moved or left out changes which mayFit and layerBlock a line gets.
std::vector<ListEntry> listParLayout(const COrvaneView& v) {
  const CGeneralDescrDlg& h = v.m_dlgGeneralDescr;
  const int NNN = h.NNN;
  // NM selects table columns such as k + 3 and k + 19, so it is held to the number of multiplets
  // the table has room for.
  const int NM = std::clamp(h.NM, 0, kMaxMultiplets);
  const auto& YV = v.YV;
  const auto& IT = v.m_IT;
  std::vector<ListEntry> out;
  auto heading = [&out](std::string text) { out.push_back(ListEntry{std::move(text)}); };
  auto line = [&](int in1, int ip1, float value, const char* vf, const char* sf, bool mayFit, bool layer = false) {
    ListEntry e;
    e.in1 = in1;
    e.ip1 = ip1;
    e.value = value;
    e.valueFormat = vf;
    e.stepFormat = sf;
    e.mayFit = mayFit;
    e.layerBlock = layer;
    out.push_back(e);
  };
  auto cell = [&YV](int r, int c) { return YV[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
  auto kind = [&IT](int N, int c) { return IT[static_cast<size_t>(N)][static_cast<size_t>(c)]; };

  heading("   Layer thicknesses   \n");
  for (int N = 1; N <= NNN; ++N) line(N, 1, cell(N, 1), "%.4f", "%8.3f", true, true);
  heading("   Real part of electronic susceptibility in 10-6    \n");
  for (int N = 1; N <= NNN; ++N) line(N, 2, cell(N, 2), "%.3f", "%8.2f", true, true);
  heading("   Imaginary part of electronic susceptibility in 10-6    \n");
  for (int N = 1; N <= NNN; ++N) line(N, 3, cell(N, 3), "%.3f", "%8.2f", true, true);
  heading("   Interface width for each layer in A (top)   \n");
  for (int N = 1; N <= NNN; ++N) line(N, 19, cell(N, 19), "%.3f", "%8.2f", true, true);
  heading(" Parameter for interface function for Re(xi) in each layer (if IKIND=2,3,4) \n");
  // A layer of kind 1 still gets its line, so its value can be edited; mayFit false only keeps its
  // step out of the new parameter list.
  for (int N = 1; N <= NNN; ++N) line(N, 17, cell(N, 17), "%.3f", "%8.2f", kind(N, 1) != 1);
  heading(" Parameter for interface function for Im(xi) in each layer (if IKIND=2,3,4) \n");
  for (int N = 1; N <= NNN; ++N) line(N, 18, cell(N, 18), "%.3f", "%8.2f", kind(N, 2) != 1);
  heading("  Maximum value of the nuclear density HKMAX (essential for INORM=1,2,4))  \n");
  line(NNN + 1, kMaxMultiplets + 1, cell(NNN + 1, kMaxMultiplets + 1), "%.5f", "%8.4f", h.INORM != 3);
  const auto k_ = [](int k) { return static_cast<unsigned>(k); };
  for (int k = 1; k <= NM; ++k) {
    heading(cfmt("    Hyperfine parameters for multiplet No. %u  (Bhf,dBhf,IS,EFG,GRd)  \n", k_(k)));
    for (int r = NNN + 2; r <= NNN + 6; ++r) line(r, k, cell(r, k), "%.4f", "%8.4f", true);
  }
  for (int k = 1; k <= NM; ++k) {
    heading(cfmt("    Relative weight for multiplet No. %u  (it works if ISQ=0) \n", k_(k)));
    line(NNN + 1, k, cell(NNN + 1, k), "%.5f", "%8.5f", h.ISQ == 0);
  }
  for (int k = 1; k <= NM; ++k) {
    heading(cfmt("    Depth distribution of nuclear density for Multiplet No. %u   \n", k_(k)));
    for (int N = 1; N <= NNN; ++N) line(N, k + 3, cell(N, k + 3), "%.5f", "%8.4f", true);
  }
  for (int k = 1; k <= NM; ++k) {
    heading(cfmt("    Parameter for interface function for Multiplet No. %u  in each layer (if IKIND=2,3,4) \n", k_(k)));
    // The kind is looked up under the density column k + 3, the value under k + 19: for multiplet
    // 2, columns 5 and 21.
    for (int N = 1; N <= NNN; ++N) line(N, k + 19, cell(N, k + 19), "%.3f", "%8.2f", kind(N, k + 3) != 1);
  }
  if (h.IBHF == 1) {
    struct Angle {
      const char* heading;
      const char *vf, *sf;
    };
    const Angle angles[5] = {
        {" IBHF=1 Angle BETA (Polar angle for all Bhf) in each layer \n", "%.1f", "%8.1f"},
        {" IBHF=1 Angle GAMMA (azimuth for all Bhf) in each layer \n", "%.1f", "%8.1f"},
        {" IBHF=1 Parameter RANDOM for all Bhf in each layer \n", "%.3f", "%8.3f"},
        {" IBHF=1 Parameter PLANE for all Bhf in each layer \n", "%.3f", "%8.3f"},
        {" IBHF=1 Angular width for all Bhf azimuthal distribution in each layer \n", "%.1f", "%8.1f"}};
    for (int j = 0; j < 5; ++j) {
      heading(angles[j].heading);
      const int c = kMaxMultiplets + 4 + j;
      for (int N = 1; N <= NNN; ++N) line(N, c, cell(N, c), angles[j].vf, angles[j].sf, true);
    }
  }
  if (h.IBHF == 2) {
    for (int k = 1; k <= NM; ++k) {
      heading(cfmt(" IBHF=2   Angular parameters for multiplet No. %u  (BE,GA,RAND,PLAN,WID) \n", k_(k)));
      for (int r = NNN + 8; r <= NNN + 12; ++r) line(r, k, cell(r, k), "%.1f", "%8.1f", true);
      heading(cfmt(" IBHF=2 HFI asymmetry parameters for multiplet No. %u  (A_eta,A_gal,A_alfa,A_beta,A_gama) \n",
                   k_(k)));
      for (int r = NNN + 13; r <= NNN + 17; ++r) line(r, k, cell(r, k), "%.2f", "%8.2f", true);
    }
  }
  heading(" Possible angle variations \n");
  const int angles = std::clamp(v.m_dlgModel.m_nRefSpectra, 0, kSpectra);
  // Angle i is g_fAngle[i - 1] but is listed under column kMaxMultiplets + 1 + i, so the first one
  // has column 10, just past HKMAX. With no angles the heading stands alone.
  for (int i = 1; i <= angles; ++i)
    line(NNN + 1, kMaxMultiplets + 1 + i, v.g_fAngle[static_cast<size_t>(i - 1)], "%.4f", "%8.4f", true);
  return out;
}

std::string listParText(const std::vector<ListEntry>& layout) {
  std::string t;
  for (const ListEntry& e : layout) {
    if (!e.heading.empty()) {
      t += e.heading;
      continue;
    }
    t += cfmt("%3u %3u ", static_cast<unsigned>(e.in1), static_cast<unsigned>(e.ip1));
    t += fixedExact(e.valueFormat, e.value, 10);
    // The step with the decimals of its format ("%8.3f"), in 8 characters.
    const std::string_view stepFormat = e.stepFormat;
    // From "%8.3f" the part ".3f" is kept, giving "%.3f". A step format must contain a point:
    // without one, find returns npos and substr throws.
    t += " " + fixedExact(("%" + std::string(stepFormat.substr(stepFormat.find('.')))).c_str(), e.step, 8);
    t += cfmt(" %5d %3d ", e.in2, e.ip2) + fixedExact("%.2f", e.f2, 7) + " \n";
  }
  return t;
}

std::vector<std::string> showSets(std::vector<ListEntry>& layout, const ParamList& list, int NNN) {
  std::vector<std::string> unshown;
  auto named = [NNN](const ParamSet& s) {
    const std::string name = cellName(s.in1, s.ip1, NNN);
    return cfmt("(%d,%d)", s.in1, s.ip1) + (name.empty() ? std::string() : ", " + name);
  };
  std::vector<int> shownAt(list.sets.size(), -1);  // the list line each set is shown on
  for (size_t k = 0; k < list.sets.size(); ++k) {
    const ParamSet& s = list.sets[k];
    const int line = list.lines[k];
    size_t at = 0;
    while (at < layout.size() &&
           !(layout[at].heading.empty() && layout[at].in1 == s.in1 && layout[at].ip1 == s.ip1))
      ++at;
    // This happens, for instance, to a set of multiplet 3 when NM is 2.
    if (at == layout.size()) {
      unshown.push_back(cfmt(msg::kNextSetNoLine.data(), line, named(s).c_str()));
      continue;
    }
    // The first set of a cell wins. All earlier sets are searched, so a repeat is reported as one
    // even when the first had step 0 and was not shown.
    size_t before = 0;
    while (before < k && !(list.sets[before].in1 == s.in1 && list.sets[before].ip1 == s.ip1)) ++before;
    if (before < k) {
      unshown.push_back(cfmt(msg::kNextSetAgain.data(), line, named(s).c_str(), list.lines[before]));
      continue;
    }
    // Step 0 in the list means the cell is not chosen, so this set would look like an unselected
    // line.
    if (s.sp1 == 0) {
      unshown.push_back(cfmt(msg::kNextSetStepZero.data(), line, named(s).c_str()));
      continue;
    }
    ListEntry& e = layout[at];
    e.step = s.sp1;
    e.in2 = s.in2;
    e.ip2 = s.ip2;
    e.f2 = s.f2;
    // A step that may not be fitted is shown all the same, but readListPar will drop it, so the
    // set is reported and left out of the order check.
    if (e.mayFit)
      shownAt[k] = static_cast<int>(at);
    else
      unshown.push_back(cfmt(msg::kNextSetNotFitted.data(), line, named(s).c_str()));
  }
  if (list.brokenLine > 0) unshown.push_back(cfmt(msg::kNextSetsBrokenOff.data(), list.brokenLine));
  // New sets are written in list order, so the entries must rise: sets on entries 4, 9 and 7 give
  // the message once, at 7. Sets marked -1 are passed over.
  int last = -1;
  for (const int at : shownAt) {
    if (at < 0) continue;
    if (at < last) {
      unshown.push_back(std::string(msg::kNextSetsOrder));
      break;
    }
    last = at;
  }
  return unshown;
}

ListParEdit readListPar(const std::filesystem::path& p, const std::vector<ListEntry>& layout, const ParamTable& YV) {
  ListParEdit edit;
  // Starting from the given table keeps the cells the list does not contain. When refused is set,
  // YV and sets may already hold earlier lines, so a caller must look at refused first.
  edit.YV = YV;
  LineReader in;
  if (!in.open(p)) {
    edit.refused = msg::kNoListPar;
    return edit;
  }
  // The cell numbers are whole numbers only the front-end writes: "1.5"
  // names no cell.
  in.refuseFractions();
  // A list cut short, or a line that is not taken, changes nothing.
  try {
    for (const ListEntry& e : layout) {
      if (!e.heading.empty()) {
        in.skip("a heading line");
        continue;
      }
      ParamSet s;
      float value = 0;
      const size_t noted = in.refusals().size();
      if (!in.lineRow({s.in1, s.ip1, value, s.sp1, s.in2, s.ip2, s.f2}, "the line of a cell")) {
        // A word: the line's own message; a number the line cannot hold: the reader's.
        edit.refused = in.refusals().size() == noted || in.lastRefusalIsWord()
                           ? cfmt(msg::kListParLine.data(), in.linesRead())
                           : in.refusals().back() + " " + std::string(msg::kNothingChanged);
        return edit;
      }
      // A decimal comma shifts the numbers after it into other fields.
      if (!in.decimalCommas().empty()) {
        edit.refused = in.decimalCommas().back() + " " + std::string(msg::kNothingChanged);
        return edit;
      }
    if (s.in1 < 1 || s.in1 > kTableRows || s.ip1 < 1 || s.ip1 > kTableColumns) {
      edit.refused = cfmt(msg::kListParCell.data(), in.linesRead(), s.in1, s.ip1);
      return edit;
    }
      edit.YV[static_cast<size_t>(s.in1)][static_cast<size_t>(s.ip1)] = value;
      // The cell comes from the file, but mayFit and layerBlock come from the layout entry at the
      // same place. A negative step selects the cell too.
      if (s.sp1 != 0 && e.mayFit) edit.sets.push_back({s, e.layerBlock});
      // Overwritten on each value line, whether or not it has a step, so the last one remains for
      // the end set.
      edit.lastIp2 = s.ip2;
      edit.lastF2 = s.f2;
    }
  } catch (const SettingsEnd& end) {
    edit.refused = shortFileText(end, false) + " " + std::string(msg::kNothingChanged);
  }
  return edit;
}

std::string listParNextText(int header, const ListParEdit& edit) {
  std::string t = cfmt("%5d   \n", header);
  auto setLine = [&t](const ParamSet& s, const char* end) {
    t += cfmt("%5u %5u ", static_cast<unsigned>(s.in1), static_cast<unsigned>(s.ip1));
    // Plain "%.5f" would turn a step of 0.000002 into 0.00000; fixedExact writes such a value
    // exactly, so a selected cell keeps a step other than 0.
    t += fixedExact("%.5f", s.sp1, 10);
    t += cfmt(" %5d %5d ", s.in2, s.ip2);
    t += fixedExact("%.2f", s.f2, 5);
    t += end;
  };
  for (const ListParEdit::Set& s : edit.sets) setLine(s.set, s.layerBlock ? "  \n" : "   \n");
  // in1 stays 0, which ends the list for readParamList. If the last value line shows no tied cell
  // and factor 1, the end set carries ip2 0 and f2 1.00.
  ParamSet end;
  end.ip2 = edit.lastIp2;
  end.f2 = edit.lastF2;
  setLine(end, "   \n");
  return t;
}

}  // namespace orv::fe
