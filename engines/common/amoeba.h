// The downhill simplex of Nelder and Mead over the cells of a parameter table
// that the parameter list names: the fit driver of every simplex engine.
//
// A vertex is one value per listed parameter; evaluating it means writing it
// into the trial table and calling the engine's cost function. The driver
// knows nothing of the physics: the cost function and the stop check are the
// program's own, and the few points in which the simplex programs differ
// (the protocol lines of the start vertices, the reaction to the iteration
// limit) are chosen by AmoebaVariant.
//
// Before every evaluation the trial table is set back to the start table and
// the vertex's cells are written into it, so a vertex costs the same whatever
// the cost function did to the table on earlier trials (the conversion of the
// table into the model writes constrained values back into it).
#pragma once

#include <functional>

#include "core/farray.h"
#include "core/records.h"
#include "core/textout.h"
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
};

// The cost of the trial table (the total merit to minimise). A value that is
// not finite ranks worse than any finite cost.
using CostFunction = std::function<float(PTABLE& YVV)>;
// Asked after every iteration; true ends the fit with the best vertex so far.
using StopCheck = std::function<bool()>;

// Protocol lines of the start vertices:
//   Nuclear  per vertex the cell lines and a "realization ... YVV,Fmin=" block
//            with the vertex and its cost, then a closing line;
//   Spectra  per vertex and parameter a "J,ITF-1=" line, the step line of the
//            moved parameter, the cell lines and a " main!" line.
enum class VertexEcho { Nuclear, Spectra };
// What the iteration limit does:
//   Protocol      a protocol line, and the fit ends;
//   ConsolePause  a console line, then the program waits for Enter.
enum class IterLimit { Protocol, ConsolePause };

struct AmoebaVariant {
  VertexEcho echo;
  IterLimit limit;
};
inline constexpr AmoebaVariant AMOEBA_NUCLEAR{VertexEcho::Nuclear, IterLimit::Protocol};
inline constexpr AmoebaVariant AMOEBA_SPECTRA{VertexEcho::Spectra, IterLimit::ConsolePause};

// Fits the par.ITFIN listed cells (par.list). The start vertices take their
// values from YV (the table as read): vertex 1 is YV itself, vertex j+1
// moves parameter j by its step sp1. Every evaluation starts from the table
// `start`. At the end YVV is `start` with the best vertex written into it.
// With ITFIN = 0 nothing happens (YVV is left as it is). A tied cell
// (in2, ip2; in2 != 0) always receives the value of its parameter.
void AMOEBA(const PARSET& par, const PTABLE& YV, const PTABLE& start, PTABLE& YVV, SIMPLEX& s,
            const CostFunction& cost, const StopCheck& stop, const AmoebaVariant& variant, Protocol& prot);

}  // namespace orv
