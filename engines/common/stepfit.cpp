#include "engines/common/stepfit.h"

#include <cmath>
#include <ostream>
#include <string>

#include "core/correl.h"
#include "core/errors.h"
#include "core/textout.h"

namespace orv {

std::function<void(int, int, float, float, PTABLE&)> correlationOf(const CALCPARAMS& calc, int NNN, int NM,
                                                                  Protocol& prot) {
  if (calc.IFC == 0) return {};
  return [&calc, NNN, NM, &prot](int in1, int ip1, float sp1, float old, PTABLE& YV) {
    // Partners are computed from the stepped table and written into a copy,
    // so the entries of the list do not see each other's results.
    PTABLE result = YV;
    CORREL(calc.IFC, calc.ICORR, calc.IMAN, in1, ip1, sp1, old, YV, NNN, NM, result, prot);
    YV = result;
  };
}

StepFit stepFitOf(const StepVariant& variant, float endThreshold, const CALCPARAMS& calc, const MODEL& M,
                  RunFrame& fr) {
  StepFit f;
  f.variant = variant;
  f.checkMode = calc.ITEST == 1;
  f.ISTOP = calc.ISTOP;
  f.endThreshold = endThreshold;
  f.NNN = M.NNN;
  f.stop = [&fr] { return RDSTOP(fr); };
  f.correlate = correlationOf(calc, M.NNN, M.NM, fr.protocol);
  return f;
}

void throwListError(const STEPSTATE& st) {
  if (!st.listError.empty()) throw InputError(st.listError);
}

namespace {

enum class Next { Pass, NextSet, Variation, End };

class Driver {
 public:
  Driver(PTABLE& YV, PTABLE& YVS, PARSET& par, NextList& list, STEPSTATE& st, const StepFit& fit,
         Protocol& prot, std::ostream& console)
      : YV_(YV), YVS_(YVS), par_(par), list_(list), st_(st), fit_(fit), prot_(prot), console_(console) {}

  void run() {
    st_.EPSN = 0;
    st_.EPSD = 0;
    st_.accepted = 0;
    st_.stopped = false;
    st_.ended = false;
    st_.notFinite = false;
    st_.tableNotFinite = false;
    st_.listError.clear();
    par_.endSetMissing = false;
    par_.ISGN1 = 1;
    par_.set.ip1 = 1;
    st_.JREP = 0;
    par_.set.in1 = 1;
    par_.set.in2 = 1;
    // Nothing is restored before a reference exists, but a restore must never
    // load a table that was not read.
    keepCells(YVS_, YV_);

    Next next = Next::Pass;
    while (next != Next::End) {
      switch (next) {
        case Next::Pass: next = passAndDecide(); break;
        case Next::NextSet: next = nextSet(); break;
        case Next::Variation: next = variation(); break;
        case Next::End: break;
      }
    }

    // After a stop that follows a rejected variation the last pass described
    // a table that is no longer in YV; the results must describe YV.
    if (!lastPassIsYV_) {
      announceBestPass();
      evaluate();
    }
    prot_.put("                        E N D  !!!");
    if (openLine_) console_ << '\n' << std::flush;  // end the line of "*"
  }

 private:
  PassMerits evaluate() {
    if (fit_.checkMode) {
      if (!fit_.variant.checkModeCountsPasses) st_.JREP = 1;
    } else {
      console_ << '*' << std::flush;
      openLine_ = true;
    }
    const PassMerits m = fit_.pass(st_, par_);
    lastPassIsYV_ = true;
    prot_.flush();  // the pass's merit reaches the protocol file at once
    return m;
  }

  // The copies between the working and the best table, over the program's
  // extent.
  void keepCells(PTABLE& to, const PTABLE& from) const { copyCells(to, from, fit_.lastRow, fit_.lastCol); }

  // The cells of the working table that the best table keeps are all
  // finite: a pass whose conversion wrote values that are not finite back
  // into the table (a density normalisation that overflowed) leaves none.
  bool tableFinite() const {
    for (int r = 1; r <= fit_.lastRow; ++r)
      for (int c = 1; c <= fit_.lastCol; ++c)
        if (!std::isfinite(YV_(r, c))) return false;
    return true;
  }

  // The curve files' latest writings left points out (values that are not
  // finite).
  static bool curvesLeftOut() {
    for (const LeftOutPoints& e : leftOutPoints())
      if (e.leftOut != 0) return true;
    return false;
  }

  // Keeps the pass just evaluated as the best one. A pass that could not be
  // evaluated (its merit or curves not finite) and whose conversion left
  // values that are not finite in the table is not kept: the fit ends on it,
  // with the line TABLE_NOT_FINITE, its merit as the best one
  // (st.tableNotFinite); its results are the run's, so that the run's checks
  // of its curves and merit see them. False then.
  bool keepOrEnd(const PassMerits& m) {
    if ((!std::isfinite(m.EPSSS) || curvesLeftOut()) && !tableFinite()) {
      st_.tableNotFinite = true;
      st_.EPSN = m.EPSSS;
      prot_.put(TABLE_NOT_FINITE);
      if (openLine_) console_ << '\n';
      console_ << TABLE_NOT_FINITE << '\n' << std::flush;
      openLine_ = false;
      return false;
    }
    keepAsBest(m);
    return true;
  }

  void keepAsBest(const PassMerits& m) {
    keepCells(YVS_, YV_);
    if (fit_.keepBest) fit_.keepBest();
    st_.bestEPSSP = m.EPSSP;
    st_.bestEPSSD = m.EPSSD;
    st_.EPSN = m.EPSSS;
    haveReference_ = true;
  }

  void announceBestPass() {
    if (!fit_.variant.bestPassAfterEverySet && !fit_.variant.bareBestPassLine) {
      prot_.empty();
      prot_.empty();
    }
    prot_.ff(" repeat the count with the best parameters,JREP=1");
    st_.JREP = 1;
    par_.set.ip1 = 1;
  }

  // A merit that is not finite is worse than any finite one; a tie is kept.
  static bool notWorse(float trial, float best) {
    if (!std::isfinite(trial)) return false;
    return !std::isfinite(best) || trial <= best;
  }

  // The relative change of the merit. A pass whose merit is exactly 0 cannot
  // be improved on (merits are not negative): its change counts as 0, so the
  // set ends there instead of dividing by 0.
  static float relativeChange(float trial, float best) {
    if (trial == 0.0f) return 0.0f;
    return (trial - best) / trial;
  }

  Next passAndDecide() {
    const PassMerits m = evaluate();
    const Next next = decideAfter(m);
    prot_.flush();  // and the decision on it
    if (m.endFit || st_.tableNotFinite) {
      st_.ended = true;
      return Next::End;
    }
    return next;
  }

  Next decideAfter(const PassMerits& m) {
    if (!m.calculated) {
      // The model alone was built; a conversion that left values that are
      // not finite changes nothing: the table as read comes back, for the
      // calculation of it that follows.
      if (!tableFinite()) keepCells(YV_, YVS_);
      return Next::NextSet;
    }
    if (fit_.checkMode) {
      // No decision: every pass stands as the result of the run.
      return keepOrEnd(m) ? Next::NextSet : Next::End;
    }
    if (st_.JREP == 1) return Next::NextSet;
    if (st_.JREP == 0) return keepOrEnd(m) ? Next::NextSet : Next::End;
    return decide(m);
  }

  Next decide(const PassMerits& m) {
    PSET& s = par_.set;
    st_.EPSD = relativeChange(m.EPSSS, st_.EPSN);
    if (fit_.variant.meritInEpsdLine)
      prot_.put(Line().A("                            EPSSS,EPSD =").F(m.EPSSS, 12, 8).F(st_.EPSD, 12, 8));
    else
      prot_.put(Line().A("  EPSD =").F(st_.EPSD, 10, 7));

    if (notWorse(m.EPSSS, st_.EPSN)) {
      st_.accepted = 1;
      if (!keepOrEnd(m)) return Next::End;
      prot_.ff(fit_.variant.acceptLine);
    } else {
      st_.accepted = 0;
      s.sp1 = YV_(s.in1, s.ip1) == 0.0f ? 0.5f * s.sp1 : -0.7f * s.sp1;
      keepCells(YV_, YVS_);
      lastPassIsYV_ = false;
      prot_.ff("return ! YV=YVS, sp1=-.7*sp1 or .5*sp1");
    }

    const bool small = std::isfinite(st_.EPSD) && std::fabs(st_.EPSD) <= fit_.endThreshold;
    const bool limit = st_.JREP == fit_.ISTOP;
    const bool tooMany = st_.JREP - 2 >= MAXVARIATIONS;
    // Neither the step nor the best table has a finite merit: there is
    // nothing to judge the next step by, and every further variation of the
    // set would run to its limit the same way.
    const bool undefined = !std::isfinite(m.EPSSS) && !std::isfinite(st_.EPSN);
    if (!small && !limit && !tooMany && !undefined) return Next::Variation;
    if (undefined) {
      st_.notFinite = true;
      prot_.put(STEP_NOT_FINITE);
      if (openLine_) console_ << '\n';
      console_ << STEP_NOT_FINITE << '\n' << std::flush;
      openLine_ = false;
    }
    if (fit_.variant.signedEpsdSmall ? st_.EPSD <= fit_.endThreshold : small) prot_.ff(" EPSD small");
    if (limit) prot_.ff(" JREP=ISTOP");
    if (tooMany && !small && !limit)
      prot_.ff(" the merit still changes after " + std::to_string(MAXVARIATIONS) + " variations: next parameter");

    if (fit_.variant.bestPassAfterEverySet || st_.accepted == 0) {
      announceBestPass();
      return Next::Pass;
    }
    prot_.ff(" no step! new parameter");
    return Next::NextSet;
  }

  Next nextSet() {
    st_.stopValue = fit_.stop();
    if (st_.stopValue == 0) {
      st_.stopped = true;
      return Next::End;
    }
    st_.JREP = 2;
    par_.header = 1;
    try {
      if (!RDSET(list_, par_, prot_)) {
        if (par_.endSetMissing) {
          prot_.put(END_SET_MISSING);
          if (openLine_) console_ << '\n';
          console_ << END_SET_MISSING << '\n' << std::flush;
          openLine_ = false;
        }
        return Next::End;
      }
    } catch (const InputError& e) {
      st_.listError = e.what();
      return Next::End;
    }
    const PSET& r = par_.asRead;
    console_ << '\n'
             << Line().A("  EPSN=").F(st_.EPSN, 10, 7).str() << '\n'
             << Line().A("  next parameter").I(r.in1, 3).I(r.ip1, 3).I(r.in2, 3).I(r.ip2, 3).str() << '\n'
             << std::flush;
    openLine_ = false;
    return Next::Variation;
  }

  // The sign rule of a stepped cell: a value that the step carried across 0
  // is mirrored back, so thicknesses, densities and widths stay on their side
  // of 0; the isomer shift and the quadrupole parameter may change sign.
  float stepped(int row, float old, float step) const {
    const float v = old + step;
    if (!signedRow(row, fit_.NNN) && old * v < 0.0f) return -v;
    return v;
  }

  Next variation() {
    prot_.empty();
    prot_.ff("  next variation");
    if (!fit_.variant.stopOnlyBeforeSet) {
      st_.stopValue = fit_.stop();
      if (st_.stopValue == 0) {
        st_.stopped = true;
        return Next::End;
      }
    }
    if (!fit_.checkMode && !haveReference_ && !referencePass()) return Next::End;

    const PSET& s = par_.set;
    const float old = YV_(s.in1, s.ip1);
    YV_(s.in1, s.ip1) = stepped(s.in1, old, s.sp1);
    prot_.put(Line().A(" YV1,sp1,YVnew").F(old, 11, 5).F(s.sp1, 11, 5).F(YV_(s.in1, s.ip1), 11, 5));
    if (s.in2 != 0) {
      const float old2 = YV_(s.in2, s.ip2);
      const float step2 = s.f2 * s.sp1;
      YV_(s.in2, s.ip2) = stepped(s.in2, old2, step2);
      prot_.put(Line().A(" YV2,sp1,YVnew").F(old2, 11, 5).F(step2, 11, 5).F(YV_(s.in2, s.ip2), 11, 5));
    }
    if (fit_.correlate) fit_.correlate(s.in1, s.ip1, s.sp1, old, YV_);
    lastPassIsYV_ = false;
    st_.JREP += 1;
    return Next::Pass;
  }

  // A fit needs the merit of the unchanged table before its first step. When
  // the first pass built the model only (Jcalc = 0), that table is evaluated
  // now, as the first calculation of the fit. False when the pass ended the
  // fit.
  bool referencePass() {
    const int JREP = st_.JREP;
    st_.JREP = 0;
    const PassMerits m = evaluate();
    if (m.calculated && !keepOrEnd(m)) {
      st_.ended = true;
      return false;
    }
    st_.JREP = JREP;
    if (m.endFit) st_.ended = true;
    return !m.endFit;
  }

  PTABLE& YV_;
  PTABLE& YVS_;
  PARSET& par_;
  NextList& list_;
  STEPSTATE& st_;
  const StepFit& fit_;
  Protocol& prot_;
  std::ostream& console_;
  bool haveReference_ = false;
  bool lastPassIsYV_ = true;
  bool openLine_ = false;  // the console line of "*" has no end yet
};

}  // namespace

void STEPFIT(PTABLE& YV, PTABLE& YVS, PARSET& par, NextList& list, STEPSTATE& st, const StepFit& fit,
             Protocol& prot, std::ostream& console) {
  Driver(YV, YVS, par, list, st, fit, prot, console).run();
}

}  // namespace orv
