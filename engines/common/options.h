// The two option files of a run: the reflectivity options (Refl.INP, named on
// EXEC.INP line 5) and the calculation options (Calcul.INP, EXEC.INP line 3),
// with the energy grid of the integration and the calculation angle grid.
#pragma once

#include <string>

#include "core/farray.h"
#include "core/limits.h"
#include "core/textout.h"
#include "engines/common/program.h"
#include "engines/common/reader.h"

namespace orv {

// Reflectivity options. Angles in mrad.
struct RUNOPTS {
  int NSPCEX = 0;        // prompt (X-ray) experiment flag, 0 = none
  FileName xrayFile;     // measured X-ray curve
  int NSPCEN = 0;        // delayed (nuclear) experiment flag, 0 = none
  FileName nuclFile;     // measured nuclear curve
  float UT0 = 0;         // calculation grid: first angle
  float Ustep = 0;       //   step
  int Nstep = 0;         //   points
  float DIV = 0;         // half the beam divergence (the file holds the full value)
  int NDIV = 11;         // points of the divergence averaging
  float ANGBEAM = 0;     // angle below which the footprint correction applies
  float JFITP = 0;       // fit mode of the prompt curve
  float ACOMP1 = 0, ACOMP2 = 0;    // prompt comparison window
  float EPFINP = 0;
  float DcorrIniP = 0;   // first step of the prompt angular-shift search
  float JFITD = 0;       // fit mode of the delayed curve
  float ACOMP1D = 0, ACOMP2D = 0;  // delayed comparison window
  float EPFIND = 0;      // relative merit change that ends a stepwise parameter
  float DcorrIniD = 0;   // first step of the delayed angular-shift search
  float FJEPP = 0, FJEPD = 0;      // weights of the prompt and delayed merits
  float EminI = 0, EmaxI = 0, EstepI = 0;  // integration range, mm/s

  // The lines of the file that hold the calculation grid (the nuclear grid
  // in the nuclear programs) and the comparison limits, for the messages of
  // the checks made after they are read.
  struct Lines {
    int Ustep = 0, Nstep = 0, ACOMP1 = 0, ACOMP2 = 0, ACOMP1D = 0, ACOMP2D = 0, JFITP = 0, UT0 = 0, EPFINP = 0;
    int JFITD = 0, NSPCEX = 0, NSPCEN = 0;
  } lines;
};

// The energy grid of the nuclear programs' integration.
struct EGRID {
  int IMM = 0;             // the points integrated over (IMMR replaces the count built)
  int built = 0;           // the points RDOPTS built
  F1<float, MAXEINT> XXM;  // mm/s
  // Where the grid is given, for the checks of the calculation option file:
  // the file, the line of EminI, and the values with their lines.
  std::string file;
  int line = 0;
  std::string given;  // "EminI = -12, EmaxI = 12, EstepI = 0.5 mm/s (lines 28 to 30)"
};

// A calculation angle grid of at most N angles.
template <int N>
struct AngleGrid {
  static constexpr int capacity = N;
  F1<float, N> UTM;    // mrad
  F1<double, N> UTMR;  // radians
};
using AGRID = AngleGrid<MAXANG>;   // the nuclear reflectivity programs
using XGRID = AngleGrid<MAXXRAY>;  // the X-ray programs

// Calculation options.
struct CALCPARAMS {
  int JWAY = 0;          // 1: 4x4 transfer matrices; otherwise the 2x2 recursion
  float EMAXR = 0;       // half-range of the spectra energy scale
  int IMMR = 0;          // points of the energy grid
  double GSR = 0;        // source-line half-width of the spectra engines, read in double precision
  int JAV1 = 0;          // half the points of the field distribution
  float SD = 0;          // distribution step in units of the field width
  int IDIST = 0;         // distribution kind
  float SIG = 0;         // width of the density regularisation, Angstrom
  int KP = 0;
  float JFIT = 0;        // fit mode (integer in the nuclear programs)
  float XEXP1 = 0, XEXP2 = 0;  // comparison window of the spectra engines, mm/s
  F1<float, 4> WEIGHT;   // weights of the spectra
  float EPFIN = 0;
  float AF = 0;
  int ITEST = 0;         // 1: check mode of the stepwise programs
  int ISTOP = 0;         // most variations of one parameter in the stepwise programs
  F1<short, MAXCORR> ICORR;  // linked column (> 0) or row (< 0)
  F1<short, MAXCORR> IMAN;   // manner of the link
  int IFC = 0;               // pairs before the ending pair

  // The lines of the file that hold the values later phases check (the
  // distribution, the grids of the spectra engines), for their messages.
  struct Lines {
    int JWAY = 0, EMAXR = 0, IMMR = 0, GSR = 0, JAV1 = 0, IDIST = 0, JFIT = 0, XEXP1 = 0, XEXP2 = 0;
  } lines;
};

// How a program reads the calculation option file.
//  Nuclear  JFIT read as an integer (truncated); IMMR replaces the point
//           count of the energy grid that RDOPTS built;
//  Spectra  JFIT read as a real; IMMR is the spectra engines' own count;
//  Cems     as Spectra, but the name of the file stands bare before the
//           values (EMAXR, IMMR and GSR are replaced by the CEMS options);
//  XRay     JFIT read as an integer (truncated); IMMR read and not used (the
//           X-ray programs have no energy grid).
enum class ParamVariant { Nuclear, Spectra, Cems, XRay };

// The reflectivity option file (30 lines) into opts, and the energy grid of
// the integration into grid, echoed with the labels of `program`. Nstep
// outside 1..MAXANG, more than one angle that does not rise (Ustep <= 0), or
// an energy grid that does not pass EmaxI within MAXEINT points,
// ends the run with an InputError.
void RDOPTS(const FileName& name, Protocol& pr, Program program, RUNOPTS& opts, EGRID& grid);

// The energy grid of the integration against the resonance lines it
// integrates, once the calculation options have set its count: a grid built
// of fewer than 3 points ends the run with an InputError naming the file and
// its lines (EminI to EstepI); a step wider than twice the natural line width
// GAMMA0 (mm/s, of the isotope constants) gives a warning (inputWarning)
// naming the same, GAMMA0 and the points integrated over: such a grid no
// longer follows a line, and the delayed curve integrated over it is wrong.
// (The examples' step of 0.1 mm/s is about one line width of 57Fe.)
void checkEnergyGrid(const EGRID& grid, const RUNOPTS& opts, double GAMMA0);

// The X-ray programs' form: lines 1 to 16 of the reflectivity option file
// only (a file of 16 lines is complete). Line 2 is the X-ray experiment flag
// (NSPCEX, echoed " number of experimental files"), line 3 its file name,
// lines 4 to 6 are skipped, and lines 7 to 16 give the angle grid, the
// divergence, the footprint angle and the comparison settings. A grid of
// Nstep outside 1..MAXXRAY angles, or of more than one angle that does not
// rise (Ustep <= 0: the divergence averaging, the interpolation and the
// footprint correction walk a rising grid), ends the run with an InputError.
void RDOPTSX(const FileName& name, Protocol& pr, RUNOPTS& opts);

// The calculation option file into calc. With ParamVariant::Nuclear, grid
// must be the grid RDOPTS built: IMMR replaces its point count, and must lie
// between 2 (an integration needs two points) and the points computed.
// A correlation list longer than MAXCORR pairs (the ending pair included)
// ends the run with an InputError.
void RDPARAM(const FileName& FILINP, Protocol& pr, ParamVariant variant, CALCPARAMS& calc, EGRID* grid);

// The calculation angle grid: Nstep angles from UT0 in steps of Ustep
// (Nstep within the grid's capacity, as the option readers ensure).
//  Nuclear  UTM(J) = (J-1)*Ustep + UT0 computed in double precision and
//           rounded; UTMR the unrounded value / 1000;
//  XRay     UTM(J) computed in single precision; UTMR = UTM(J) / 1000, so
//           the angle computed is the angle written in the result files.
enum class GridArithmetic { Nuclear, XRay };
void makeAngleGrid(const RUNOPTS& opts, float* UTM, double* UTMR, GridArithmetic how);
inline void makeAngleGrid(const RUNOPTS& opts, AGRID& grid) {
  makeAngleGrid(opts, grid.UTM.data(), grid.UTMR.data(), GridArithmetic::Nuclear);
}
inline void makeAngleGrid(const RUNOPTS& opts, XGRID& grid) {
  makeAngleGrid(opts, grid.UTM.data(), grid.UTMR.data(), GridArithmetic::XRay);
}

}  // namespace orv
