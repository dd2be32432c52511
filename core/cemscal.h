// Conversion-electron yield of a sublayer stack over an energy grid (Doppler
// velocities, mm/s): for every energy point, every multiplet K and each of the
// two polarisations p of a beam along the sample normal, the resonant
// absorption of the nuclei summed over the sublayers s:
//
//   Y_p(K, x) = sum_s f(s) * k0*HA(s) * |Im chi_p(K, s, x)|,
//   Im chi_p(K, s, x) = -0.75*HF * VS(K,s) * sum_l A_p(l, L) * Im LAM(l, K, x),
//
// LAM the line sums of core/nuclines.h (a Lorentzian of half-width gamma per
// line, or per point of the field distribution), A_p(l, L) the diagonal
// element p of the tensor of line l in orientation set L (L = K when
// IBHF = 2, L = s otherwise), f(s) the repetition count NRR for the sublayers
// N1Nst..N2Nst of the repeated period and 1 for the others. k0*HA(s)*Im chi
// is the absorbed fraction of a thin sublayer (linear absorption coefficient
// times thickness): an unsplit line of density 1 absorbs n*f_LM*sigma0*HA per
// polarisation at its centre.
//
// Thin-absorber yield: no attenuation of the beam with depth and no escape
// probability of the electrons. Every sublayer counts with the same weight
// per unit thickness whatever its depth, so the yield is linear in every
// density and thickness and the line shapes do not depend on the absolute
// thickness.
//
// Inputs:
//   lines   prepared by prepareLines(..., BeamGeometry::NormalIncidence) from
//           the same stack `sub` (a reflection-geometry preparation gives the
//           yield of the reflection polarisations instead); its NM, NNst,
//           VSUM, line energies, shapes and tensors are read;
//   sub     N1Nst, N2Nst, NRR and the densities VS(K, s) (after NORMV) of
//           sublayers 1..lines.NNst; its thickness field is not read;
//   HA, k0  sublayer thickness HA(s) in Angstrom and the wave number k0 in
//           1/Angstrom: the optical thickness is HA*k0. A caller holding
//           optical thicknesses already passes them with k0 = 1;
//   IMM, XXM  the energy points XXM[0..IMM-1] in mm/s, any order; IMM is
//           taken within 0..1024.
// A sublayer whose densities sum to exactly 0 adds nothing.
//
// Output, the yield table SP: rows 1..IMM of columns 0..NM (polarisation 1:
// column K the yield of multiplet K, column 0 the sum of columns 1..NM as
// stored) and of columns 10..10+NM (polarisation 2, the same order), in
// single precision (the sums over sublayers are made in double). Every other
// cell, the work column 9 included, keeps its contents. The sum of the two
// polarisations is the spectrum of an unpolarised beam.
//
// Failure: there is no error path and nothing is reported. The yields are
// non-negative and finite for finite inputs; a multiplet without nuclei in
// any sublayer gives exact zeros. For isotope constants other than
// 1/2 -> 3/2 the line preparation sets the amplitude to NaN, and every
// column with resonant sublayers is NaN. The limits (300 sublayers, 8
// multiplets) are those of the preparation, which clamps to them.
//
// Listing: with `listing` given and sublayer 1 holding nuclei, one free-form
// line " i E_i w" per point of every field distribution (point number i,
// line position with the isomer shift in mm/s, the weight it carries: P(i)
// for a line of positive energy, P(2*JAV1+2-i) for the others), multiplets in
// order, lines l = 1..8 in the order of core/nuclines.h. Nothing else is
// written anywhere.
//
// Cost: the line sums once per energy point (one complex quotient per line
// and distribution point), then one 8-term product per polarisation for each
// (multiplet, orientation group) pair; sublayers with equal line intensities
// form one group and are summed beforehand, so the energy loop does not grow
// with the number of sublayers. Work storage is local and fixed (about
// 90 KB of stack, no static state, no heap but the text of the listing):
// the routine is re-entrant, and calls on different tables may run at the
// same time. The energy points run on several threads (core/parallel.h);
// each point is computed alone, so the table is the same bits for any
// number of threads.
#pragma once

#include "core/farray.h"
#include "core/limits.h"
#include "core/nuclines.h"
#include "core/records.h"
#include "core/textout.h"

namespace orv {

// The yield table of the conversion-electron programs: rows 1..1024 (energy
// points), columns 0..18. Polarisation 1 fills columns 0..NM, polarisation 2
// columns 10..10+NM (each: the sum first, then multiplets 1..NM); column 9
// between them is a work column of the callers.
struct SPTABLE {
  static constexpr int COLS = 19;
  static constexpr int POL1 = 0;   // sum column of polarisation 1
  static constexpr int POL2 = 10;  // sum column of polarisation 2
  static constexpr int WORK = 9;   // left to the callers

  F2<float, MAXSPC, COLS> cells;

  // Row 1..1024, column 0..18.
  float& operator()(int row, int col) { return cells(row, col + 1); }
  const float& operator()(int row, int col) const { return cells(row, col + 1); }
  // Column 0..18 as a pointer: row r is element [r - 1].
  float* column(int col) { return cells.column(col + 1); }
  const float* column(int col) const { return cells.column(col + 1); }
};

void CEMScal(const NucLines& lines, const SUBLAYERS& sub, const F1<double, MAXSUB>& HA, double k0,
             int IMM, const float* XXM, SPTABLE& SP, Protocol* listing = nullptr);

}  // namespace orv
