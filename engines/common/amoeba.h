// The downhill simplex of Nelder and Mead over the cells of a parameter table
// that the parameter list names: the fit driver of every simplex engine, in
// the shape of engines/common/fitdriver.h.
//
// A vertex is one value per listed parameter; evaluating it means writing it
// into the trial table (trialTable) and calling the engine's cost function.
// The driver knows nothing of the physics: the cost function and the stop
// check are the program's own, and the few points in which the simplex
// programs differ (the protocol lines of the start vertices, the reaction to
// the iteration limit) are chosen by AmoebaVariant.
#pragma once

#include <string>

#include "core/farray.h"
#include "core/records.h"
#include "core/textout.h"
#include "engines/common/fitdriver.h"
#include "engines/common/parlist.h"

namespace orv {

inline constexpr int MAXPAR = MAXSETS;     // parameters the simplex record holds
inline constexpr int ITMAX = 500;          // iterations before the fit gives up
inline constexpr float FTOL = 0.001f;      // absolute tolerance on the spread of the vertex costs

struct SIMPLEX {
  int ITFIN = 0;                          // parameters; ITFIN + 1 vertices
  F2<double, MAXPAR + 1, MAXPAR> PAMO;    // PAMO(i, j): parameter j of vertex i
  F1<double, MAXPAR + 1> YAMO;            // cost of each vertex
  F1<double, MAXPAR> PSUM;                // centroid of all vertices but the highest
  F1<double, MAXPAR> PTRY;                // reflected point
  F1<double, MAXPAR> PEXP;                // expanded or contracted point
  int ITER = 0;                           // iterations done
  int ILO = 1, IHI = 1, INHI = 1;         // lowest, highest and next-highest vertex
  double RTOL = 0;                        // 2*|YAMO(IHI) - YAMO(ILO)|
  int NEVAL = 0;                          // cost evaluations made
  bool startNotFinite = false;            // no start vertex had a finite cost: the fit ended at its start
  F1<double, MAXPAR> PBEST;               // the point of the lowest cost evaluated (first of equal ones)
  double YBEST = 0;                       // its cost
  bool tookBest = false;                  // the fit ended on PBEST, better than the best vertex
  bool endedAtStart = false;              // no iteration ran: the result is a start vertex
};

inline constexpr const char* AMOEBA_NOT_FINITE =
    " AMOEBA: no vertex of the start simplex has a finite merit: the fit cannot improve it and ends here";

// The protocol line when the best point evaluated is better than the best
// vertex at the end: " AMOEBA: the best point evaluated (merit Y1) is better
// than the best vertex (merit Y2): the final calculation uses it".
std::string amoebaBestEvaluatedLine(double yBest, double yVertex);

// The warning, on the console and in the protocol, of a fit whose start
// simplex already met the tolerance; its values are the best vertex of that
// simplex, `vertex`. For vertex 1, the table as read: " AMOEBA: no iteration
// ran, the values are the start values: the steps of NEXT.INP (line 2 /
// lines 2, 3) change the merit by less than the tolerance 0.001; larger steps
// may help". For vertex j+1, which moves parameter j by its step, the values
// are "the start values with the step of NEXT.INP line L (the best vertex of
// the start simplex)", L the line of set j. When every start merit is 0
// (`allZero`: measured data whose weights all are 0 compare nothing), no step
// can help, and the line says that instead: " AMOEBA: no iteration ran, the
// values are the start values: every vertex of the start simplex has the
// merit 0, so nothing is compared (are the weights of the merit 0?) and no
// step of NEXT.INP can change it".
std::string amoebaAtStartLine(const PARSET& par, int vertex, bool allZero = false);

// The line of a simplex program that has cells to fit and no measured data
// to compare them with, on the console and in the protocol: " no measured
// <data>: nothing to fit, the table as read is computed", `data` naming the
// data and the input that left them out ("curve (NSPCE = 0, 'Refl.INP', line
// 2)"). The program then runs no simplex.
void sayNothingToFit(Protocol& prot, const std::string& data);

// The protocol lines of the start vertices, as texts (a text left empty,
// nullptr, is a line the program does not write). Per parameter of a vertex:
// `paramLine` with the parameter J and ITF-1 and, for the parameter the vertex
// moves, `stepLine` with its step, its value as read and as moved; then the
// cell lines. After the vertex's cost: `vertexLine` with ITF, the vertex and
// its cost in free form or, without it, the block " realization ITF YVV,Fmin="
// with the vertex and its cost six to a line. After the last vertex:
// `closingLine` and two empty lines.
struct VertexEcho {
  const char* paramLine;
  const char* stepLine;
  const char* vertexLine;
  const char* closingLine;
};
// What the iteration limit does:
//   Protocol      a protocol line, and the fit ends;
//   ConsolePause  a console line, then the program waits for Enter when its
//                 input is a terminal (otherwise it goes on at once).
enum class IterLimit { Protocol, ConsolePause };

struct AmoebaVariant {
  VertexEcho echo;
  IterLimit limit;
  const char* iterationsLabel = "ITFIN amoeba =";  // the end line with the iterations made
  // AMOEBA announces itself (announceAmoeba, with the empty line); false: the
  // program announces the fit once its list is read, also without parameters.
  bool announces = true;
};
inline constexpr AmoebaVariant AMOEBA_NUCLEAR{{nullptr, nullptr, nullptr, "end of main calculation for each realization ITF"},
                                             IterLimit::Protocol};
inline constexpr AmoebaVariant AMOEBA_SPECTRA{
    {"J,ITF-1=", "for IF J=ITF-1:sp1(J),YVV(in1(J),ip1(J))", " main!", nullptr}, IterLimit::ConsolePause};
inline constexpr AmoebaVariant AMOEBA_CEMS{AMOEBA_SPECTRA.echo, IterLimit::Protocol, "ITFIN amoeba =", false};
inline constexpr AmoebaVariant AMOEBA_XRAY{
    {"J,ITF-1=", "J=ITF-1:sp1(J)", " main!", nullptr}, IterLimit::Protocol, "ITER amoeba ="};

// The console line " start AMOEBA !" and the same line in the protocol,
// after an empty line when `emptyLine`.
void announceAmoeba(Protocol& prot, bool emptyLine);

// Fits the par.ITFIN listed cells (par.list). The start vertices take their
// values from YV (the table as read): vertex 1 is YV itself, vertex j+1
// moves parameter j by its step sp1. Every evaluation starts from the table
// `start`. At the end YVV is `start` with the best vertex written into it,
// or with the best point evaluated when that has a lower cost (an expansion
// taken over a better reflection can leave the best point outside the last
// simplex): then the protocol gets amoebaBestEvaluatedLine (s.tookBest). The
// steps and the end of the search do not depend on that memory. A fit that
// ends without an iteration (the start costs agree within FTOL) warns with
// amoebaAtStartLine (s.endedAtStart), naming the start vertex it ends on.
// With ITFIN = 0 nothing happens (YVV is left as it is). A tied cell
// (in2, ip2; in2 != 0) always receives the value of its parameter. When no
// start vertex has a finite cost the fit ends after the start simplex with
// the line AMOEBA_NOT_FINITE on the console and in the protocol (and
// s.startNotFinite set): the search would have no spread to converge on.
void AMOEBA(const PARSET& par, const PTABLE& YV, const PTABLE& start, PTABLE& YVV, SIMPLEX& s,
            const CostFunction& cost, const StopCheck& stop, const AmoebaVariant& variant, Protocol& prot);

}  // namespace orv
