// The records that the engines share: the isotope constants, the field
// distribution, the sample model, the parameter tables and the sublayer stack.
// Each is declared once here; the phases fill them and the kernels read them.
#pragma once

#include <complex>

#include "core/farray.h"
#include "core/limits.h"
#include "core/partab.h"

namespace orv {

using cdouble = std::complex<double>;

// Constants of the resonant isotope (Tconst.INI) and what follows from them.
struct ISOCONST {
  double ERES = 0;     // photon energy of the resonance, keV
  double AT = 0;       // ERES/c: 1e-11 keV per mm/s
  double LYAMBDA = 0;  // wavelength, Angstrom
  double k0 = 0;       // wave number 2*pi/LYAMBDA, 1/Angstrom
  int I2g = 0;         // twice the ground-level spin
  int I2e = 0;         // twice the excited-level spin
  float gG = 0;        // ground-level splitting, mm/s per tesla and unit of m
  float gE = 0;        // excited-level splitting, mm/s per tesla and unit of m
  float C7 = 0, C8 = 0;  // lines 7 and 8: read, unused
  float ALFA = 0;      // internal conversion coefficient
  double GAMMA0 = 0;   // natural line width, mm/s
  float AMPF1 = 0, AMPF2 = 0, AMPF3 = 0;  // factors of the resonant amplitude
  float C14 = 0;       // line 14: read, unused
  float XEMAX = 0;     // read and echoed, unused
  float DENOM = 0;     // common divisor of the coupling coefficients
  F2<double, MAXCG, 3> CG;  // coupling coefficients / DENOM: (ground sublevel, dm = +1, 0, -1)
  double SIGMA0 = 0;   // resonant cross-section, Angstrom^2
  double HF = 0;       // amplitude factor of the resonant susceptibility
};

// Weights of the hyperfine-field distribution, shared by all multiplets.
struct DISTRIB {
  int JAV1 = 0;            // points m = -JAV1..JAV1
  int IDIST = 0;           // 0 none, 1 Gaussian, 2 Lorentzian, 3 table of DISTR.inf
  F1<float, MAXDIST> P;    // P(i) belongs to m = i - JAV1 - 1
  float SWD = 0;           // half-range in units of the multiplet's field width
};

// The physical sample model: layers, repeated block and hyperfine multiplets.
struct MODEL {
  int NNN = 0;                 // layers including the substrate
  int N1N = 0, N2N = 0;        // repeated block, inclusive
  int NRN = 1;                 // repetitions of the block
  int INORM = 0, ISQ = 0;      // density normalisation switches
  int INORMS = 0, ISQS = 0;    // the switches used on the sublayer grid
  float HKMAX = 0;             // maximum total nuclear density of a layer
  int NM = 0;                  // multiplets
  int IBHF = 0;                // 1: orientation per layer; 2: per multiplet

  F1<double, MAXLAY> H1A;      // thickness, Angstrom
  F1<double, MAXLAY> ELDRE;    // real part of the electronic susceptibility, 1e-6 (<= 0)
  F1<double, MAXLAY> ELDIM;    // imaginary part, 1e-6 (>= 0)
  F1<double, MAXLAY> ZD1, ZD2; // interface-profile parameters of the two parts
  F1<double, MAXLAY> WIDTH;    // interface width at the top of the layer, Angstrom
  F1<int, MAXLAY> KIND1, KIND2, KSTEP;
  F2<float, MAXMULT, MAXLAY> V;      // V(K,N): density of multiplet K in layer N
  F2<int, MAXMULT, MAXLAY> KINDV;    // profile kind of V(K,.) at layer N
  F2<double, MAXMULT, MAXLAY> ZDV;   // profile parameter of V(K,.) at layer N

  // Orientation sets: entry N is layer N (IBHF = 1) or multiplet N (IBHF = 2).
  // BE, GA and WID are radians after the table has been converted.
  F1<float, MAXLAY> BE, GA, RAND, PLAN, WID;

  F1<float, MAXMULT> S;        // relative weights of the multiplets
  F1<float, MAXMULT> Bhf, dBhf;          // tesla
  F1<float, MAXMULT> IS, EFG, GRd;       // mm/s
  F1<float, MAXMULT> A_eta, A_gal, A_alfa, A_beta, A_gama;  // angles in radians

  F1<float, MAXLAY> HKS;       // layer totals of V as read from the model file
  double SHsav = 0;            // period of the repeated block as read

  F1<double, 4> UT;            // glancing angles of the spectra engines, radians
};

// The parameter tables of a run (layout in core/partab.h): as read, trial,
// and best or start.
struct PARTAB {
  PTABLE YV;
  PTABLE YVV;
  PTABLE YVS;
};

// The discretised stack, sublayer 1 at the surface, the last one the substrate.
struct SUBLAYERS {
  int NNst = 0;                 // sublayers
  int N1Nst = 0, N2Nst = 0;     // repeated period in sublayer numbering
  int NRR = 1;                  // times the period is stacked
  F1<double, MAXSUB> HS;        // thickness, Angstrom
  F1<double, MAXSUB> HSK;       // thickness times k0 (units of 1/k0): what the kernels take
  F1<int, MAXSUB> LPAR;         // parent layer
  F1<double, MAXSUB> ELre, ELim;  // electronic susceptibility, 1e-6
  F1<cdouble, MAXSUB> CHI;      // (ELre + i ELim)/1e6
  F2<float, MAXMULT, MAXSUB> VS;  // multiplet densities, multiplet index fastest
  F1<float, MAXSUB> BE, GA, RAND, PLAN, WID;  // orientation set of each sublayer
  int Npr = 0;                  // points of the depth profiles
};

}  // namespace orv
