// The line numbers of the input files that tests edit, named once. The
// layouts are those of examples/ and of the fixtures under tests/data, which
// follow the files the front-end writes. A test file takes them with
// `using namespace orvtest::lines;`.
#pragma once

namespace orvtest::lines {

// Calcul.INP, the calculation options.
inline constexpr int CALCUL_JWAY = 1;
inline constexpr int CALCUL_SPECTRA_TITLE = 2;  // the title line above EMAXR
inline constexpr int CALCUL_EMAXR = 3;
inline constexpr int CALCUL_IMMR = 4;
inline constexpr int CALCUL_DIST_TITLE = 6;  // the title line above JAV1
inline constexpr int CALCUL_JAV1 = 7;
inline constexpr int CALCUL_IDIST = 9;
inline constexpr int CALCUL_SIG = 10;
inline constexpr int CALCUL_JFIT = 13;
inline constexpr int CALCUL_ITEST = 20;
inline constexpr int CALCUL_ISTOP = 21;
inline constexpr int CALCUL_ICORR = 24;  // the first correlation pair: ICORR, then IMAN
inline constexpr int CALCUL_IMAN = 25;

// Refl.INP, the reflectivity options (30 lines).
inline constexpr int REFL_NSPCEX = 2;
inline constexpr int REFL_NSPCEN = 4;
inline constexpr int REFL_XRAY_NSTEP = 9;  // the angle grid of the X-ray programs
inline constexpr int REFL_DIV = 10;
inline constexpr int REFL_ANGBEAM = 11;
inline constexpr int REFL_JFITP = 12;
inline constexpr int REFL_ACOMP2 = 14;
inline constexpr int REFL_USTEP = 19;
inline constexpr int REFL_NSTEP = 20;
inline constexpr int REFL_JFITD = 21;
inline constexpr int REFL_ACOMP1D = 22;
inline constexpr int REFL_ACOMP2D = 23;
inline constexpr int REFL_FJEPP = 26;
inline constexpr int REFL_FJEPD = 27;
inline constexpr int REFL_EMINI = 28;
inline constexpr int REFL_EMAXI = 29;
inline constexpr int REFL_ESTEPI = 30;
inline constexpr int REFL_LINES = 30;

// The X-ray programs read lines 1 to 16 of the same file, with the grid of
// lines 7 to 9; their own files (examples/xray, tests/data/xray) end there.
inline constexpr int REFL_XRAY_UT0 = 7;
inline constexpr int REFL_XRAY_USTEP = 8;
inline constexpr int REFL_ACOMP1 = 13;
inline constexpr int REFL_EPFINP = 15;
inline constexpr int REFL_DCORRINIP = 16;
inline constexpr int REFL_XRAY_LINES = 16;

// CEMS.INP, the CEMS options (the front-end's 17-line layout).
inline constexpr int CEMS_NSPCE = 2;
inline constexpr int CEMS_GS = 3;
inline constexpr int CEMS_EMAX = 4;
inline constexpr int CEMS_IMM = 5;
inline constexpr int CEMS_EXPFILE = 7;
inline constexpr int CEMS_JEXPC = 8;
inline constexpr int CEMS_HMMS = 9;
inline constexpr int CEMS_HCHAN = 10;
inline constexpr int CEMS_CHAN0 = 11;
inline constexpr int CEMS_E1LIM = 12;
inline constexpr int CEMS_E2LIM = 13;
inline constexpr int CEMS_JFITC = 14;

// FILEM.INP.
inline constexpr int FILEM_MODEL = 1;
inline constexpr int FILEM_NSPC = 2;
inline constexpr int FILEM_ANGLE1 = 3;

// Tconst.INI, the isotope constants.
inline constexpr int TCONST_2IE = 4;
inline constexpr int TCONST_DENOM = 17;

// A model file in the LAYSPC.INF layout with NNN layers.
inline constexpr int MODEL_JMODEL = 1;  // the model kind of the X-ray programs
inline constexpr int MODEL_NNN = 3;
inline constexpr int MODEL_BLOCK = 4;  // N1N, N2N
struct ModelLines {
  int NNN;
  constexpr int layer(int N) const { return 11 + N; }
  constexpr int density(int N) const { return 12 + NNN + N; }
  constexpr int weights() const { return 14 + 2 * NNN; }
  constexpr int hyperfine(int r) const { return 16 + 2 * NNN + r; }     // Bhf, dBhf, IS, EFG, GRd
  constexpr int orientation(int r) const { return 22 + 2 * NNN + r; }   // BE, GA, RAND, PLAN, WID
};

// examples/fefilm.inf and the film.inf of tests/data/pellamsx: an Al cap, the
// 57Fe film (layer 2) and the Si substrate.
inline constexpr ModelLines THREE_LAYERS{3};

// examples/cems/cemsfilm.inf and the film.inf of tests/data/cems: an Al cap,
// the 57Fe film (layer 2, multiplet 1), the interface layer (layer 3,
// multiplet 2) and the Si substrate.
inline constexpr ModelLines FOUR_LAYERS{4};

}  // namespace orvtest::lines
