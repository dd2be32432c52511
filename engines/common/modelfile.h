// The model file in the LAYSPC.INF layout: RDMODEL reads it into MODEL and
// the parameter table YV at the start of a run, WRLAYSPC writes the fitted
// model back in the same layout as LAYSPC.RES, so a fit can be continued from
// its result. Each program ends LAYSPC.RES with a closing block of its own.
#pragma once

#include <functional>
#include <string>

#include "core/records.h"
#include "core/textout.h"
#include "engines/common/program.h"
#include "engines/common/reader.h"

namespace orv {

// Reads the model file `modelFile` into M and P.YV, echoes it to the
// protocol in the manner of `program` (the X-ray programs take the model
// kind M.JMODEL from columns 1 and 2 of line 1, blank or no number being 0,
// and read a model of kind 2 or more up to its layer lines only; the
// multiplet cells of the table then keep their values), computes HKS, SHsav, INORMS, ISQS and
// writes the scratch file rab.res once the whole file is read. In the simplex
// programs YVV and YVS become copies of YV in the columns of the model's
// multiplets. A value beyond the engines' limits (NNN 1..80, NM 1..8, the
// block 1 <= N1N <= N2N <= NNN, NRN 1..999 (three digits in LAYSPC.RES),
// KSTEP at most 300, IBHF 1 or 2, interface kinds 1..5) ends the run with an
// InputError naming the file, the line and the value.
//
// The echo: the nuclear programs show every header value, one combined line
// per layer, the layer totals, the period and all multiplet rows. The spectra
// programs show the layer and density lines in their model-file layout and of
// the multiplet rows only S, Bhf..GRd and A_eta; the simplex one leaves out
// the switches, the layer totals and the period, the stepwise one also the
// layer count and the block, but keeps the layer totals.
// A model file named in FILEM.INP is given as its FileName, so that a file
// that cannot be opened is reported with the line that named it.
void RDMODEL(const std::string& modelFile, MODEL& M, PARTAB& P, Protocol& prot, Program program);
void RDMODEL(const FileName& modelFile, MODEL& M, PARTAB& P, Protocol& prot, Program program);

// The period of the repeated block from the model's current thicknesses: the
// sum of H1A over N1N..N2N in single precision (RDMODEL keeps it as SHsav).
float periodOf(const MODEL& M);

// The two fixed-width lines a model file holds per layer, also used by the
// sublayer echo of the final calculation.
Line layerLine(int N, double H1A, double ELDRE, double ELDIM, double ZD1, double ZD2, double WIDTH, int KIND1,
               int KIND2, int KSTEP);
Line densityLine(int N, const float* V8, float BEdeg, float GAdeg, float RAND, float PLAN, float WIDdeg);
inline constexpr const char* LAYER_TITLE =
    "       H1A           EL.DENS.        ZD1       ZD2     WIDTH    KIND1 KIND2 KSTEP";
// "DENSITIS": the title line of the file layout, spelt so on purpose.
inline constexpr const char* DENSITY_TITLE =
    "                       V[K,N]   MULTIPLET DENSITIS              (and if IBHF=1:)  BE    GA     Rand  "
    "Plane    WID";
// The same title with the indices as V[N,K], as the CEMS and X-ray programs
// write it.
inline constexpr const char* DENSITY_TITLE_NK =
    "                       V[N,K]   MULTIPLET DENSITIS              (and if IBHF=1:)  BE    GA     Rand  "
    "Plane    WID";

// The program's own last lines of LAYSPC.RES.
using ClosingBlock = std::function<void(TextOut&)>;

// Writes LAYSPC.RES from the final model M and the final table T, in the
// manner of `program`: the layer lines take their orientation columns from
// the orientation entries of MODEL converted back to degrees (simplex
// programs; with IBHF = 2 the multiplets' sets stand in the first eight
// layers) or from the orientation columns of the final table (stepwise
// programs), and the fixed text of the IBHF line is the program's own.
void WRLAYSPC(const MODEL& M, const PTABLE& T, Program program, const ClosingBlock& closing);

// What the closing block of the two nuclear reflectivity programs shows.
struct NuclearClosing {
  Program program = Program::PellamSx;
  FileName modelName, xrayName, nuclName;
  float JFITP = 0, JFITD = 0;
  float FJEPP = 0, FJEPD = 0;
  float EPSSP = 0, EPSSD = 0, EPSSS = 0;
  float ACOMP1 = 0, ACOMP2 = 0, ACOMP1D = 0, ACOMP2D = 0;
  float AcorS = 0, AcorSD = 0;
};

// The closing block of PellamSx or Pellam, with the program's labels; its two
// angular-shift lines also go to the protocol.
ClosingBlock nuclearClosingBlock(const NuclearClosing& values, Protocol& prot);

// What the closing block of the X-ray programs shows: the files, the fit mode,
// the background and merit of the final calculation, the clamped comparison
// limits and the angular shift; `period` is the thickness of the repeated
// block that the protocol's last line reports.
struct XrayClosing {
  Program program = Program::TobrikGr;
  FileName modelName, xrayName;
  float JFITP = 0, AFON = 0, EPSSS = 0;
  float ACOMP1 = 0, ACOMP2 = 0;
  float AcorS = 0;
  float period = 0;
};

// The closing block of TobrikGr, TobrikSx or Tobrik, with the program's
// labels; the shift line and the line " test: SHsav (period) = " go to the
// protocol as well.
ClosingBlock xrayClosingBlock(const XrayClosing& values, Protocol& prot);

}  // namespace orv
