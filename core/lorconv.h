// Convolution of a computed Moessbauer spectrum with the Lorentzian line of
// the source. The spectrum is given on a uniform velocity grid of step DE;
// the kernel is a Lorentzian of half width at half maximum GS, sampled at NK
// grid points and normalised to a sum of 1. Weight k (k = 1..NK) belongs to
// the offset k - NH grid steps, NH = (NK+1)/2, so an odd NK gives a symmetric
// kernel and an even NK reaches one step further on the positive side.
//
// The points 1..NH-1 and N-NH..N are copied unconvolved, so every convolved
// point has its whole kernel inside the spectrum.
//
// NK below 1, or GS = 0, leaves the spectrum unconvolved. An NK above the
// kernel capacity of the form is limited to that capacity, with one protocol
// line. Arrays are pointers to element 1; nothing is allocated, the kernel is
// kept in static storage (not re-entrant).
#pragma once

#include "core/textout.h"

namespace orv {

inline constexpr int LORCONV_MAXK_D = 101;  // kernel capacity, double-precision form
inline constexpr int LORCONV_MAXK_S = 512;  // kernel capacity, single-precision form
inline constexpr int LORCONV0_MAXK = 101;   // kernel capacity, in-place form

// The form of the reflectivity-spectra engines: the weights are rounded to
// single precision and normalised by the sum of the rounded weights.
// YOUT(1..N) must not be YIN.
void LORCONV(double DE, const float* YIN, int N, double GS, int NK, float* YOUT,
             Protocol& prot);

// The form of the CEMS engines: the weights are normalised by the sum of the
// weights before rounding. YOUT(1..N) must not be YIN.
void LORCONV(float DE, const float* YIN, int N, float GS, int NK, float* YOUT, Protocol& prot);

// In-place form (normalised like the single-precision form): Y(1..N) is
// replaced by its convolution.
void LORCONV0(float DE, float* Y, int N, float GS, int NK, Protocol& prot);

}  // namespace orv
