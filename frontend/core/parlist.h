// The parameter list NEXT.INP, which names the model values an engine fits,
// and LIST_PAR.txt, the readable list of every fittable value from which the
// user picks them.
//
// NEXT.INP: line 1 holds one integer, the first value of the line (the
// stepwise engines read it as Jcalc, the grid X-ray engine as its grid size,
// the simplex engines do not use it). Then one set per line, six values:
//    in1 ip1  the varied cell of the parameter table (row, column; 0 ends the list)
//    sp1      its step
//    in2 ip2  a tied cell (in2 0: none; ip2 0: the column ip1)
//    f2       the factor of the tied cell
// The rest of a line is comment. The list ends with a set whose in1 is 0,
// which carries all six values too.
//
// LIST_PAR.txt: sections of a heading line and value lines, in this order
// (NNN layers, NM multiplets k, from the General description dialog):
//    1 to 4   the layers' thickness (N,1), the two parts of the susceptibility
//             (N,2) and (N,3), the interface width (N,19)
//    5, 6     the interface parameters ZD1 (N,17), ZD2 (N,18)
//    7        HKMAX (NNN+1,9)
//    8        per multiplet: Bhf dBhf IS EFG GRd, (NNN+2..NNN+6,k)
//    9        per multiplet: its weight S(K), (NNN+1,k)
//   10        per multiplet: its density in each layer, (N,k+3)
//   11        per multiplet: its interface parameter in each layer, (N,k+19)
//   12        IBHF 1 only: BE GA RAND PLAN WID of each layer, (N,12..16), one
//             section each
//   13        IBHF 2 only, per multiplet: its angular block (NNN+8..NNN+12,k),
//             then its asymmetry block (NNN+13..NNN+17,k)
//   14        the glancing angles of the Model of the sample dialog,
//             (NNN+1,10..9+m_nRefSpectra), their values from g_fAngle
// A value line holds in1 ip1 value step in2 ip2 f2. A cell that NEXT.INP
// names shows the step, tied cell and coefficient of its set; any other cell
// shows step 0, no tied cell and f2 1.00. Each section writes its value and
// step with its own precision, and a value, step or coefficient the
// precision would change is written exactly, so an unedited list gives the
// model and the sets of NEXT.INP back unchanged.
//
// A step that is not 0 selects the line's cell for fitting, unless the
// section rules it out at that line: HKMAX when INORM is 3, a weight unless
// ISQ is 0, an interface parameter (ZD1, ZD2, or a multiplet's) whose layer
// has the interface kind 1 for it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/view.h"

namespace orv::fe {

inline constexpr const char* kNextFile = "NEXT.INP";
inline constexpr const char* kListParFile = "LIST_PAR.txt";

struct ParamSet {
  int in1 = 0, ip1 = 0;
  float sp1 = 0;
  int in2 = 0, ip2 = 0;
  float f2 = 0;
  friend bool operator==(const ParamSet&, const ParamSet&) = default;
};

// What cell (row, col) of the parameter table holds in a model of NNN
// layers, in words: "thickness of layer 2", "Bhf of multiplet 1",
// "glancing angle 3"; empty for a cell that holds no parameter.
std::string cellName(int row, int col, int NNN);

// The list of a plain calculation: line 1 holds 1, and its only set is the
// end set (" 1 \n 0  0  0.00000  0 0  0.00 \n").
std::string plainListText();

// NEXT.INP read as the engines read it: the first value of line 1, then one
// set per line up to the end set.
struct ParamList {
  bool hasHeader = false;      // line 1 begins with a whole number
  int header = 0;              // that number
  std::string headerRefusal;   // line 1 begins with something else (a word, a number beyond an integer): the
                               // reader's text; empty: it does not, or the file ends before it
  std::vector<ParamSet> sets;  // the sets before the end set
  std::vector<int> lines;      // the line each of them ends on (a set may run on over lines)
  bool ended = false;          // the end set was read
  int brokenLine = 0;          // the line where a set met a word that is not a number; 0: none
  std::string refusal;         // there, a number beyond the range of its field (the reader's text); empty: a word
};
// Nothing when the file cannot be opened. A list that breaks off (the file
// ends, or a set does not read) gives the sets before it, `ended` false.
std::optional<ParamList> readParamList(const std::filesystem::path& p);

// One line of LIST_PAR.txt, as the view makes it.
struct ListEntry {
  std::string heading;  // a heading line (its line end included); empty for a value line
  int in1 = 0, ip1 = 0;
  float value = 0;
  const char* valueFormat = "%.4f";  // the value's precision; written in 10 characters
  const char* stepFormat = "%8.3f";
  bool mayFit = true;      // a step on this line reaches NEXT.INP
  bool layerBlock = false;  // sections 1 to 4: their sets end with two blanks, not three
  // What the line shows of the cell's set in NEXT.INP (none: 0, 0, 0, 1).
  float step = 0;
  int in2 = 0, ip2 = 0;
  float f2 = 1;
};
std::vector<ListEntry> listParLayout(const COrvaneView& v);
std::string listParText(const std::vector<ListEntry>& layout);

// Puts the sets of NEXT.INP on the lines of their cells. Gives, one text
// each, what the list cannot show and so would not write back: a set whose
// cell the list has no line for, a second set of one cell, a set of step 0,
// a set on a line whose step does not reach NEXT.INP, the sets after a line
// that breaks the list off, and sets in another order than the list's.
// `NNN` names the cells.
std::vector<std::string> showSets(std::vector<ListEntry>& layout, const ParamList& list, int NNN);

// The edited list, read against the layout it was written from.
struct ListParEdit {
  ParamTable YV{};  // the view's table with every value of the list stored in the cell its line names
  struct Set {
    ParamSet set;
    bool layerBlock = false;
  };
  std::vector<Set> sets;  // the lines with a step that reach NEXT.INP, in list order
  int lastIp2 = 0;        // ip2 and f2 of the last value line: the end set carries them
  float lastF2 = 0;
  std::string refused;    // not empty: why the list is not taken (the message)
};
// Reads the whole list. A missing file, a list shorter than the layout, a
// value line without its seven numbers (or with a number beyond the range of
// its field, or a cell number with a fraction), or one naming a cell outside
// the table refuses the list.
ListParEdit readListPar(const std::filesystem::path& p, const std::vector<ListEntry>& layout, const ParamTable& YV);

// NEXT.INP made from an edited list: line 1 `header`, the sets, the end set.
std::string listParNextText(int header, const ListParEdit& edit);

}  // namespace orv::fe
