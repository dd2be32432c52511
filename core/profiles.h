// Depth-profile files: EL_mod.RES (the electronic susceptibility) and
// MODELN.RES (the multiplet densities) of the last sublayer stack.
//
// Both draw the piecewise-constant profile as a staircase polyline: every
// sublayer boundary appears twice, with the values above and below it, so a
// plotter joining the points draws vertical steps. Depths are in nm, downwards
// from the nominal surface of layer 1; the repeated period is written out as
// many times as the sample stacks it.
#pragma once

#include <string>

#include "core/records.h"
#include "core/textout.h"

namespace orv {

// Points of the profiles, Npr (the body has Npr + 1 lines).
int profilePointCount(int NNst, int N1Nst, int N2Nst, int NRR);

// How the profile lines are laid out. The standard body opens with two
// vacuum lines (a sublayer's thickness above the top, and the top) and has
// Npr + 1 lines; the stepwise CEMS program's body opens at the top with one
// vacuum line, has Npr lines, says Npr in its count line and writes every
// number (3F9.4, 9F9.4). The depths are the same.
struct ProfileLayout {
  bool lineAboveTop;  // the vacuum line a sublayer's thickness above the top
  int width, decimals;  // the depth and the EL_mod.RES values (the densities are F9.4)
};
inline constexpr ProfileLayout PROFILES_STANDARD{true, 11, 5};
inline constexpr ProfileLayout PROFILES_VARNEL{false, 9, 4};

// Profile bodies. HS in Angstrom, NNst <= MAXSUB; NV sublayers of the top
// zone lie above the nominal surface; PERIOD is the thickness of the repeated
// period. WRPROFEL writes depth, |Q1|, Q2; WRPROFHF depth and VS(1..NM).
void WRPROFEL(TextOut& f, int NNst, int N1Nst, int N2Nst, int NRR, int NV, const F1<double, MAXSUB>& HS,
              const F1<double, MAXSUB>& Q1, const F1<double, MAXSUB>& Q2, double PERIOD,
              const ProfileLayout& layout = PROFILES_STANDARD);
void WRPROFHF(TextOut& f, int NNst, int N1Nst, int N2Nst, int NRR, int NV, const F1<double, MAXSUB>& HS,
              const F2<float, MAXMULT, MAXSUB>& VS, int NM, double PERIOD,
              const ProfileLayout& layout = PROFILES_STANDARD);

// EL_mod.RES and, when `multiplets`, MODELN.RES in the working directory,
// each with its two header lines, from the model M and the stack S.
void writeDepthProfiles(const MODEL& M, const SUBLAYERS& S, bool multiplets,
                        const ProfileLayout& layout = PROFILES_STANDARD);

}  // namespace orv
