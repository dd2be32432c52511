#include "engines/common/options.h"

#include <cmath>
#include <iostream>
#include <string>

#include "engines/common/angles.h"

namespace orv {

namespace {

std::string num(double v) { return fmtG(v); }

// The echo labels of the experiment lines of the reflectivity option file.
struct OptsTexts {
  const char* xrayFlag;
  const char* xrayName;
  const char* nuclFlag;
  const char* nuclName;
};

const OptsTexts SIMPLEX_NUCLEAR{" X-ray refl. exper.file existence", " name of X-ray refl.exp.file:    ",
                                " Nucl.refl. exper.file existence", " name of Nucl.refl.exp.file:    "};
// "existance" is spelt so in the protocol of the stepwise program; kept on purpose.
const OptsTexts STEPWISE_NUCLEAR{" X-refl.exper.file existance", " name of X-refl.exp.file:    ",
                                 " Nuclear refl.exper.file existance", " name of Nuclear refl.exp. file:    "};

const ProgramTexts<OptsTexts> OPTS_TEXTS[] = {{Program::PellamSx, SIMPLEX_NUCLEAR},
                                              {Program::Pellam, STEPWISE_NUCLEAR}};

// Lines 7 to 16: the X-ray angle grid, the divergence, the footprint angle
// and the prompt comparison settings, each echoed after it is read.
void readXrayLines(InputFile& in, Protocol& pr, RUNOPTS& o) {
  in.read("UT0", o.UT0);
  o.lines.UT0 = in.lineNumber();
  pr.ff(" UT0 -starting angle for integral curves (mrad)", o.UT0);
  in.read("Ustep", o.Ustep);
  o.lines.Ustep = in.lineNumber();
  pr.ff(" step (mrad) ", o.Ustep);
  in.read("Nstep", o.Nstep);
  o.lines.Nstep = in.lineNumber();
  pr.ff(" number of points for calculation ", o.Nstep);

  float div = 0;
  in.read("DIV", div);
  pr.ff(" DIV=", div);
  o.DIV = div * 0.5f;  // the file holds the full divergence
  o.NDIV = 11;
  in.read("ANGBEAM", o.ANGBEAM);
  pr.ff(" ANGBEAM=", o.ANGBEAM);
  in.read("JFITP", o.JFITP);
  o.lines.JFITP = in.lineNumber();
  pr.ff(" JFITP = ", o.JFITP);
  in.read("ACOMP1", o.ACOMP1);
  o.lines.ACOMP1 = in.lineNumber();
  pr.ff(" ACOMP1 =  ", o.ACOMP1);
  in.read("ACOMP2", o.ACOMP2);
  o.lines.ACOMP2 = in.lineNumber();
  pr.ff(" ACOMP2 =  ", o.ACOMP2);
  in.read("EPFINP", o.EPFINP);
  o.lines.EPFINP = in.lineNumber();
  pr.put(Line().A("   EPFINP - limit for iterations of EPSS ").F(o.EPFINP, 12, 7));
  pr.empty();
  in.read("DcorrIniP", o.DcorrIniP);
  pr.put(Line().A("  DcorrIniP - initial step for the angular scale correction").F(o.DcorrIniP, 12, 7));
  pr.empty();
}

// The calculation angle grid must fit its capacity and, with more than one
// angle, rise: the divergence averaging, the interpolation and the footprint
// correction walk a rising grid, and a step of 0 divides by zero; and it
// ends below 90 degrees.
void checkAngleGrid(const std::string& file, const RUNOPTS& o, int capacity) {
  if (o.Nstep < 1 || o.Nstep > capacity)
    InputFile::failAt(file, o.lines.Nstep, "Nstep",
                      "Nstep = " + std::to_string(o.Nstep) + " angles: the calculation grid holds 1 to " +
                          std::to_string(capacity) + " angles");
  if (o.Nstep > 1 && !(o.Ustep > 0))
    InputFile::failAt(file, o.lines.Ustep, "Ustep",
                      "Ustep = " + fmtG(o.Ustep) + " mrad with Nstep = " + std::to_string(o.Nstep) +
                          " angles: the calculation angles must rise (Ustep > 0)");
  const double last = static_cast<double>(o.UT0) + static_cast<double>(o.Nstep - 1) * o.Ustep;
  if (!(std::fabs(o.UT0) < RIGHT_ANGLE_MRAD && last < RIGHT_ANGLE_MRAD))
    InputFile::failAt(file, o.lines.Nstep, "UT0, Ustep, Nstep",
                      "the calculation angles UT0 = " + fmtG(o.UT0) + " to " + fmtG(last) + " mrad (Ustep = " +
                          fmtG(o.Ustep) + ", Nstep = " + std::to_string(o.Nstep) + ")" + BELOW_RIGHT_ANGLE);
}

}  // namespace

void RDOPTS(const FileName& name, Protocol& pr, Program program, RUNOPTS& o, EGRID& grid) {
  const OptsTexts& t = textsOf(OPTS_TEXTS, program, "RDOPTS");
  InputFile in(name);

  in.skip();  // title
  in.read("NSPCEX", o.NSPCEX);
  o.lines.NSPCEX = in.lineNumber();
  pr.ff(t.xrayFlag, o.NSPCEX);
  o.xrayFile = in.fixedName("the X-ray reflectivity file name");
  pr.ff(t.xrayName, o.xrayFile.padded());
  in.read("NSPCEN", o.NSPCEN);
  o.lines.NSPCEN = in.lineNumber();
  pr.ff(t.nuclFlag, o.NSPCEN);
  o.nuclFile = in.fixedName("the nuclear reflectivity file name");
  pr.ff(t.nuclName, o.nuclFile.padded());
  in.skip();  // section title

  // The angle grid of the X-ray programs: read and echoed, then replaced below.
  readXrayLines(in, pr, o);
  in.skip();  // section title

  in.read("UT0", o.UT0);
  o.lines.UT0 = in.lineNumber();
  pr.ff(" UT0 -starting angle for integral curves (mrad)", o.UT0);
  // Every angle of the nuclear grid is computed (the reflectivity at 0
  // divides by sin 0), as the spectra programs compute at their angles.
  if (!(o.UT0 > 0))
    in.fail("UT0", "UT0 = " + fmtG(o.UT0) +
                       " mrad, the first angle of the calculation grid: the reflectivity is computed at it, so it "
                       "must be positive");
  in.read("Ustep", o.Ustep);
  o.lines.Ustep = in.lineNumber();
  pr.ff(" step (mrad) ", o.Ustep);
  in.read("Nstep", o.Nstep);
  o.lines.Nstep = in.lineNumber();
  checkAngleGrid(in.name(), o, MAXANG);
  pr.ff(" number of points for calculation ", o.Nstep);
  in.read("JFITD", o.JFITD);
  o.lines.JFITD = in.lineNumber();
  pr.ff(" JFITD = ", o.JFITD);
  in.read("ACOMP1D", o.ACOMP1D);
  o.lines.ACOMP1D = in.lineNumber();
  pr.ff(" ACOMP1D =  ", o.ACOMP1D);
  in.read("ACOMP2D", o.ACOMP2D);
  o.lines.ACOMP2D = in.lineNumber();
  pr.ff(" ACOMP2D =  ", o.ACOMP2D);
  in.read("EPFIND", o.EPFIND);
  pr.put(Line().A("   EPFIND - limit for iterations of EPSS ").F(o.EPFIND, 12, 7));
  pr.empty();
  in.read("DcorrIniD", o.DcorrIniD);
  pr.put(Line().A("  DcorrIniD - initial step for the angular scale correction").F(o.DcorrIniD, 12, 7));
  pr.empty();
  in.read("FJEPP", o.FJEPP);
  pr.ff(" FJEPP =  ", o.FJEPP);
  in.read("FJEPD", o.FJEPD);
  pr.ff(" FJEPD =  ", o.FJEPD);
  in.read("EminI", o.EminI);
  const int eminLine = in.lineNumber();
  pr.ff(" EminI for integration  =  ", o.EminI);
  in.read("EmaxI", o.EmaxI);
  pr.ff(" EmaxI for integration =  ", o.EmaxI);
  in.read("EstepI", o.EstepI);
  pr.ff(" EstepI for integration =  ", o.EstepI);
  grid.file = in.name();
  grid.line = eminLine;
  // The values as read (single precision: 0.2, not 0.200000002980232).
  grid.given = "EminI = " + fmtG(o.EminI) + ", EmaxI = " + fmtG(o.EmaxI) + ", EstepI = " + fmtG(o.EstepI) +
               " mm/s (lines " + std::to_string(eminLine) + " to " + std::to_string(in.lineNumber()) + ")";

  // Energy grid: from EminI in steps of EstepI up to and including the first
  // point above EmaxI.
  grid.IMM = 0;
  for (int k = 1; k <= MAXEINT; ++k) {
    const double x = (k - 1) * static_cast<double>(o.EstepI) + static_cast<double>(o.EminI);
    grid.XXM(k) = static_cast<float>(x);
    if (x > o.EmaxI) {
      grid.IMM = k;
      break;
    }
  }
  if (grid.IMM == 0)
    in.fail("EminI, EmaxI, EstepI",
            "the energy grid from EminI = " + fmtG(o.EminI) + " to EmaxI = " + fmtG(o.EmaxI) + " in steps of EstepI = " +
                fmtG(o.EstepI) + " mm/s needs more than " + std::to_string(MAXEINT) + " points, the limit");
  grid.built = grid.IMM;
  pr.ff("IMM,XXM(1),XXM(IMM)=", grid.IMM, grid.XXM(1), grid.XXM(grid.IMM));
  pr.empty();
}

void checkEnergyGrid(const EGRID& grid, const RUNOPTS& o, double GAMMA0) {
  constexpr int MIN_ENERGIES = 3;
  if (grid.built < MIN_ENERGIES)
    InputFile::failAt(grid.file, grid.line, "EminI, EmaxI, EstepI",
                      "the energy grid " + grid.given + " holds " + std::to_string(grid.built) +
                          " points: the delayed curve is integrated over it, which needs at least " +
                          std::to_string(MIN_ENERGIES) + " (the grid runs from EminI up to the first point above EmaxI)");
  // Compared in the precision of the step as read: 0.2 is not wider than
  // twice 0.1.
  if (GAMMA0 > 0 && o.EstepI > static_cast<float>(2 * GAMMA0))
    inputWarning(" warning: the energy grid " + grid.given + " of '" + grid.file +
                 "' steps by more than twice the natural line width GAMMA0 = " + num(GAMMA0) +
                 " mm/s of Tconst.INI: the delayed curve is integrated over " + std::to_string(grid.IMM) +
                 " energies, too far apart to follow a resonance line");
}

void RDOPTSX(const FileName& name, Protocol& pr, RUNOPTS& o) {
  InputFile in(name);
  in.skip();  // title
  in.read("NSPCE", o.NSPCEX);
  o.lines.NSPCEX = in.lineNumber();
  pr.ff(" number of experimental files", o.NSPCEX);
  o.xrayFile = in.fixedName("the X-ray reflectivity file name");
  pr.ff(" name of X-ray refl.exp.file:    ", o.xrayFile.padded());
  in.skip();  // the nuclear programs' experiment flag,
  in.skip();  // its file name
  in.skip();  // and a section title
  readXrayLines(in, pr, o);
  checkAngleGrid(in.name(), o, MAXXRAY);
}

void RDPARAM(const FileName& FILINP, Protocol& pr, ParamVariant variant, CALCPARAMS& c, EGRID* grid) {
  const bool nuclear = variant == ParamVariant::Nuclear;
  const bool integerJFIT = nuclear || variant == ParamVariant::XRay;
  InputFile in(FILINP);
  pr.empty();
  if (variant == ParamVariant::Cems)
    pr.ff("", FILINP.padded());
  else
    pr.ff(" OPEN FILINP= ", FILINP.padded());

  in.read("JWAY", c.JWAY);
  c.lines.JWAY = in.lineNumber();
  pr.ff(" JWAY = ", c.JWAY);
  in.skip();
  in.read("EMAXR", c.EMAXR);
  c.lines.EMAXR = in.lineNumber();
  in.read("IMMR", c.IMMR);
  c.lines.IMMR = in.lineNumber();
  if (nuclear) {
    // The integration runs over XXM(1..IMMR): only points RDOPTS computed
    // exist, and the average over the window needs two of them. One
    // Calcul.INP serves the spectra programs too, where IMMR is the size of
    // the spectra grid (256 by default): a count beyond the energy grid
    // integrates over the whole grid, with a note.
    // The grid comes from the reflectivity option file: the messages name
    // both files.
    const std::string immr = "IMMR = " + std::to_string(c.IMMR) + " points of energy integration";
    const std::string points = std::to_string(grid->IMM) + (grid->IMM == 1 ? " point" : " points");
    if (grid->IMM < 2)
      InputFile::failAt(grid->file, grid->line, "EminI, EmaxI, EstepI",
                        "the energy grid " + grid->given + " holds " + points + ", but the " + immr + " of '" +
                            in.name() + "', line " + std::to_string(c.lines.IMMR) +
                            " need at least 2 (the grid runs from EminI up to the first point above EmaxI)");
    if (c.IMMR < 2)
      in.fail("IMMR", immr + ": it must lie between 2 and " + std::to_string(grid->IMM) + ", the points of the energy grid " +
                          grid->given + " of '" + grid->file + "'");
    if (c.IMMR > grid->IMM) {
      const std::string note = " IMMR = " + std::to_string(c.IMMR) + " is more than the " + std::to_string(grid->IMM) +
                               " points of the energy grid: the integration runs over the whole grid";
      pr.ff(note);
      std::cout << note << '\n';
    } else {
      grid->IMM = c.IMMR;
    }
  }
  // Read in double precision for the spectra programs' convolution, but a
  // single-precision value of every other program that reads this line.
  in.read("GSR", singleField(c.GSR));
  c.lines.GSR = in.lineNumber();
  in.skip();
  in.read("JAV1", c.JAV1);
  c.lines.JAV1 = in.lineNumber();
  pr.ff(" JAV1", c.JAV1);
  in.read("SD", c.SD);
  in.read("IDIST", c.IDIST);
  c.lines.IDIST = in.lineNumber();
  in.read("SIG", c.SIG);
  in.read("KP", c.KP);
  pr.ff(" KP =  ", c.KP);
  in.skip();
  if (integerJFIT) {
    int jfit = 0;
    in.read("JFIT", jfit);
    c.JFIT = static_cast<float>(jfit);
    pr.ff(" JFIT =  ", jfit);
  } else {
    in.read("JFIT", c.JFIT);
    c.lines.JFIT = in.lineNumber();
    pr.ff(" JFIT =  ", c.JFIT);
  }
  in.read("XEXP1", c.XEXP1);
  c.lines.XEXP1 = in.lineNumber();
  in.read("XEXP2", c.XEXP2);
  c.lines.XEXP2 = in.lineNumber();
  pr.put(Line().F(c.XEXP1, 10, 2).F(c.XEXP2, 10, 2).A("   XEXP1,XEXP2 start and final values for comparison"));
  pr.put("                        of the theory and the experiment");
  in.skip();
  in.readArray("the four weights of the spectra", c.WEIGHT.data(), 4);
  in.read("EPFIN", c.EPFIN);
  pr.put(Line().A("   EPFIN - limit for iterations of EPSS ").F(c.EPFIN, 10, 6));
  pr.empty();
  in.read("AF", c.AF);
  pr.put(Line().A(" background AF =").F(c.AF, 8, 1));
  pr.empty();
  in.read("ITEST", c.ITEST);
  in.read("ISTOP", c.ISTOP);
  pr.ff(" ISTOP =  ", c.ISTOP);
  in.skip();
  in.skip();

  // Correlation list: pairs of lines ICORR, IMAN, ended by ICORR = 0.
  for (int L = 1;; ++L) {
    if (L > MAXCORR)
      in.fail("the correlation list", "more than " + std::to_string(MAXCORR) +
                                          " correlation pairs (the ending pair with ICORR = 0 included), the limit");
    in.read("ICORR", c.ICORR(L));
    in.read("IMAN", c.IMAN(L));
    pr.put(Line().A(" ICORR(I),IMAN(I) =").I(c.ICORR(L), 5).I(c.IMAN(L), 5));
    if (c.ICORR(L) == 0) {
      c.IFC = L - 1;
      break;
    }
  }
  pr.ff("IFC - number of the correlated columns", c.IFC);
}

void makeAngleGrid(const RUNOPTS& o, float* UTM, double* UTMR, GridArithmetic how) {
  for (int j = 0; j < o.Nstep; ++j) {
    if (how == GridArithmetic::XRay) {
      const float step = static_cast<float>(j) * o.Ustep;  // rounded before the sum, as single precision does
      UTM[j] = step + o.UT0;
      UTMR[j] = static_cast<double>(UTM[j]) / 1000.0;
    } else {
      const double u = j * static_cast<double>(o.Ustep) + static_cast<double>(o.UT0);
      UTM[j] = static_cast<float>(u);
      UTMR[j] = u / 1000.0;
    }
  }
}

}  // namespace orv
