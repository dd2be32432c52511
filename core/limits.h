// The fixed capacities of the engines. Every record is sized by these, and the
// readers refuse input beyond them instead of writing past an end.
#pragma once

namespace orv {

inline constexpr int MAXLAY = 80;      // layers of a model, substrate included
inline constexpr int MAXMULT = 8;      // hyperfine multiplets
inline constexpr int MAXSUB = 300;     // sublayers after discretisation
inline constexpr int TABROWS = 97;     // parameter table rows (80 layers + 17 multiplet rows)
inline constexpr int TABCOLS = 27;     // parameter table columns
inline constexpr int MAXANG = 900;     // points of a nuclear reflectivity curve
inline constexpr int MAXXRAY = 3500;   // points of an X-ray reflectivity curve
inline constexpr int MAXSPC = 1024;    // points of a Moessbauer spectrum
inline constexpr int MAXEINT = 512;    // points of the energy-integration grid
inline constexpr int MAXDIST = 101;    // points of the hyperfine-field distribution
inline constexpr int MAXJAV1 = 50;     // half of MAXDIST - 1
inline constexpr int MAXCORR = 16;     // correlation pairs, the ending pair included
inline constexpr int MAXCG = 10;       // ground sublevels in the coupling table (2Ig <= 9)
inline constexpr int NAMELEN = 32;     // file names in the input files

}  // namespace orv
