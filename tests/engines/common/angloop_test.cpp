// The angle loop and the evaluation of a trial table, on the records the
// input phases make from a small working directory; and the model echo.
#include "engines/common/angloop.h"
#include "engines/common/cmpexp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/parallel.h"
#include "engines/common/distrib.h"
#include "engines/common/fwdmodel.h"
#include "engines/common/isotope.h"
#include "engines/common/modelfile.h"
#include "support/allocations.h"
#include "support/test_support.h"

using namespace orv;

namespace {

// The records of the fixture tests/data/pellamsx (a 180 A 57Fe film under a
// cap on a substrate, 21 angles, 41 energies), read by the input phases.
struct Records {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd;
  Protocol none;
  ISOCONST iso;
  RUNOPTS opts;
  EGRID egrid;
  CALCPARAMS calc;
  AGRID agrid;
  DISTRIB dist;
  MODEL model;
  PARTAB tab;
  ReflEval ev;
  CURVES& c = ev.c;

  Records() : cwd((orvtest::copyTree(orvtest::dataDir() / "pellamsx", dir.path()), dir.path())) {
    InputFile in("Tconst.INI");
    RDCONST(in, none, Program::PellamSx, iso);
    RDOPTS(FileName("Refl.INP"), none, Program::PellamSx, opts, egrid);
    RDPARAM(FileName("Calcul.INP"), none, ParamVariant::Nuclear, calc, &egrid);
    makeAngleGrid(opts, agrid);
    MKDISTR(calc, FileName("Calcul.INP"), none, Program::PellamSx, dist);
    RDMODEL("film.inf", model, tab, none, Program::PellamSx);
  }
  ReflInputs inputs() const { return {iso, calc, dist, egrid, agrid}; }
};

}  // namespace

TEST(AngleLoop, CurvesOfEveryAngle) {
  Records r;
  ASSERT_TRUE(forwardTrial(r.tab.YVV, PARTOMOD_SIMPLEX_NUCLEAR, r.inputs(), r.opts.Nstep, r.model, r.ev));
  EXPECT_EQ(r.c.nonFinite, 0);
  for (int J = 1; J <= r.opts.Nstep; ++J) {
    EXPECT_EQ(r.c.YRELAY(J), r.c.SUMePs(J) + r.c.SUMePp(J)) << J;  // SUMeSs and SUMeSp do not enter
    EXPECT_GT(r.c.YRELAY(J), 0.0f) << J;
    EXPECT_GT(r.c.YTX(J), 0.0f) << J;
    EXPECT_LT(r.c.YTX(J), 1.0f) << J;
  }
  // The spectra kept are those of the first angle; RE1 is RS at the first energy.
  EXPECT_EQ(r.c.RE1(1), r.c.RS1(1));
  EXPECT_GT(r.c.RP1(r.egrid.IMM / 2), 0.0f);

  // Without resonant nuclei the delayed curve is 0 and the prompt curve stays.
  Records z;
  for (int N = 1; N <= z.model.NNN; ++N) z.tab.YVV(N, 4) = 0;
  ASSERT_TRUE(forwardTrial(z.tab.YVV, PARTOMOD_SIMPLEX_NUCLEAR, z.inputs(), z.opts.Nstep, z.model, z.ev));
  for (int J = 1; J <= z.opts.Nstep; ++J) {
    EXPECT_EQ(z.c.YRELAY(J), 0.0f) << J;
    EXPECT_EQ(z.c.YTX(J), r.c.YTX(J)) << J;
  }
}

// A trial table whose stack needs more than 300 sublayers is not evaluated:
// the caller decides (a fit gives it an infinite merit).
TEST(AngleLoop, TrialBeyondTheSublayerLimit) {
  Records r;
  r.model.KSTEP(2) = 400;
  r.tab.YVV(2, 19) = 0;  // no interface width: no zone sublayers
  EXPECT_TRUE(forwardTrial(r.tab.YVV, PARTOMOD_SIMPLEX_NUCLEAR, r.inputs(), r.opts.Nstep, r.model, r.ev));
  r.tab.YVV(2, 19) = 2;
  r.c.YTX(1) = -7;
  EXPECT_FALSE(forwardTrial(r.tab.YVV, PARTOMOD_SIMPLEX_NUCLEAR, r.inputs(), r.opts.Nstep, r.model, r.ev));
  EXPECT_EQ(r.c.YTX(1), -7.0f);  // nothing computed
}

TEST(ModelEcho, Layout) {
  Records r;
  PARTOMOD(r.tab.YVV, r.model, 1, 1, 0, PARTOMOD_SIMPLEX_NUCLEAR, r.none);
  Protocol pr;
  pr.open((r.dir / "T.RES").string());
  echoModel(r.model, " for FIN calculation ", pr);
  pr.close();
  EXPECT_EQ(orvtest::readFile(r.dir / "T.RES"),
            "\n for FIN calculation \n\n"
            "       H1A           EL.DENS.        ZD1       ZD2     WIDTH    KIND1 KIND2 KSTEP\n"
            "    1   30.0000    -5.230   0.033      0.000     0.000     4.000     1     1     4\n"
            "    2  180.0000   -14.850   0.687      0.000     0.000     4.000     1     1     4\n"
            "    3 1000.0000    -4.674   0.037      0.000     0.000     3.000     1     1     4\n"
            "                       V[K,N]   MULTIPLET DENSITIS              (and if IBHF=1:)  BE    GA     Rand  "
            "Plane    WID\n"
            "    1    0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000   90.0   90.0    0.000 "
            "0.000    0.0\n"
            "    2    1.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000    0.0    0.0    0.000 "
            "0.000    0.0\n"
            "    3    0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000    0.0    0.0    0.000 "
            "0.000    0.0\n"
            "\n   corrected S   \n  1.00000\n");
}

// A fit evaluates its cost hundreds of times, and one evaluation must not
// touch the heap, at one thread or several: the energy table and the
// threads are made by the first evaluation of a run (the warm-up below) and
// reused by every later one.
TEST(AngleLoop, EvaluationAllocatesNothing) {
  Records r;
  EXPDATA ex;  // both curves measured: the computed ones, scaled
  r.opts.NSPCEX = r.opts.NSPCEN = 1;
  ASSERT_TRUE(forwardTrial(r.tab.YVV, PARTOMOD_SIMPLEX_NUCLEAR, r.inputs(), r.opts.Nstep, r.model, r.ev));
  ex.JEXPX = ex.JEXPN = r.opts.Nstep;
  ex.JZ1 = ex.JZ1D = 1;
  ex.JZ2 = ex.JZ2D = r.opts.Nstep;
  ex.YEXPMAXX = ex.YEXPMAXN = 1;
  for (int i = 1; i <= r.opts.Nstep; ++i) {
    ex.XEXPX(i) = ex.XEXPN(i) = r.agrid.UTM(i);
    ex.YEXPX(i) = r.c.YTX(i) / r.c.YTX(1);
    ex.YEXPD(i) = r.c.YRELAY(i) * 3;
  }
  for (int threads : {1, 3}) {
    ThreadLimit limit(threads, 0);  // every angle may be a range of its own
    PTABLE trial = r.tab.YVV;
    forwardTrial(trial, PARTOMOD_SIMPLEX_NUCLEAR, r.inputs(), r.opts.Nstep, r.model, r.ev);  // warm-up
    startWorkers();
    const long before = orvtest::allocations();
    forwardTrial(trial, PARTOMOD_SIMPLEX_NUCLEAR, r.inputs(), r.opts.Nstep, r.model, r.ev);
    CMPEXP(r.agrid, r.opts.Nstep, r.c, ex, r.opts, CompareEcho::None, r.none);
    putMerits(r.none, r.c.EPSSP, r.c.EPSSD, r.c.EPSSS);
    EXPECT_EQ(orvtest::allocations() - before, 0) << threads << " threads";
    EXPECT_TRUE(std::isfinite(r.c.EPSSS));
  }
}
