// What the two CEMS programs read beyond the shared frame: the CEMS option
// file (CEMS.INP, named on EXEC.INP line 8), the measured conversion-electron
// spectrum (counts per channel) with its velocity scale and comparison
// window, and the velocity grid on which the yield is computed.
//
// Channels are counted from 1; channel i lies at the velocity
// (i - chan0)*Hmms/Hchan mm/s. The files keep channel order; the comparison
// and the interpolation work on the channels sorted by rising velocity, so a
// falling channel scale (negative Hmms or Hchan) is handled like its mirror.
#pragma once

#include "core/farray.h"
#include "core/limits.h"
#include "core/textout.h"
#include "engines/common/reader.h"

namespace orv {

inline constexpr const char* EXPER_FILE = "exper.res";

// The CEMS options (CEMS.INP).
struct CEMSOPTS {
  int NSPCE = 0;       // 0: no measured spectrum (theory only)
  float GS = 0;        // half-width of the source line, mm/s
  float EMAX = 0;      // half-range of the velocity grid, mm/s
  int IMM = 0;         // points of the velocity grid, 2..1024
  FileName expName;    // the measured spectrum (line 7, the whole line)
  int JEXPC = 0;       // channels taken from it, 1..1024
  float Hmms = 0;      // velocity span of the channel scale, mm/s
  float Hchan = 0;     // channels that Hmms spans
  float chan0 = 0;     // channel of zero velocity
  float E1lim = 0, E2lim = 0;  // comparison window, mm/s
  float JFITC = 0;     // weight power of the merit: weights 1/y^JFITC
  int lineNSPCE = 0;   // the line NSPCE was read from
};

// The measured spectrum (filled only when NSPCE is not 0).
struct CEMSEXP {
  int JEXP = 0;                 // channels, = JEXPC
  F1<float, MAXSPC> X;          // channel velocities, mm/s, channel order
  F1<float, MAXSPC> Y;          // (count - YEN)/(YEM - YEN), channel order; 0 for a dead channel
  float YEN = 0, YEM = 0;       // smallest and largest raw count of the live channels
  // Dead channels: a count that is not a normal positive number (0, a
  // negative or a subnormal count) is taken as 0 counts; such a channel
  // takes no part in YEN, YEM and the merit, and CEMorig.res leaves it out.
  F1<bool, MAXSPC> dead;
  int NDEAD = 0;
  // The channels by rising velocity: rank k is channel order(k), with the
  // velocity XR(k) and the normalised count YR(k).
  F1<int, MAXSPC> order;
  F1<float, MAXSPC> XR, YR;
  int JZ1 = 0, JZ2 = 0;         // comparison window in ranks, JZ1..JZ2
  int first = 0, last = 0;      // the same as channels (lowest and highest channel of the window)
};

// The velocity grid of the yield (the CEMS form of SPECTRA).
struct CEMSGRID {
  int IMM = 0;
  float step = 0;               // 2 EMAX/IMM
  F1<float, MAXSPC> XXM;        // -EMAX + i*step, i = 1..IMM: the grid holds +EMAX, not -EMAX
  int LS = 0;                   // kernel points of the source line: trunc(10 GS/step), at most INT_MAX
};

// CEMS.INP into o, echoed. Lines 7 to 14 are read only when NSPCE is not 0.
// A value the computation cannot use ends the run with an InputError naming
// the file, the line, the value and its limit: IMM outside 2..1024, EMAX not
// positive, GS negative; with a measured spectrum JEXPC outside 1..1024,
// Hmms or Hchan equal to 0.
void RDCEMSINP(const FileName& name, Protocol& pr, CEMSOPTS& o);

// The grid of o (step, XXM, LS), echoed.
void makeCemsGrid(const CEMSOPTS& o, Protocol& pr, CEMSGRID& g);

// The comparison window on velocities x(1..n) that rise: JZ1 the last point
// below E1lim (1 when there is none), JZ2 the last point below E2lim (0 when
// there is none).
void findCemsWindow(const float* x, int n, float E1lim, float E2lim, int& JZ1, int& JZ2);

// The measured spectrum named in o: exactly JEXPC counts, any number per
// line, normalised to 0..1 by the extremes YEN and YEM of the live channels,
// with the channel velocities and the comparison window; echoed. A count
// that is not a normal positive number makes its channel dead (normalised
// 0, left out of YEN, YEM and the merit), with one warning on the console
// and in the protocol naming the file, the first dead channel and its line.
// The run ends with an InputError naming the file when it is missing, holds
// fewer than JEXPC counts (the count found is named), holds text among them
// (line and text named), holds no positive count or equal positive counts
// only; and naming CEMS.INP lines 12 and 13 when the window holds fewer than
// 3 channels with a count above the lowest. Window channels beyond +-EMAX
// (where the theory is extrapolated) give one protocol and console warning.
void RDCEMSEXP(const CEMSOPTS& o, const FileName& cemsName, Protocol& pr, CEMSEXP& e);

// exper.res: one line per channel, its velocity and normalised count in free
// form.
void WREXPER(const CEMSEXP& e);

}  // namespace orv
