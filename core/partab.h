// The parameter table: 97 rows by 27 columns of single-precision cells, the
// values a fit may move. The parameter list NEXT.INP names a cell by (in1,
// ip1), both counted from 1, and the front-end keeps the same numbering, so
// this layout is part of the files: every cell of it is named here once, and
// no other code addresses the table by bare numbers.
//
// Rows 1..NNN are the layers of a model of NNN layers (substrate included),
// one row per layer:
//
//   column                    what                                      unit
//   COL_H1A        1          thickness                                 Angstrom
//   COL_ELDRE      2          real part of the electronic
//                             susceptibility (made <= 0 before use)     1e-6
//   COL_ELDIM      3          imaginary part (made >= 0 before use)     1e-6
//   colV(K)        4..11      density V(K) of multiplet K = 1..8        (HKMAX = 1:
//                                                                        pure 57Fe)
//   COL_BE ..      12..16     orientation of the layer, used when
//   COL_WID                   IBHF = 1: BE, GA (polar angle and azimuth
//                             of the field), RAND, PLAN (random and
//                             in-plane texture fractions), WID (spread
//                             of the azimuth)                           deg, deg, -, -, deg
//   COL_ZD1        17         interface-profile parameter of ELDRE
//   COL_ZD2        18         interface-profile parameter of ELDIM
//   COL_WIDTH      19         width of the interface zone at the top
//                             of the layer                              Angstrom
//   colZDV(K)      20..27     interface-profile parameter ZDV(K) of
//                             the density of multiplet K
//
// The interface-profile kinds (KIND1, KIND2, KINDV) and the sublayer counts
// (KSTEP) are integers of the model file and have no cell.
//
// The 17 rows below the layers hold one column per multiplet K = 1..8;
// row NNN + ROW_x:
//
//   ROW_S       NNN+1   S(K), the relative weight of multiplet K; in the same
//                       row COL_HKMAX (9) holds HKMAX, the largest total
//                       density of a layer, and colAngle(J) (10..13) the
//                       glancing angles J = 1..4 of the spectra engines (mrad)
//   ROW_BHF     NNN+2   hyperfine field Bhf                          tesla
//   ROW_DBHF    NNN+3   width of its distribution dBhf               tesla
//   ROW_IS      NNN+4   isomer shift                                 mm/s
//   ROW_EFG     NNN+5   quadrupole parameter                         mm/s
//   ROW_GRD     NNN+6   additional line broadening GRd               mm/s
//               NNN+7   holds no parameter
//   ROW_BE ..   NNN+8   orientation of the multiplet, used when IBHF = 2:
//   ROW_WID     ..+12   BE, GA, RAND, PLAN, WID                      deg, deg, -, -, deg
//   ROW_AETA    NNN+13  asymmetry parameter of the field gradient (0..1)
//   ROW_AGAL .. NNN+14  the four angles that orient the field gradient:
//   ROW_AGAMA   ..+17   A_gal, A_alfa, A_beta, A_gama                degrees
//
// Rows beyond NNN + ROW_LAST hold no parameter.
#pragma once

#include "core/farray.h"
#include "core/limits.h"

namespace orv {

// One parameter table, stored column by column: cell (i, j) is element
// (j-1)*97 + i of the Fortran numbering.
using PTABLE = F2<float, TABROWS, TABCOLS>;

// Columns of a layer row.
inline constexpr int COL_H1A = 1;
inline constexpr int COL_ELDRE = 2;
inline constexpr int COL_ELDIM = 3;
constexpr int colV(int K) { return 3 + K; }
inline constexpr int COL_BE = 12;  // first of the five orientation columns
inline constexpr int COL_GA = 13;
inline constexpr int COL_RAND = 14;
inline constexpr int COL_PLAN = 15;
inline constexpr int COL_WID = 16;
inline constexpr int COL_ZD1 = 17;
inline constexpr int COL_ZD2 = 18;
inline constexpr int COL_WIDTH = 19;
constexpr int colZDV(int K) { return 19 + K; }

// Columns of row NNN + ROW_S besides the weights S(K) in columns K.
inline constexpr int COL_HKMAX = 9;
constexpr int colAngle(int J) { return 9 + J; }

// Rows below the layers, as offsets from NNN.
inline constexpr int ROW_S = 1;
inline constexpr int ROW_BHF = 2;  // first of the five hyperfine rows
inline constexpr int ROW_DBHF = 3;
inline constexpr int ROW_IS = 4;
inline constexpr int ROW_EFG = 5;
inline constexpr int ROW_GRD = 6;
inline constexpr int ROW_BE = 8;  // first of the five orientation rows
inline constexpr int ROW_GA = 9;
inline constexpr int ROW_RAND = 10;
inline constexpr int ROW_PLAN = 11;
inline constexpr int ROW_WID = 12;
inline constexpr int ROW_AETA = 13;  // first of the five asymmetry rows
inline constexpr int ROW_AGAL = 14;
inline constexpr int ROW_AALFA = 15;
inline constexpr int ROW_ABETA = 16;
inline constexpr int ROW_AGAMA = 17;
inline constexpr int ROW_LAST = ROW_AGAMA;

// Each of the three blocks of five (hyperfine, orientation, asymmetry) and
// the orientation columns of the layer rows run in one fixed order.
inline constexpr int BLOCK = 5;

// The rows whose sign carries physics: the isomer shift and the quadrupole
// parameter may be negative; every other cell a fit moves is a size, an
// angle or a fraction that the conversion folds or clamps.
constexpr bool signedRow(int row, int NNN) { return row == NNN + ROW_IS || row == NNN + ROW_EFG; }

// Copies rows 1..lastRow of columns 1..lastCol of `from` into `to`; the other
// cells of `to` stay as they are. The whole table: (TABROWS, TABCOLS).
template <class T, int R, int C>
void copyCells(F2<T, R, C>& to, const F2<T, R, C>& from, int lastRow, int lastCol) {
  ORV_INDEX_CHECK(lastRow, 0, R);
  for (int j = 1; j <= lastCol; ++j) {
    const T* src = from.column(j);
    T* dst = to.column(j);
    for (int i = 0; i < lastRow; ++i) dst[i] = src[i];
  }
}

}  // namespace orv
