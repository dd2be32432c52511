// Nuclear resonance reflectivity of the sublayer stack at one glancing angle,
// over an energy grid (Doppler velocities, mm/s).
//
// One kernel serves both forms: for every energy point it forms the 2x2
// susceptibility of every sublayer (electronic part on the diagonal plus the
// resonant lines of the multiplets, core/nuclines.h) and reduces the stack to
// the 2x2 reflection matrix R by one of two methods:
//   JWAY = 1    4x4 transfer matrices (core/layer4.h). Thick, absorbing layers
//               below the critical angle overflow it to NaN; the recursion is
//               the method for thick stacks.
//   otherwise   a recursion of 2x2 reflection matrices from the substrate up,
//               which stays accurate for any thickness.
// R of the one method is minus R of the other.
//
// Index 1 of R is the polarisation S (driven by susceptibility element (2,2),
// the polar axis of BE), index 2 the polarisation P (element (1,1), zero
// azimuth). Intensities: SS = |R11|^2, SP = (|R21|/sin)^2, PS = (|R12|*sin)^2,
// PP = |R22|^2, first letter the incidence, second the reflection.
//
// Inputs are the records as the forward model leaves them: SUBLAYERS with HSK
// (the thicknesses times k0), CHI, VS and the orientation sets (entries 1..NM when
// IBHF = 2); MODEL for IBHF, NM and the hyperfine parameters of the
// multiplets; DISTRIB for the field distribution (IDIST, JAV1, SWD, P);
// ISOCONST for the line constants. NRR <= 1, or a period not lying above the
// substrate, means no repetition. Nothing is written to any file; singular
// matrices write " DEGENERATED MATRIX!" and HAMEIG its own warnings to the
// console.
//
// Every kernel returns the number of energy points whose intensities are not
// all finite (0 normally), so that the caller can report it once per run.
//
// Sublayers whose susceptibility inputs are equal bit for bit (densities,
// orientation set when IBHF is not 2, CHI, thickness, substrate or not) form
// one class; the resonant susceptibility, the mode split and the propagation
// matrices are computed once per class and energy and shared by its
// sublayers, which gives the same bits as computing them per sublayer.
//
// The kernels keep their work storage in local fixed-size arrays (no static
// state): they are re-entrant and several angles may run in parallel. They
// need about 0.4 MB of stack (EnerRef and the single-angle forms), and touch
// no heap except the energy table below (NucEnergies), which grows to its
// size once and is then reused. EnerRef runs its energy points on several
// threads (core/parallel.h); the values do not depend on their number.
#pragma once

#include <vector>

#include "core/nuclines.h"
#include "core/records.h"

namespace orv {

// What one sublayer class has at one energy: its susceptibility (resonant
// lines plus CHI, matrix order) and the two angle-free parts of its mode
// wave numbers, t + R0 and t - R0 (t half the trace, R0 the root of the mode
// split): q1^2 = sin^2 + tp, q2^2 = sin^2 + tm.
struct ChiPoint {
  cdouble chi[4];
  cdouble tp, tm;
};

// The classes of the resonant sublayers of a stack.
struct SublayerClasses {
  int n = 0;                 // classes
  F1<int, MAXSUB> of;        // class of sublayer s (0-based), -1 without resonant nuclei
  int rep[MAXSUB] = {};      // the first sublayer of each class
};
void classifySublayers(const NucLines& lines, const SUBLAYERS& sub, SublayerClasses& cl);

// The angle-independent half of the nuclear reflectivity of one evaluation:
// the line sums, the resonant susceptibilities and the mode splits of every
// sublayer class at every energy of the grid, made once and read by every
// angle. Memory: 96 bytes per (energy, class), at most 512 x 300 x 96 bytes
// = 14.7 MB at the limits of the energy-integration grid and the stack; the
// storage grows to the largest size needed and is kept (a fit allocates it
// at its first evaluation only).
struct NucEnergies {
  int IMM = 0;
  bool valid = false;        // the stack and the lines agree (else every point is NaN)
  SublayerClasses classes;
  std::vector<ChiPoint> points;  // point (ie, c) at ie * classes.n + c
  const ChiPoint* at(int ie) const { return points.data() + static_cast<std::size_t>(ie) * classes.n; }
};

// Fills `en` for the energies XXM[0..IMM-1] (IMM taken within 0..512) from
// the lines and the stack they were prepared from; the energy points run on
// several threads (core/parallel.h).
void prepareEnergies(const NucLines& lines, const SUBLAYERS& sub, int IMM, const float* XXM, NucEnergies& en);

// The energy averages of one angle.
struct NUCAVG {
  // Averages over the energy window of the delayed (nuclear) intensities:
  // computed from R(E) - R_el, R_el the reflection matrix of the same stack
  // without the resonant susceptibility. By Parseval's theorem this is the
  // time-integrated delayed intensity; a stack without resonant nuclei gives 0.
  float SUMeSs = 0, SUMeSp = 0, SUMePs = 0, SUMePp = 0;
  float RE1 = 0;  // RS at the first energy point (total reflectivity)
};

// RS(ie) = SS + SP and RP(ie) = PP + PS (total reflectivity, prompt included)
// at every energy XXM[0..IMM-1], increasing; `avg` the energy averages by the
// trapezoid rule divided by the width of the grid. A grid of one point gives
// that point's values as averages; no point leaves everything 0.
int NUCREFL(const ISOCONST& iso, const MODEL& mod, const DISTRIB& dist, const SUBLAYERS& sub,
            int JWAY, double theta, int IMM, const float* XXM, float* RS, float* RP,
            NUCAVG& avg);

// The four intensities of R at every energy, and the resonant absorption of
// the stack, sum over sublayers of HS*|Im chi_res| (the repeated period
// counted NRR times): A1 from element (1,1) (channel P), A2 from (2,2)
// (channel S). YTSS + YTSP and YTPS + YTPP equal NUCREFL's RS and RP.
int EnerRef(const ISOCONST& iso, const MODEL& mod, const DISTRIB& dist, const SUBLAYERS& sub,
            int JWAY, double theta, int IMM, const float* XXM, float* A1, float* A2, float* YTSS,
            float* YTSP, float* YTPS, float* YTPP);

// The same with the lines prepared beforehand by prepareLines() from the same
// records. The preparation does not depend on the angle, so a caller that
// computes many angles of one model prepares once and shares it (read-only)
// between the angles. It matters with an orientation set per sublayer and a
// wide azimuthal spread: up to some milliseconds per preparation.
int NUCREFL(const NucLines& lines, const SUBLAYERS& sub, int JWAY, double theta, int IMM,
            const float* XXM, float* RS, float* RP, NUCAVG& avg);
int EnerRef(const NucLines& lines, const SUBLAYERS& sub, int JWAY, double theta, int IMM,
            const float* XXM, float* A1, float* A2, float* YTSS, float* YTSP, float* YTPS,
            float* YTPP);

// The same with the energy table of the grid XXM[0..en.IMM-1] made by
// prepareEnergies() from the same lines and stack: the angle loop of an
// evaluation prepares once and runs every angle from the table (read-only),
// each angle on one thread. Same values, bit for bit, as the forms above.
int NUCREFL(const NucEnergies& en, const SUBLAYERS& sub, int JWAY, double theta, const float* XXM, float* RS,
            float* RP, NUCAVG& avg);

// The reflection matrix of the stack (matrix order) at one energy, and the
// electronic one (resonant susceptibility removed); for checks.
void nuclearR(const NucLines& lines, const SUBLAYERS& sub, int JWAY, double theta, double x,
              cdouble R[4]);
void electronicR(const SUBLAYERS& sub, int JWAY, double theta, cdouble R[4]);

}  // namespace orv
