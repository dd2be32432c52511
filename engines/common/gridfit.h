// The shrinking grid search ("NET") over up to ten cells of a parameter
// table: the fit driver of the grid X-ray program.
//
// A NET evaluates every combination of the grid points of all listed
// parameters and keeps the best one. Unless the best merit hardly changed over
// the NET, the next NET is centred on the best point, with the centre of a
// parameter whose best point lay on an edge of its grid moved further out, and
// with every spacing shrunk to 0.7 of itself. The driver knows nothing of the
// physics: the cost of a trial table, the stop check and the correlation of
// cells are the program's own.
//
// Grid of parameter (slot) k with NB(k) points and spacing sp1(k): point IB,
// 1..NB(k), lies at the offset (IB - 1 - (NB(k) - 1)/2) * sp1(k) from the
// centre (integer division), so the centre is always a point and an even NB
// has one point more above the centre than below (NB = 4: -1, 0, +1, +2 times
// sp1). Half-width h(k) = (NNET - 1) * sp1(k) / 2. The slots are nested, slot 1
// outermost; a slot beyond JNET has one point at offset 0 and changes nothing.
#pragma once

#include <functional>
#include <iosfwd>

#include "core/farray.h"
#include "core/records.h"
#include "core/textout.h"
#include "engines/common/fitdriver.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"

namespace orv {

inline constexpr int MAXNET = MAXSETS_GRID;       // slots of the grid search
inline constexpr float NET_START_MERIT = 1.0e6f;  // EPSN before the first evaluation
inline constexpr float NET_LOWER_MOVE = -0.3f;    // centre move, in half-widths, from a lower-edge best point
inline constexpr float NET_UPPER_MOVE = 0.5f;     // centre move, in half-widths, from an upper-edge best point
inline constexpr float NET_SHRINK = 0.7f;         // spacing factor from one NET to the next

// The state of the search, one per run.
struct NETSTATE {
  int NNET = 0;   // grid points per parameter (line 1 of the list)
  int JNET = 0;   // slots in use, 0..MAXNET
  // Slot k: the cell (in1, ip1) with the spacing sp1, the tied cell (in2, ip2;
  // in2 = 0: none) that moves by f2 times the offset, and the point count NB
  // (NNET for a slot in use, 1 for the others).
  F1<int, MAXNET> in1, ip1, in2, ip2;
  F1<float, MAXNET> sp1, f2;
  F1<int, MAXNET> NB;
  F1<int, MAXNET> IB;   // the current point of every slot
  F1<int, MAXNET> IBs;  // the point of every slot at the best combination (0 before one is found)
  float EPSN = NET_START_MERIT;   // best merit so far
  float EPSN0 = NET_START_MERIT;  // EPSN at the start of the current NET
  float EPSD = 0;                 // (EPSN0 - EPSN)/EPSN0 of the last finished NET
  float AMAXs = 0, AFONs = 0;     // scale and background of the best point
  int NETS = 0;                   // NETs begun
  long long NEVAL = 0;            // evaluations made
  bool stopped = false;           // the stop check ended the search
  bool notFinite = false;         // a NET met no finite merit and ended the search
};

inline constexpr const char* GRID_NOT_FINITE =
    " no point of the NET has a finite merit: the search cannot improve and ends here";

// The slots from a list read by RDNEXTGRID: NNET = p.header, JNET = p.ITFIN,
// slots 1..JNET from p.list with NB = NNET; the other slots NB = 1, sp1 = 0 and
// no cell. IB and IBs are cleared, EPSN starts at NET_START_MERIT.
void netSlots(const PARSET& p, NETSTATE& net);

// What one evaluation gives: the merit, and the scale and background of its
// curve (kept with the best point).
struct GridMerit {
  float EPSSP = 0;
  float AMAX = 0;
  float AFON = 0;
};
// The cost of the trial table; it may change the table (sign rules), and the
// best table is the table as the cost left it.
using GridCost = std::function<GridMerit(PTABLE& YVV)>;

// The correlation of cells: makes the partners of cell (in1, ip1) in RES follow
// it. REF is the table after the move (the cell and its tied cell at their new
// values, everything else as it was); `old` is the cell's value before the
// move and `step` the move. Empty: no correlation.
using GridCorrelation =
    std::function<void(int in1, int ip1, float step, float old, const PTABLE& REF, PTABLE& RES)>;

// CORREL over the list of the calculation options; empty when the list has no
// entry.
GridCorrelation gridCorrelationOf(const CALCPARAMS& calc, int NNN, int NM, Protocol& prot);

// Runs the search. In: YV the start table, net from netSlots; YVV and YVS are
// set from YV first. Out: YV = YVS = the best table found (the table as read
// when no evaluation was made or none was finite), YVV the last
// trial, net the final state. EPFINP is the end threshold of a NET.
//
// Every combination: the protocol line " IB1,IB2,...,IB10=", then the stop
// check (true ends the search at once, before the evaluation), then the cost.
// A merit at most EPSN is the new best (of equal merits the later point
// wins), and so is the first finite merit of the search, also above
// NET_START_MERIT; a merit that is not finite never is.
//
// Decisions:
//  - JNET = 0: nothing happens (the program decides whether to search).
//  - NNET <= 0 with a slot in use: no search, one protocol line, whatever
//    EPFINP says.
//  - The trial table of a combination is built from the centre alone: before
//    slot k writes its point, YVV is what it was before slot k's first point
//    (the centre with the points of slots 1..k-1), so nothing an earlier
//    point or the cost left in the table carries over.
//  - Slot k's point follows a stepwise step of the size of its offset taken
//    from the centre: the cell = centre + offset, the tied cell = its centre
//    value + f2 * offset, then, for every slot in use (1..JNET),
//    correlate(in1, ip1, offset, centre value, REF, YVV) with REF the centre
//    table holding the cell and its tied cell at their trial values. A partner
//    of an entry that the correlation skips (manner 4 and more at offset 0)
//    keeps its value from before slot k's point. When two slots write one
//    cell, the inner slot's value stands.
//  - The edge move of a centre between NETs is a step too: its tied cell moves
//    by f2 times the move and the correlation follows it, slot by slot. With
//    NNET = 1 there is no edge to move from.
//  - A NET in which no merit is finite ends the search after it, with the
//    line GRID_NOT_FINITE in the protocol and on the console (net.notFinite);
//    whatever EPFINP says, there is no best point to go on from.
//  - A NET that starts from a best merit of 0 ends the search after it (the
//    merit cannot fall further; its EPSD is written as 0). Otherwise a
//    negative EPFINP lets only the stop check end the search.
//  - The spacing shrinks after every NET unless NNET = 1 (a grid of one point
//    at offset 0 has no spacing to shrink).
//  - The copies between the tables (best = trial, centre = best) take whole
//    tables, so a listed cell in any row keeps its searched value.
//  - The centre and trial lines of slots 1 and 2 are written for slots in use
//    only (a slot beyond JNET names no cell); the IB lines of slots 1 to 3
//    always.
//
// Console: the IB lines of slots 1 to 3, the end line of every NET and the
// " new NET !" block.
void GRIDFIT(NETSTATE& net, PTABLE& YV, PTABLE& YVV, PTABLE& YVS, float EPFINP, const GridCost& cost,
             const StopCheck& stop, const GridCorrelation& correlate, Protocol& prot, std::ostream& console);

}  // namespace orv
