// The isotope constants of a run (Tconst.INI) and what follows from them:
// wavelength, wave number, resonant cross-section and the amplitude factor of
// the resonant susceptibility.
#pragma once

#include "core/records.h"
#include "core/textout.h"
#include "engines/common/program.h"
#include "engines/common/reader.h"

namespace orv {

// Reads the open constants file into iso and echoes it in the manner of
// `program`. The file is opened by the caller, before the protocol is
// created, so that a missing Tconst.INI ends the run before the protocol file
// exists.
//  the nuclear reflectivity programs read the whole file and take the
//    wavelength straight from the photon energy;
//  the spectra and CEMS programs read the whole file and take the wavelength
//    from the velocity scale AT, and echo the lifetime of the excited level
//    (the spectra programs with their own heading, the "CLEB2" rows of the
//    simplex program and the full line width of the stepwise one);
//  the X-ray programs read lines 1 and 2 only, and accept any isotope.
// The programs that read the whole file accept only the 1/2 -> 3/2 transition
// that the kernels compute. Values no isotope can have end the run, naming
// the file, the line and the value: ERES not above 0 or above 1000 keV (in
// every program); in the programs that read the whole file a negative
// internal conversion coefficient ALFA (line 9), a line width GAMMA0 not
// above 0 (line 10), a negative number of resonant atoms per A^3 (AMPF1,
// line 11), a Lamb-Moessbauer factor (AMPF2, line 12) or an isotopic
// abundance (AMPF3, line 13) outside 0..1, DENOM not above 0 (the
// coefficients are divided by it), a coupling coefficient that divided by
// DENOM is negative (its square root is taken) or above 100.
// Every value derived from the constants is checked as it is derived, before
// the protocol shows it: the factor AT, the wavelength and the wave number
// must be normal numbers above 0, 1/gE finite (a quadrupole splitting is
// taken in units of the magnetic one, EFG/(Bhf*gE)) (a photon energy of 1e-320 keV passes "above
// 0" but gives an infinite wavelength); in the programs that read the whole
// file the cross-section SIGMA0, the amplitude factors and the decay time or
// full line width they echo must be finite, and the square of the half-width
// GAMMA0/2 (the Lorentzians divide by it) and the line width in single
// precision normal numbers above 0. A value that is not ends the run as the
// checks above do, naming the constant it comes from, as written, with its
// line, and the derived value.
void RDCONST(InputFile& in, Protocol& pr, Program program, ISOCONST& iso);

}  // namespace orv
