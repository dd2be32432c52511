// Resonance lines of the hyperfine multiplets and the resonant susceptibility
// of the sublayers.
//
// The transition is magnetic dipole between a ground level of spin 1/2 (two
// sublevels, mg = +1/2, -1/2) and an excited level of spin 3/2 (four states,
// pure sublevels me = 3/2, 1/2, -1/2, -3/2 or their mixtures under a
// quadrupole interaction). Each multiplet has eight lines l = c + 4*(i-1)
// (c the excited state, i the ground sublevel).
//
// Preparation (once per stack; it does not depend on the glancing angle):
// the line energies E(l, K) without the isomer shift, and per orientation set
// L a 2x2 polarisation tensor T(l, L) per line carrying the line strength, the
// field direction, its azimuthal spread and the texture. Tensor index 1 is the
// polarisation in the sample plane along the direction of zero azimuth; index
// 2 depends on the beam geometry (BeamGeometry below): along the polar axis of
// BE (the sample normal) in reflection, in the plane at azimuth 90 degrees at
// normal incidence. Diagonal element p is the strength of the line for
// polarisation p. Orientation sets: one per multiplet when IBHF = 2 (entries
// 1..NM of the sublayer orientation arrays), one per sublayer otherwise.
//
// Susceptibility of sublayer s at the Doppler energy x (mm/s):
//   chi(s, x) = CHI(s)*I - sum_K sum_l 0.75*HF*VS(K,s) * sum_points p*T(l,L)
//                                     / ((x - E_line) + i*gamma),
// the field points being one per line, or the points of the hyperfine-field
// distribution when the multiplet has a field width and a distribution kind
// (at most the 101 points of the table). A field width without a field, or a
// distribution of no points, leaves plain lines of width GAMMA0/2 + GRd.
//
// A multiplet without field has its A_beta and A_alfa taken as 0; this is done
// on the preparation's own copies, so the caller's MODEL stays untouched and
// the preparation can run for several angles at once.
#pragma once

#include "core/farray.h"
#include "core/limits.h"
#include "core/records.h"

namespace orv {

inline constexpr int NLINE = 8;     // lines per multiplet
inline constexpr int MAXDIR = 125;  // azimuth directions of the spread (121 at most)

// The direction of the beam, which fixes the second polarisation and how the
// texture shares out between the two.
//  Reflection       grazing incidence along azimuth 90 degrees: polarisation 2
//                   along the normal. Texture per polarisation: dm = 0 lines
//                   get PLAN/2 + RAND/3 (1) and RAND/3 (2), |dm| = 1 lines
//                   PLAN/4 + RAND/3 (1) and PLAN/2 + RAND/3 (2).
//  NormalIncidence  the beam along the normal (conversion-electron yield):
//                   both polarisations in the plane, texture alike for both,
//                   PLAN/2 + RAND/3 for dm = 0 and PLAN/4 + RAND/3 for |dm| = 1.
// PLAN is the fraction of fields spread evenly in the sample plane, RAND the
// fraction of randomly oriented fields; the rest follows BE, GA and WID.
enum class BeamGeometry { Reflection, NormalIncidence };

struct NucLines {
  int IBHF = 2;     // 2: orientation set per multiplet; anything else: per sublayer
  int NM = 0;       // multiplets
  int NNst = 0;     // sublayers
  int NSET = 0;     // orientation sets prepared
  BeamGeometry geometry = BeamGeometry::Reflection;
  double A0 = 0;    // 0.75*HF, the amplitude per unit density

  F1<float, MAXSUB> VSUM;          // total density of each sublayer
  F2<double, NLINE, MAXMULT> E;    // line energy without the isomer shift, mm/s

  // T(l, L): element e (1..4 in matrix order) of line l is T(4*(l-1)+e, L).
  F2<cdouble, 4 * NLINE, MAXSUB> T;

  // Line shapes: the line centre (with the isomer shift), the half-width
  // gamma, and for a field distribution the energy step per point.
  F2<double, NLINE, MAXMULT> E0;
  F2<double, NLINE, MAXMULT> GAM;
  F2<double, NLINE, MAXMULT> DEP;  // energy offset per distribution point
  F1<int, MAXMULT> NPT;            // 0: one point; J > 0: points -J..J
  F1<float, MAXDIST> P;            // distribution weights, P(1) for the point -J

  // Line l, orientation set L, element (a, b).
  cdouble t(int l, int L, int a, int b) const { return T(4 * (l - 1) + (b - 1) * 2 + a, L); }
};

// The energy-dependent sums of one energy point: LAM(l, K) = sum over the
// field points of p / ((x - E_line) + i*gamma), and for IBHF = 2 the
// multiplet sums G(e, K) = sum_l T(l, K)(e) * LAM(l, K).
struct LineSums {
  F2<cdouble, NLINE, MAXMULT> LAM;
  F2<cdouble, 4, MAXMULT> G;
};

// Fills `lines` from the isotope constants, the multiplets of the model, the
// field distribution and the stack (densities and orientation sets), for the
// beam geometry given (the reflectivity kernels use the default). HAMEIG
// messages, if any, go to the console. Constants of spins other than
// 1/2 -> 3/2 make the resonant susceptibility NaN (the reflectivity kernels
// then count every point as non-finite); sublayers without nuclei stay finite.
void prepareLines(const ISOCONST& iso, const MODEL& mod, const DISTRIB& dist,
                  const SUBLAYERS& sub, NucLines& lines,
                  BeamGeometry geometry = BeamGeometry::Reflection);

// Line sums at the energy x.
void lineSums(const NucLines& lines, double x, LineSums& sums);

// Resonant part of the susceptibility of sublayer s (1..NNst) at the energy of
// `sums`, in matrix order; zero for a sublayer without resonant nuclei.
void resonantChi(const NucLines& lines, const LineSums& sums, const SUBLAYERS& sub, int s,
                 cdouble chi[4]);

}  // namespace orv
