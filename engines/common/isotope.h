// The isotope constants of a run (Tconst.INI) and what follows from them:
// wavelength, wave number, resonant cross-section and the amplitude factor of
// the resonant susceptibility.
#pragma once

#include "core/records.h"
#include "core/textout.h"
#include "engines/common/reader.h"

namespace orv {

// How a program reads and echoes the constants file.
//  Nuclear    the nuclear reflectivity programs: the whole file, wavelength
//             straight from the photon energy;
//  Moessbauer the spectra and CEMS programs: the whole file, the velocity
//             scale AT and the lifetime of the excited level echoed;
//  XRay       the X-ray programs: lines 1 and 2 only, any isotope accepted.
enum class ConstVariant { Nuclear, Moessbauer, XRay };

// Reads the open constants file into iso and echoes it. The file is opened by
// the caller, before the protocol is created, so that a missing Tconst.INI
// ends the run before the protocol file exists.
// The Moessbauer variants accept only the 1/2 -> 3/2 transition that the
// kernels compute; a zero ERES or DENOM and ALFA = -1 end the run, since the
// derived values divide by them.
void RDCONST(InputFile& in, Protocol& pr, ConstVariant variant, ISOCONST& iso);

}  // namespace orv
