// The parameter list NEXT.INP: which cells of the parameter table a fit may
// vary, each with its step and an optional tied cell.
//
//   line 1   one integer (the simplex nuclear program echoes it; the stepwise
//            programs read it as Jcalc)
//   then     one set per line: in1 ip1 sp1 in2 ip2 f2; in1 = 0 ends the list
//
// The simplex programs read the whole list at the start (RDNEXT); the stepwise
// programs keep the file open and read one set per parameter (RDSET), where a
// negative in1 asks for the regularisation of all multiplet columns, a
// negative in2 for the factor -1 and ip2 = 0 for the column ip1.
#pragma once

#include <memory>
#include <string>

#include "core/farray.h"
#include "core/textout.h"
#include "engines/common/program.h"
#include "engines/common/reader.h"

namespace orv {

inline constexpr const char* NEXT_FILE = "NEXT.INP";

inline constexpr int MAXSETS = 50;       // the longest list a simplex program takes (PellamSx takes 30)
inline constexpr int MAXSETS_GRID = 10;  // TobrikGr: the parameters of the grid search
inline constexpr int MAXNNET = 32767;    // TobrikGr: grid points per parameter

// One set: the varied cell (in1, ip1) with its step, and the tied cell
// (in2, ip2; in2 = 0: none) with its factor.
struct PSET {
  int in1 = 0, ip1 = 0;
  float sp1 = 0;
  int in2 = 0, ip2 = 0;
  float f2 = 0;
};

struct PARSET {
  int header = 0;              // line 1 (Jcalc in the stepwise programs)
  int ITFIN = 0;               // simplex programs: sets before the end marker
  F1<PSET, MAXSETS> list;      // simplex programs: sets 1..ITFIN
  F1<int, MAXSETS> lines;      // simplex programs: the NEXT.INP line of each set (0: not read from the file)
  PSET set;                    // stepwise programs: the current set, normalised
  PSET asRead;                 // stepwise programs: the current set as the file gives it
  int ISGN1 = 1;               // stepwise programs: -1 when in1 was negative
  bool endSetMissing = false;  // stepwise programs: the list ended without its end set
};

// Reads NEXT.INP whole into p (simplex programs), at most the number of sets
// `program` takes (PellamSx 30, GostrinSx and TobrikSx 50). A set outside the table (rows
// 1..97, columns 1..27, the tied cell only when in2 is not 0), a negative in1
// or in2 or an ip2 of 0 with a tied cell (forms of the stepwise programs), or
// more sets than the program takes end the run with an InputError naming the
// file, the line and the value. PellamSx echoes the line-1 value, GostrinSx
// does not.
void RDNEXT(PARSET& p, Program program, Protocol& prot);

// Reads NEXT.INP whole for the grid search: line 1 is NNET, the number of
// grid points per parameter (at most MAXNNET; 0 or less is read), echoed
// " number of points in the NET"; then at most MAXSETS_GRID sets into p.list
// (p.ITFIN of them, JNET), checked and refused as RDNEXT does; after every set
// but the end marker the protocol gets NNET on a line of its own, and at the
// end " JNET= ". p.header = NNET.
void RDNEXTGRID(PARSET& p, Protocol& prot);

// The stepwise programs' open list.
class NextList {
 public:
  NextList();
  InputFile& file() { return *f_; }

 private:
  std::unique_ptr<InputFile> f_;
};

// Line 1 of the open list into p.header (Jcalc); ITEST = 2 makes it 1.
// First the whole list is read once, up to its end set or the end of the
// file, and checked as RDSET checks each set: a set that cannot be read ends
// the run here, before the fit has done any work. (The fit still reads the
// open list set by set.)
void RDJCALC(NextList& list, PARSET& p, int ITEST, Protocol& prot);

// The next set of the open list. False at the end set (in1 = 0), and also
// when the file ends where a set would begin: the end of the file ends the
// list (p.endSetMissing tells it apart; nothing is echoed). Otherwise the set
// is normalised into p.set and p.ISGN1. A set that cannot be read (text, a
// file that ends inside the set, a cell outside the table) is an InputError.
bool RDSET(NextList& list, PARSET& p, Protocol& prot);

}  // namespace orv
