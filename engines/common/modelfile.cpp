#include "engines/common/modelfile.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/errors.h"
#include "core/laydisc.h"
#include "core/multiplets.h"
#include "core/partomod.h"

namespace orv {

namespace {

// What the echo of the model file shows (RDMODEL).
struct ModelEcho {
  bool counts;           // NNN, the block and its repetitions
  bool switches;         // INORM, ISQ, HKMAX, NM, IBHF, and the period SHsav
  bool fileLayout;       // the layer and density lines in the model file's layout; else one combined line per layer
  bool layerTotals;      // HKS(N) of every layer
  bool orientationRows;  // the five orientation rows of the multiplets
  // The X-ray programs: line 1 holds the model kind JMODEL (echoed), and a
  // model of kind 2 or more ends after its layer lines; the period is echoed
  // at the end in a field of periodWidth with periodDecimals (0: not apart
  // from the switches), for a layer-only model too with periodLayerOnly.
  bool modelKind = false;
  int periodWidth = 0, periodDecimals = 0;
  bool periodLayerOnly = false;
};

const ModelEcho NUCLEAR_ECHO{true, true, false, true, true};
const ModelEcho SPECTRA_SIMPLEX_ECHO{true, false, true, false, false};
const ModelEcho SPECTRA_STEPWISE_ECHO{false, false, true, true, false};
const ModelEcho CEMS_ECHO{false, false, true, true, true};
const ModelEcho XRAY_GRID_ECHO{true, false, true, false, true, true, 10, 3, false};
const ModelEcho XRAY_SIMPLEX_ECHO{true, false, true, false, true, true, 10, 3, true};
const ModelEcho XRAY_STEPWISE_ECHO{true, false, true, false, true, true, 14, 6, false};

const ProgramTexts<ModelEcho> MODEL_ECHO[] = {{Program::PellamSx, NUCLEAR_ECHO},
                                              {Program::Pellam, NUCLEAR_ECHO},
                                              {Program::GostrinSx, SPECTRA_SIMPLEX_ECHO},
                                              {Program::Gostrin, SPECTRA_STEPWISE_ECHO},
                                              {Program::VarnelSx, CEMS_ECHO},
                                              {Program::Varnel, CEMS_ECHO},
                                              {Program::TobrikGr, XRAY_GRID_ECHO},
                                              {Program::TobrikSx, XRAY_SIMPLEX_ECHO},
                                              {Program::Tobrik, XRAY_STEPWISE_ECHO}};

const char* const IBHF_LINE = "         IBHF=1: Bhf-EFG we read from here; IBHF=2: BE-WID refer  to each multiplet";
const char* const IBHF_LINE_SPECTRA =
    "         IBHF=1: Bhf-EFG we read from here; IBHF=2: BE-WID refer to each multiplet";
const char* const ISQ_LINE = "   ISQ =0- V is recalculated,=1- S((K) are recalcul.,=2 -keep   HK";
const char* const ISQ_LINE_XRAY = "     ISQ  =0 V is recalculated,=1 S((K) are recalcul.,=2 keep HK  ";
const char* const LAYER_TITLE_XRAY =
    "       H1A           EL.DENS.        ZD1       ZD2     WIDTH  KIND1 KIND2 KSTEP";

// How LAYSPC.RES is written: the orientation columns of the layer lines from
// MODEL (or from the table), the fixed texts of the IBHF line, of the title
// of the density table, of the ISQ line and of the layer title, and, with
// `modelKind` (the X-ray programs), line 1 with JMODEL, the layer lines
// alone for JMODEL >= 2 and WIDTH written limited to the thicknesses it lies
// in.
struct LayspcTexts {
  bool orientationFromModel;
  const char* ibhfLine;
  const char* densityTitle = DENSITY_TITLE;
  const char* isqLine = ISQ_LINE;
  const char* layerTitle = LAYER_TITLE;
  bool modelKind = false;
};

const LayspcTexts SIMPLEX_NUCLEAR_LAYSPC{true, IBHF_LINE};
const LayspcTexts STEPWISE_NUCLEAR_LAYSPC{false, IBHF_LINE};
const LayspcTexts SIMPLEX_SPECTRA_LAYSPC{true, IBHF_LINE_SPECTRA};
const LayspcTexts STEPWISE_SPECTRA_LAYSPC{false, IBHF_LINE_SPECTRA};
const LayspcTexts SIMPLEX_CEMS_LAYSPC{true, IBHF_LINE_SPECTRA, DENSITY_TITLE_NK};
const LayspcTexts STEPWISE_CEMS_LAYSPC{false, IBHF_LINE_SPECTRA, DENSITY_TITLE_NK};
const LayspcTexts XRAY_LAYSPC{false, IBHF_LINE_SPECTRA, DENSITY_TITLE, ISQ_LINE_XRAY, LAYER_TITLE_XRAY, true};

const ProgramTexts<LayspcTexts> LAYSPC_TEXTS[] = {{Program::PellamSx, SIMPLEX_NUCLEAR_LAYSPC},
                                                  {Program::Pellam, STEPWISE_NUCLEAR_LAYSPC},
                                                  {Program::GostrinSx, SIMPLEX_SPECTRA_LAYSPC},
                                                  {Program::Gostrin, STEPWISE_SPECTRA_LAYSPC},
                                                  {Program::VarnelSx, SIMPLEX_CEMS_LAYSPC},
                                                  {Program::Varnel, STEPWISE_CEMS_LAYSPC},
                                                  {Program::TobrikGr, XRAY_LAYSPC},
                                                  {Program::TobrikSx, XRAY_LAYSPC},
                                                  {Program::Tobrik, XRAY_LAYSPC}};

// The labels of the nuclear programs' closing block.
struct NuclearClosingTexts {
  const char* xrayName;
  const char* nuclName;
  const char* fitModes;
};

const NuclearClosingTexts SIMPLEX_NUCLEAR_CLOSING{" name of X-ray refl. exp.file:    ",
                                                  " name of Nucl.refl. exp.file:    ", " PellamSx.exe:  JFITP,JFITD="};
const NuclearClosingTexts STEPWISE_NUCLEAR_CLOSING{" name of X-ray refl. exper. file:   ",
                                                   " name of Nucl. refl. exper. file:   ", " Pellam.exe:  JFITP,JFITD="};

const ProgramTexts<NuclearClosingTexts> NUCLEAR_CLOSING[] = {{Program::PellamSx, SIMPLEX_NUCLEAR_CLOSING},
                                                             {Program::Pellam, STEPWISE_NUCLEAR_CLOSING}};

// The X-ray programs' closing block: the title of the merit line, the width
// of its JFITP field, and the label of the angular shift.
struct XrayClosingTexts {
  const char* meritTitle;
  int jfitpWidth;
  const char* shiftLabel;
};

const XrayClosingTexts GRID_XRAY_CLOSING{" TobrikGr:   JFITP, AFON, EPSSS=", 8, " AcorS =    "};
const XrayClosingTexts SIMPLEX_XRAY_CLOSING{" TobrikSx.exe:   JFITP, AFON, EPSSS=", 30, " AcorS =           "};
const XrayClosingTexts STEPWISE_XRAY_CLOSING{" Tobrik.exe:   JFITP, AFON, EPSSS=", 28, " AcorS =    "};

const ProgramTexts<XrayClosingTexts> XRAY_CLOSING[] = {{Program::TobrikGr, GRID_XRAY_CLOSING},
                                                       {Program::TobrikSx, SIMPLEX_XRAY_CLOSING},
                                                       {Program::Tobrik, STEPWISE_XRAY_CLOSING}};

// JMODEL from columns 1 and 2 of line 1: blank, or no number there, is 0.
int modelKind(const FileName& line1) {
  std::string t = line1.padded().substr(0, 2);
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return 0;
  t = t.substr(a, t.find_last_not_of(' ') + 1 - a);
  long long v = 0;
  return parseInteger(t, v) ? static_cast<int>(v) : 0;
}

// The interface width as LAYSPC.RES shows it: a zone lies half in the layer
// and half in the layer above, so it is at most the layer's own thickness
// (not for the substrate), at most the thickness of the layer above (not for
// the first layer) and, at the top of a repeated block, at most the last
// layer of the block, which lies above it in the next period.
double limitedWidth(const MODEL& M, int N) {
  double w = M.WIDTH(N);
  if (N < M.NNN && w > M.H1A(N)) w = M.H1A(N);
  if (N > 1 && w > M.H1A(N - 1)) w = M.H1A(N - 1);
  if (M.NRN > 1 && N == M.N1N && w > M.H1A(M.N2N)) w = M.H1A(M.N2N);
  return w;
}

// A value beyond the engines' limits, named with its file and line.
[[noreturn]] void limitError(const InputFile& f, const std::string& what, long long value,
                             const std::string& allowed) {
  f.fail("", what + " = " + std::to_string(value) + " is outside " + allowed);
}

void checkRange(const InputFile& f, const std::string& what, int value, int lo, int hi) {
  if (value < lo || value > hi)
    limitError(f, what, value, std::to_string(lo) + ".." + std::to_string(hi));
}

// Row number, two blanks and eight values of one multiplet row.
Line multipletRow(int row, const float* v, int w, int d) {
  Line l;
  l.I(row, 3).X(2);
  for (int K = 0; K < MAXMULT; ++K) l.F(v[K], w, d);
  return l;
}

// A fixed-point field of LAYSPC.RES that the reader must be able to take
// back: a value that fills its field (or overflows it) would run into the
// field before it, so it gets the room it needs after one blank. Values that
// fit are written exactly as the field says. A value that is not finite
// leaves its field blank in the file (Line::F), as every result field does.
Line& sepF(Line& l, double v, int w, int d) {
  if (!std::isfinite(v)) return l.F(v, w, d);
  std::string s = fmtF(v, w, d);
  if (s[0] != ' ') {
    int wide = w;
    do s = fmtF(v, ++wide, d);
    while (s[0] != ' ' && wide < w + 40);
  }
  return l.A(s);
}

}  // namespace

Line layerLine(int N, double H1A, double ELDRE, double ELDIM, double ZD1, double ZD2, double WIDTH, int KIND1,
               int KIND2, int KSTEP) {
  Line l;
  l.I(N, 5);
  sepF(l, H1A, 10, 4);
  sepF(l, ELDRE, 10, 3);
  sepF(l, ELDIM, 8, 3);
  sepF(l, ZD1, 11, 3);
  sepF(l, ZD2, 10, 3);
  sepF(l, WIDTH, 10, 3);
  return l.I(KIND1, 6).I(KIND2, 6).I(KSTEP, 6);
}

Line densityLine(int N, const float* V8, float BEdeg, float GAdeg, float RAND, float PLAN, float WIDdeg) {
  Line l;
  l.I(N, 5).X(2);
  for (int K = 0; K < MAXMULT; ++K) sepF(l, V8[K], 9, 5);
  sepF(l, BEdeg, 7, 1);
  sepF(l, GAdeg, 7, 1);
  sepF(l, RAND, 9, 3);
  sepF(l, PLAN, 6, 3);
  sepF(l, WIDdeg, 7, 1);
  return l;
}

float periodOf(const MODEL& M) {
  float period = 0;
  for (int N = M.N1N; N <= M.N2N; ++N) period = static_cast<float>(period + M.H1A(N));
  return period;
}

namespace {

// The end of the reading: the period echo of the X-ray programs, the scratch
// file with the repetitions and the simplex programs' tables.
void finishModel(MODEL& M, PARTAB& P, const ModelEcho& echo, bool simplex, Protocol& prot) {
  M.SHsav = periodOf(M);
  if (echo.periodWidth > 0 && (M.JMODEL < 2 || echo.periodLayerOnly)) {
    prot.put(Line().A(" SHsav (period) = ").F(M.SHsav, echo.periodWidth, echo.periodDecimals));
    prot.empty();
  }

  // The scratch file with the repetitions, once the whole model is read: a
  // model that cannot be read leaves no file behind.
  {
    TextOut rab("rab.res");
    rab.put(Line().X(1).I(M.NRN, 2).A(" times   "));
    rab.close();
  }

  if (simplex) {
    // The trial and start tables hold the columns of the model's multiplets;
    // the ZDV columns of unused multiplets stay 0.
    const PTABLE& YV = P.YV;
    for (int j = 1; j <= TABCOLS; ++j)
      for (int i = 1; i <= TABROWS; ++i) {
        const float v = j <= colZDV(M.NM) ? YV(i, j) : 0.0f;
        P.YVV(i, j) = v;
        P.YVS(i, j) = v;
      }
  }
}

}  // namespace

namespace {

// The density normalisation of the resonant programs, made from the model as
// read before any result file: every sum it takes in single precision must
// hold, and the weights S(K) and densities V(K,N) it leaves must be finite.
// A density that passes the reading (3e38 is a single-precision number) but
// whose sums do not would give weights that are not numbers, or densities
// scaled to 0 or recalculated to infinity, and the run would go on with a
// model that is not the one in the file. `densityLines` holds the line of
// each layer's densities, `weightsLine` that of the weights, `hkmaxLine`
// that of HKMAX.
void checkDensitySums(const InputFile& f, const MODEL& M, const int* densityLines, int weightsLine, int hkmaxLine) {
  const std::string beyond =
      " is more than single precision holds (" + fmtG(std::numeric_limits<float>::max()) + ")";
  const DensitySum sum = densitySumBeyondSingle(M.NNN, M.NM, M.N1N, M.N2N, M.NRN, M.H1A, M.V);
  const std::string normalised = ": the weights S(K) and the normalisation of the densities are computed from it";
  auto layerTerm = [&](int K, int N) {
    return "the density " + fmtG(M.V(K, N)) + " of multiplet " + std::to_string(K) + " in layer " +
           std::to_string(N) + " (" + fmtG(M.H1A(N)) + " A thick)";
  };
  switch (sum.kind) {
    case DensitySum::Held: break;
    case DensitySum::LayerTotal:
      InputFile::failAt(f.name(), densityLines[sum.N], "a density line",
                        "the sum of the densities of layer " + std::to_string(sum.N) + beyond +
                            ": its total density HKS and the normalisation of the densities are computed from it");
    case DensitySum::Area:
      InputFile::failAt(f.name(), densityLines[sum.N], "a density line",
                        "the area of multiplet " + std::to_string(sum.K) +
                            " (its density times the thickness, summed over the layers)" + beyond + ", with " +
                            layerTerm(sum.K, sum.N) + normalised);
    case DensitySum::AllAreas:
      InputFile::failAt(f.name(), densityLines[sum.N], "a density line",
                        "the sum of the areas of the " + std::to_string(M.NM) +
                            " multiplets (density times thickness, summed over the layers)" + beyond +
                            normalised);
  }

  // The normalisation itself, on copies, as the conversion of the start
  // table makes it: with ISQ = 0 the areas follow the weights, and then
  // (INORM other than 3) the densities are scaled to HKMAX. The densities it
  // leaves are normalised once more on the sublayers of the stack, so their
  // sums must hold too. Multiplet K of the first density or weight not
  // finite, NM + 1 for sums that do not hold, or 0.
  const float HKMAX = M.HKMAX < 0 ? 0.01f : M.HKMAX;
  auto notFinite = [&](int INORM) {
    F1<float, MAXMULT> S;
    for (int K = 1; K <= MAXMULT; ++K) S(K) = std::fabs(M.S(K));
    F2<float, MAXMULT, MAXLAY> V = M.V;
    NORMV(M.ISQ, INORM, HKMAX, M.NNN, M.NNN, M.NM, M.N1N, M.N2N, M.NRN, M.H1A, S, V, M.HKS);
    for (int K = 1; K <= M.NM; ++K) {
      bool finite = std::isfinite(S(K));
      for (int N = 1; N <= M.NNN; ++N) finite = finite && std::isfinite(V(K, N));
      if (!finite) return K;
    }
    if (densitySumBeyondSingle(M.NNN, M.NM, M.N1N, M.N2N, M.NRN, M.H1A, V).kind != DensitySum::Held)
      return M.NM + 1;
    return 0;
  };
  const int K = notFinite(M.INORM);
  if (K == 0) return;
  // What is not finite, named by the first failure's multiplet, and how.
  auto what = [&](int k, const std::string& made) {
    return k > M.NM ? "the densities" + made + " sum to more than single precision holds"
                    : "the densities of multiplet " + std::to_string(k) + made + " are not finite in single precision";
  };
  const int byWeights = notFinite(3);
  if (M.ISQ == 0 && byWeights != 0)
    InputFile::failAt(f.name(), weightsLine, "the weights S(K)",
                      "with ISQ = 0 the areas follow the weights S(K), and " +
                          what(byWeights, byWeights > M.NM ? std::string(" normalised to them")
                                                           : ", made " + fmtG(std::fabs(M.S(byWeights))) + "/" +
                                                                 fmtG(std::fabs(M.S(1))) +
                                                                 " times the area of multiplet 1,"));
  InputFile::failAt(f.name(), hkmaxLine, "HKMAX",
                    what(K, " scaled to HKMAX = " + fmtG(M.HKMAX) + " (INORM = " + std::to_string(M.INORM) + ")"));
}

void readModel(InputFile& f, MODEL& M, PARTAB& P, Protocol& prot, Program program) {
  const ModelEcho& echo = textsOf(MODEL_ECHO, program, "RDMODEL");
  const bool simplex = fitDriver(program) == FitDriver::Simplex;
  PTABLE& YV = P.YV;
  M.JMODEL = 0;
  if (echo.modelKind) {
    M.JMODEL = modelKind(f.fixedName("line 1 (JMODEL)"));
    prot.empty();
    prot.put(Line().A(" JMODEL = ").I(M.JMODEL, 3));
  } else {
    f.skip();
  }
  f.skip();

  f.read("NNN", M.NNN);
  checkRange(f, "NNN (number of layers)", M.NNN, 1, MAXLAY);
  f.read("N1N, N2N", M.N1N, M.N2N);
  checkRange(f, "N1N (first layer of the repeated block)", M.N1N, 1, M.NNN);
  checkRange(f, "N2N (last layer of the repeated block)", M.N2N, M.N1N, M.NNN);
  f.read("NRN", M.NRN);
  // LAYSPC.RES holds NRN in three digits: a larger one could not be read back.
  checkRange(f, "NRN (number of repetitions)", M.NRN, 1, 999);
  if (echo.counts) {
    prot.empty();
    prot.put(Line().A(" number of layers NNN = ").I(M.NNN, 3));
    prot.put(Line().A(" limits and number of repetitions ").I(M.N1N, 3).I(M.N2N, 3).I(M.NRN, 3));
  }

  f.read("INORM", M.INORM);
  if (echo.switches) prot.ff("now INORM", M.INORM);
  f.read("ISQ", M.ISQ);
  if (echo.switches) prot.ff("now ISQ", M.ISQ);
  M.ISQS = M.ISQ >= 2 ? 1 : M.ISQ;
  M.INORMS = M.INORM == 4 ? 2 : M.INORM;

  f.read("HKMAX", M.HKMAX);
  const int hkmaxLine = f.lineNumber();
  if (echo.switches) {
    prot.empty();
    prot.put(Line().A(" HKMAX=").F(M.HKMAX, 10, 4));
  }
  f.read("NM", M.NM);
  checkRange(f, "NM (number of multiplets)", M.NM, 1, MAXMULT);
  if (echo.switches) {
    prot.empty();
    prot.put(Line().A(" number of multiplets").I(M.NM, 3));
  }
  f.read("IBHF", M.IBHF);
  checkRange(f, "IBHF", M.IBHF, 1, 2);
  if (echo.switches) prot.ff("now IBHF", M.IBHF);

  double number = 0;  // the row or layer number that starts a value line
  f.skip();
  for (int N = 1; N <= M.NNN; ++N) {
    // The layer values go into the single-precision table YV.
    f.read("a layer line", number, singleField(M.H1A(N)), singleField(M.ELDRE(N)), singleField(M.ELDIM(N)),
           singleField(M.ZD1(N)), singleField(M.ZD2(N)), singleField(M.WIDTH(N)), M.KIND1(N), M.KIND2(N),
           M.KSTEP(N));
    checkRange(f, "KIND1 of layer " + std::to_string(N), M.KIND1(N), KIND_LINEAR, KIND_FERMI);
    checkRange(f, "KIND2 of layer " + std::to_string(N), M.KIND2(N), KIND_LINEAR, KIND_FERMI);
    // A zone of more sublayers than a whole stack holds can never be built
    // (and the count is rounded up to an even one).
    if (M.KSTEP(N) > MAXSUB)
      limitError(f, "KSTEP of layer " + std::to_string(N), M.KSTEP(N),
                 "what a stack holds (at most " + std::to_string(MAXSUB) + " sublayers)");
    YV(N, COL_H1A) = static_cast<float>(M.H1A(N));
    YV(N, COL_ELDRE) = static_cast<float>(M.ELDRE(N));
    YV(N, COL_ELDIM) = static_cast<float>(M.ELDIM(N));
    YV(N, COL_ZD1) = static_cast<float>(M.ZD1(N));
    YV(N, COL_ZD2) = static_cast<float>(M.ZD2(N));
    YV(N, COL_WIDTH) = static_cast<float>(M.WIDTH(N));
    if (echo.fileLayout)
      prot.put(layerLine(N, M.H1A(N), M.ELDRE(N), M.ELDIM(N), M.ZD1(N), M.ZD2(N), M.WIDTH(N), M.KIND1(N),
                         M.KIND2(N), M.KSTEP(N)));
  }

  if (echo.modelKind && M.JMODEL >= 2) {
    // A layer-only model: the multiplet blocks are not in the file, and the
    // multiplet cells of the table keep their values.
    finishModel(M, P, echo, simplex, prot);
    return;
  }
  // A file that ends from here on may be a model of the layer lines alone.
  if (echo.modelKind)
    f.noteAtEnd("line 1 gives JMODEL = " + std::to_string(M.JMODEL) +
                ", a full model, whose multiplet blocks follow the layer lines; a model of the layer lines alone "
                "needs 2 in columns 1-2 of line 1");
  else
    f.noteAtEnd("this program reads a full model, whose multiplet blocks follow the layer lines (line 1 is not "
                "read: a model of the layer lines alone, with 2 in columns 1-2 of line 1, serves the X-ray "
                "programs only)");

  f.skip();
  int densityLines[1 + MAXLAY] = {};
  for (int N = 1; N <= M.NNN; ++N) {
    float o[BLOCK];
    f.read("a density line", number, M.V(1, N), M.V(2, N), M.V(3, N), M.V(4, N), M.V(5, N), M.V(6, N), M.V(7, N),
           M.V(8, N), o[0], o[1], o[2], o[3], o[4]);
    densityLines[N] = f.lineNumber();
    for (int K = 1; K <= MAXMULT; ++K) YV(N, colV(K)) = M.V(K, N);
    for (int j = 0; j < BLOCK; ++j) YV(N, COL_BE + j) = o[j];
    if (echo.fileLayout) {
      prot.put(densityLine(N, M.V.column(N), o[0], o[1], o[2], o[3], o[4]));
      continue;
    }
    Line l;
    l.I(N, 2).F(M.H1A(N), 8, 3).F(M.ELDRE(N), 7, 2).F(M.ELDIM(N), 5, 2);
    for (int K = 1; K <= MAXMULT; ++K) l.F(M.V(K, N), 7, 4);
    l.F(o[0], 7, 1).F(o[1], 7, 1).F(o[2], 8, 3).F(o[3], 6, 3).F(o[4], 7, 1);
    l.F(M.ZD1(N), 9, 2).F(M.ZD2(N), 7, 2).F(M.WIDTH(N), 7, 2);
    l.I(M.KIND1(N), 6).I(M.KIND2(N), 6).I(M.KSTEP(N), 6);
    prot.put(l);
  }

  for (int N = 1; N <= M.NNN; ++N) {
    float t = 0;
    for (int K = 1; K <= M.NM; ++K) t += M.V(K, N);
    M.HKS(N) = t;
    if (echo.layerTotals) prot.ff(" N,HKS(N)=", N, M.HKS(N));
  }

  M.SHsav = periodOf(M);
  if (echo.switches) {
    prot.put(Line().A(" SHsav (period) = ").F(M.SHsav, 10, 3));
    prot.empty();
  }
  prot.ff("    now spc.parameters from Layspc.INF   ");

  // Multiplet rows: the row number, then NM values on the weight and
  // hyperfine lines, eight on the others. Values missing from a line are
  // taken from the next one.
  float row[1 + MAXMULT];
  auto readRow = [&](const char* what, F1<float, MAXMULT>& dst, int n) {
    f.readArray(what, row, 1 + n);
    for (int K = 1; K <= n; ++K) dst(K) = row[K];
  };
  for (int K = 1; K <= MAXMULT; ++K) M.S(K) = M.Bhf(K) = M.dBhf(K) = M.IS(K) = M.EFG(K) = M.GRd(K) = 0;

  f.skip();
  readRow("the weights S(K)", M.S, M.NM);
  const int weightsLine = f.lineNumber();
  prot.put(" S(K)-ratio of partial spectra areas");
  prot.put(multipletRow(M.NNN + ROW_S, M.S.data(), 9, 5));
  prot.empty();

  f.skip();
  F1<float, MAXMULT>* hyperfine[BLOCK] = {&M.Bhf, &M.dBhf, &M.IS, &M.EFG, &M.GRd};
  const char* hfNames[BLOCK] = {"Bhf", "dBhf", "IS", "EFG", "GRd"};
  const char* hfLabels[BLOCK] = {"    Bhf(T)", "    dBhf(T)", "    IS(mm/s)", "    EFG(mm/s)", "    GRd(mm/s)"};
  for (int r = 0; r < BLOCK; ++r) readRow(hfNames[r], *hyperfine[r], M.NM);
  for (int r = 0; r < BLOCK; ++r) {
    prot.put(multipletRow(M.NNN + ROW_BHF + r, hyperfine[r]->data(), 9, 5).A(hfLabels[r]));
    if (r == 0) prot.empty();
  }

  prot.empty();
  f.skip();
  F1<float, MAXLAY>* orient[BLOCK] = {&M.BE, &M.GA, &M.RAND, &M.PLAN, &M.WID};
  const char* orNames[BLOCK] = {"BE", "GA", "RAND", "PLAN", "WID"};
  const char* orLabels[BLOCK] = {"    BE", "    GA", "    RAND", "    PLAN", "    WID"};
  const int orDec[BLOCK] = {1, 1, 3, 3, 1};
  for (int r = 0; r < BLOCK; ++r) {
    f.readArray(orNames[r], row, 1 + MAXMULT);
    for (int K = 1; K <= MAXMULT; ++K) (*orient[r])(K) = row[K];
  }
  if (echo.orientationRows)
    for (int r = 0; r < BLOCK; ++r)
      prot.put(multipletRow(M.NNN + ROW_BE + r, orient[r]->data(), 9, orDec[r]).A(orLabels[r]));

  f.skip();
  for (int N = 1; N <= M.NNN; ++N) {
    int k[1 + MAXMULT];
    f.readArray("a KINDV line", k, 1 + MAXMULT);
    for (int K = 1; K <= MAXMULT; ++K) M.KINDV(K, N) = k[K];
    for (int K = 1; K <= M.NM; ++K)
      checkRange(f, "KINDV of multiplet " + std::to_string(K) + " in layer " + std::to_string(N), k[K], KIND_LINEAR, KIND_FERMI);
  }
  f.skip();
  for (int N = 1; N <= M.NNN; ++N) {
    f.readArray("a ZDV line", row, 1 + MAXMULT);
    for (int K = 1; K <= MAXMULT; ++K) {
      M.ZDV(K, N) = row[K];
      YV(N, colZDV(K)) = row[K];
    }
  }

  f.skip();
  F1<float, MAXMULT>* asym[BLOCK] = {&M.A_eta, &M.A_gal, &M.A_alfa, &M.A_beta, &M.A_gama};
  const char* asNames[BLOCK] = {"A_eta", "A_gal", "A_alfa", "A_beta", "A_gama"};
  for (int r = 0; r < BLOCK; ++r) {
    readRow(asNames[r], *asym[r], MAXMULT);
    for (int K = 1; K <= MAXMULT; ++K) YV(M.NNN + ROW_AETA + r, K) = (*asym[r])(K);
  }
  prot.put(multipletRow(M.NNN + ROW_AETA, M.A_eta.data(), 9, 5).A("    A_eta"));

  const int NNN = M.NNN;
  for (int K = 1; K <= MAXMULT; ++K) {
    YV(NNN + ROW_S, K) = M.S(K);
    for (int r = 0; r < BLOCK; ++r) YV(NNN + ROW_BHF + r, K) = (*hyperfine[r])(K);
    for (int r = 0; r < BLOCK; ++r) YV(NNN + ROW_BE + r, K) = (*orient[r])(K);
  }
  YV(NNN + ROW_S, COL_HKMAX) = M.HKMAX;
  // The X-ray programs (those that read the model kind) take no multiplet
  // density into their curves.
  if (!echo.modelKind) checkDensitySums(f, M, densityLines, weightsLine, hkmaxLine);
  finishModel(M, P, echo, simplex, prot);
}

}  // namespace

void RDMODEL(const std::string& modelFile, MODEL& M, PARTAB& P, Protocol& prot, Program program) {
  InputFile f(modelFile);
  readModel(f, M, P, prot, program);
}

void RDMODEL(const FileName& modelFile, MODEL& M, PARTAB& P, Protocol& prot, Program program) {
  InputFile f(modelFile);
  readModel(f, M, P, prot, program);
}

void WRLAYSPC(const MODEL& M, const PTABLE& T, Program program, const ClosingBlock& closing) {
  const LayspcTexts& t = textsOf(LAYSPC_TEXTS, program, "WRLAYSPC");
  TextOut out("LAYSPC.RES");
  const int NNN = M.NNN;
  if (t.modelKind) out.put(Line().I(M.JMODEL, 2).A("                    LAYSPC.INF"));
  else out.put(" " + std::string("                         LAYSPC.INF"));
  out.put(" " + std::string("                  PARAMETERS OF SUBLAYERS"));
  out.put(Line().I(M.NNN, 3).A("      NNN - number of sublayers (max N24=80, including substrate   "));
  out.put(Line().I(M.N1N, 3).I(M.N2N, 3).A("      N1N,N2N - limits of repeated layers (from - to, including)   "));
  out.put(Line().I(M.NRN, 3).A("         NRN - number of repetitions"));
  out.put(Line().I(M.INORM, 3).A(
      "    INORM=1 - V is norm,=3 -is not ; =2- V norm.from top,=4 for  one larger layer"));
  out.put(Line().I(M.ISQ, 3).A(t.isqLine));
  {
    Line l;
    sepF(l, M.HKMAX, 8, 5);
    out.put(l.A("     HKMAX - max value of nuclear density (1.for pure a-57Fe)  "));
  }
  out.put(Line().I(M.NM, 3).A("       NM - number of multiplets (max N6=8)"));
  out.put(Line().I(M.IBHF, 3).A(t.ibhfLine));

  out.put(t.layerTitle);
  for (int N = 1; N <= M.NNN; ++N)
    out.put(layerLine(N, M.H1A(N), M.ELDRE(N), M.ELDIM(N), M.ZD1(N), M.ZD2(N),
                      t.modelKind ? limitedWidth(M, N) : M.WIDTH(N), M.KIND1(N), M.KIND2(N), M.KSTEP(N)));
  if (t.modelKind && M.JMODEL >= 2) {
    if (closing) closing(out);
    out.close();
    return;
  }

  out.put(t.densityTitle);
  for (int N = 1; N <= M.NNN; ++N) {
    float v[MAXMULT];
    for (int K = 1; K <= MAXMULT; ++K) v[K - 1] = M.V(K, N);
    if (t.orientationFromModel)
      out.put(densityLine(N, v, M.BE(N) * RAD2DEG, M.GA(N) * RAD2DEG, M.RAND(N), M.PLAN(N), M.WID(N) * RAD2DEG));
    else
      out.put(densityLine(N, v, T(N, COL_BE), T(N, COL_GA), T(N, COL_RAND), T(N, COL_PLAN), T(N, COL_WID)));
  }

  // Table rows: row number, two blanks, eight values of the row.
  auto tableRow = [&](int row, const int* widths, const int* decimals) {
    Line l;
    l.I(row, 3).X(2);
    for (int K = 1; K <= MAXMULT; ++K) sepF(l, T(row, K), widths[K - 1], decimals[K - 1]);
    return l;
  };
  auto uniform = [&](int row, int w, int d) {
    int ws[MAXMULT], ds[MAXMULT];
    for (int K = 0; K < MAXMULT; ++K) ws[K] = w, ds[K] = d;
    return tableRow(row, ws, ds);
  };

  out.put("             Corrected S(K)-ratio of partial spectra areas   ");
  {
    Line l;
    l.I(NNN + ROW_S, 3).X(2);
    for (int K = 1; K <= MAXMULT; ++K) sepF(l, M.S(K), 9, 5);
    out.put(l);
  }

  out.put("                    Hyperfine parameters for each multiplet");
  const char* hfLabels[BLOCK] = {"    Bhf(T)", "    dBhf(T)", "    IS(mm/s)", "    EFG(mm/s)", "    GRd(mm/s)"};
  for (int r = 0; r < BLOCK; ++r) out.put(uniform(NNN + ROW_BHF + r, 9, 4).A(hfLabels[r]));

  out.put(" " + std::string("              Angular parameters for each multiplet if IBHF=2"));
  const char* orLabels[BLOCK] = {"    BE", "    GA", "    RAND", "    PLAN", "    WID"};
  const int orDec[BLOCK] = {1, 1, 3, 3, 1};
  for (int r = 0; r < BLOCK; ++r) out.put(uniform(NNN + ROW_BE + r, 9, orDec[r]).A(orLabels[r]));

  out.put("   Kind of interface function for each multiplet in each layer KINDV[N,K],N=1,NNN,K=1,N6");
  for (int N = 1; N <= M.NNN; ++N) {
    Line l;
    l.I(N, 3);
    for (int K = 1; K <= MAXMULT; ++K) l.I(M.KINDV(K, N), 9);
    out.put(l);
  }

  out.put("   Parameter of interface function for each multiplet in each layer ZDV[N,K]");
  for (int N = 1; N <= M.NNN; ++N) {
    Line l;
    l.I(N, 3).X(2);
    for (int K = 1; K <= MAXMULT; ++K) sepF(l, T(N, colZDV(K)), 9, 3);
    out.put(l);
  }

  out.put("                HFI asymmetry parameters for each multiplet");
  const char* asLabels[BLOCK] = {"  A_eta", "  A_gal", "  A_alfa", "  A_beta", "  A_gama"};
  for (int r = 0; r < BLOCK; ++r) out.put(uniform(NNN + ROW_AETA + r, 9, r == 0 ? 4 : 2).A(asLabels[r]));

  if (closing) closing(out);
  out.close();
}

ClosingBlock nuclearClosingBlock(const NuclearClosing& v, Protocol& prot) {
  const NuclearClosingTexts& t = textsOf(NUCLEAR_CLOSING, v.program, "nuclearClosingBlock");
  return [v, &t, &prot](TextOut& out) {
    out.empty();
    out.put(freeForm(" name of MODEL file:    ", v.modelName.padded()));
    out.put(freeForm(t.xrayName, v.xrayName.padded()));
    out.put(freeForm(t.nuclName, v.nuclName.padded()));
    out.empty();
    out.put(freeForm(t.fitModes));
    out.put(Line().F(v.JFITP, 28, 3).F(v.JFITD, 8, 3));
    out.empty();
    out.put(freeForm(" koeff: FJEPP,FJEPD=  ", v.FJEPP, v.FJEPD));
    out.put(Line().A("   EPSSP,EPSSD,EPSSS = ").F(v.EPSSP, 15, 8).F(v.EPSSD, 15, 8).F(v.EPSSS, 15, 8));
    out.empty();
    out.put(freeForm(" ACOMP1,ACOMP2 =  ", v.ACOMP1, v.ACOMP2));
    out.put(freeForm(" ACOMP1D,ACOMP2D =  ", v.ACOMP1D, v.ACOMP2D));
    out.empty();
    out.put(freeForm(" AcorS =    ", v.AcorS));
    out.put(freeForm(" AcorSD =    ", v.AcorSD));
    prot.ff(" AcorS =    ", v.AcorS);
    prot.ff(" AcorSD =    ", v.AcorSD);
  };
}

ClosingBlock xrayClosingBlock(const XrayClosing& v, Protocol& prot) {
  const XrayClosingTexts& t = textsOf(XRAY_CLOSING, v.program, "xrayClosingBlock");
  return [v, &t, &prot](TextOut& out) {
    out.put(freeForm(" name of MODEL file:    ", v.modelName.padded()));
    out.put(freeForm(" name of exp. file:    ", v.xrayName.padded()));
    out.empty();
    out.put(t.meritTitle);
    out.put(Line().F(v.JFITP, t.jfitpWidth, 3).F(v.AFON, 12, 8).F(v.EPSSS, 12, 8));
    out.empty();
    out.put(freeForm(" ACOMP1,ACOMP2 =  ", v.ACOMP1, v.ACOMP2));
    out.empty();
    out.put(freeForm(t.shiftLabel, v.AcorS));
    prot.ff(t.shiftLabel, v.AcorS);
    prot.empty();
    prot.put(Line().A(" test: SHsav (period) = ").F(v.period, 10, 3));
    prot.empty();
  };
}

}  // namespace orv
