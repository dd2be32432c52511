// What the nuclear fixture (tests/data/pellamsx) says of itself on every run.
#pragma once

#include <string>

namespace nucleartest {

// Its energy grid steps by 0.5 mm/s, about five natural line widths of 57Fe,
// which keeps the runs cheap; every run warns of it first, on the console and
// in the protocol (the golden protocols hold the line).
inline const std::string COARSE_GRID =
    " warning: the energy grid EminI = -10, EmaxI = 10, EstepI = 0.5 mm/s (lines 28 to 30) of 'Refl.INP' steps by "
    "more than twice the natural line width GAMMA0 = 0.0971 mm/s of Tconst.INI: the delayed curve is integrated "
    "over 41 energies, too far apart to follow a resonance line\n";

}  // namespace nucleartest
