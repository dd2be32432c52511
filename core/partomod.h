// Conversion of a parameter table into the physical model.
//
// Before every evaluation of a fit the trial table becomes MODEL: thicknesses
// and densities non-negative, the real part of the electronic susceptibility
// non-positive and the imaginary part non-negative (both changed in the table
// at once), orientation and asymmetry angles folded into their ranges and
// converted to radians, texture and asymmetry fractions bounded, the density
// profile optionally regularised and then normalised (NORMV). Most programs
// write the constrained values back into the table, so that the table a fit
// continues from, and the fitted model it writes, hold what the physics used.
#pragma once

#include "core/records.h"
#include "core/textout.h"

namespace orv {

// How a program converts its table; one entry per program family.
struct PartomodVariant {
  bool interfaceFromTable;  // WIDTH, ZD1, ZD2, ZDV taken from their columns of the layer rows
  bool widthLimits;         // WIDTH limited by the thicknesses of the layer and the one above
  bool rescaleBlock;        // block thicknesses rescaled to keep the period SHsav
  bool glancingAngles;      // row NNN + ROW_S, columns colAngle(1..4): glancing angles in mrad
  bool writeBack;           // constrained values written back into the table
  bool densityProtocol;     // densities echoed to the protocol as clamped and after NORMV
};

// PellamSx.
inline constexpr PartomodVariant PARTOMOD_SIMPLEX_NUCLEAR{true, false, false, false, true, false};
// Pellam; the program copies the interface columns itself (copyInterfaceColumns).
inline constexpr PartomodVariant PARTOMOD_STEPWISE_NUCLEAR{false, false, false, false, true, false};
// GostrinSx: only the in-place sign rules change the table.
inline constexpr PartomodVariant PARTOMOD_SIMPLEX_SPECTRA{true, true, true, true, false, false};
// VarnelSx: as GostrinSx, but the widths stay as the table holds them (the
// discretisation limits its own copies).
inline constexpr PartomodVariant PARTOMOD_SIMPLEX_CEMS{true, false, true, true, false, false};
// Gostrin; interface columns copied by the program.
inline constexpr PartomodVariant PARTOMOD_STEPWISE_SPECTRA{false, false, true, true, true, false};
// Varnel.
inline constexpr PartomodVariant PARTOMOD_STEPWISE_CEMS{false, false, true, true, true, true};

// Degrees to radians and back, with 2*pi rounded to single precision.
inline constexpr float DEG2RAD = 6.2831855f / 360.0f;
inline constexpr float RAD2DEG = 360.0f / 6.2831855f;

// Fills M from table T. Reads NNN, N1N, N2N, NRN, NM, IBHF, INORM, ISQ, SHsav
// and HKS from M. ip1 is the column the step driver varies and ISGN1 its
// regularisation switch (< 0: all multiplet columns); SIG > 0 with a density
// column (colV(1..8)) regularises the profile. The simplex programs pass column 1.
// prot receives the density echo of the variants that write one.
void PARTOMOD(PTABLE& T, MODEL& M, int ip1, int ISGN1, float SIG, const PartomodVariant& variant,
              Protocol& prot);

// The stepwise programs take the interface columns (ZD1, ZD2, WIDTH, ZDV) from
// their table right after each conversion.
void copyInterfaceColumns(const PTABLE& T, MODEL& M);

}  // namespace orv
