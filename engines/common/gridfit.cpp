#include "engines/common/gridfit.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/correl.h"

namespace orv {

void netSlots(const PARSET& p, NETSTATE& net) {
  net = NETSTATE{};
  net.NNET = p.header;
  net.JNET = p.ITFIN < MAXNET ? p.ITFIN : MAXNET;
  for (int k = 1; k <= MAXNET; ++k) {
    net.NB(k) = 1;
    net.IB(k) = 1;
  }
  for (int k = 1; k <= net.JNET; ++k) {
    const PSET& s = p.list(k);
    net.in1(k) = s.in1;
    net.ip1(k) = s.ip1;
    net.sp1(k) = s.sp1;
    net.in2(k) = s.in2;
    net.ip2(k) = s.ip2;
    net.f2(k) = s.f2;
    net.NB(k) = net.NNET;
  }
}

GridCorrelation gridCorrelationOf(const CALCPARAMS& calc, int NNN, int NM, Protocol& prot) {
  if (calc.IFC == 0) return {};
  return [&calc, NNN, NM, &prot](int in1, int ip1, float step, float old, const PTABLE& REF, PTABLE& RES) {
    CORREL(calc.IFC, calc.ICORR, calc.IMAN, in1, ip1, step, old, REF, NNN, NM, RES, prot);
  };
}

namespace {

// The protocol labels of the slots that write their points.
constexpr const char* IB_LABEL[3] = {"IB1=", "    IB2=", "        IB3="};
constexpr const char* CENTRE_LABEL[2] = {"YV(in1(1),ip1(1)),sp=", "YV(in1(2),ip1(2)),sp="};
constexpr const char* TRIAL_LABEL[2] = {"YVV(in1(1),ip1(1))=", "YVV(in1(2),ip1(2))="};
constexpr const char* TIED_CENTRE_LABEL[2] = {"YV(in2(1),ip2(1)),sp=", "YV(in2(2),ip2(2))="};
constexpr const char* TIED_TRIAL_LABEL[2] = {"YVV(in2(1),ip2(1))=", "YVV(in2(2),ip2(2))="};

class Search {
 public:
  Search(NETSTATE& net, PTABLE& YV, PTABLE& YVV, PTABLE& YVS, float EPFINP, const GridCost& cost,
         const StopCheck& stop, const GridCorrelation& correlate, Protocol& prot, std::ostream& console)
      : net_(net),
        YV_(YV),
        YVV_(YVV),
        YVS_(YVS),
        EPFINP_(EPFINP),
        cost_(cost),
        stop_(stop),
        correlate_(correlate),
        prot_(prot),
        console_(console) {}

  void run() {
    YVV_ = YV_;
    YVS_ = YV_;
    net_.EPSN = NET_START_MERIT;
    net_.EPSN0 = NET_START_MERIT;
    net_.EPSD = 0;
    net_.NETS = 0;
    net_.NEVAL = 0;
    net_.stopped = false;
    net_.notFinite = false;
    accepted_ = false;
    for (int k = 1; k <= MAXNET; ++k) {
      net_.IB(k) = 1;
      net_.IBs(k) = 0;
    }
    if (net_.JNET == 0) return;
    if (net_.NNET <= 0) {
      prot_.ff(" no grid search: the number of points in the NET is below 1");
      return;
    }
    // The tables of the slots' starting points: before(k) is YVV before
    // slot k writes its point; before(1) is the centre itself.
    before_.resize(static_cast<size_t>(net_.JNET) + 1);

    prot_.empty();
    prot_.ff("START NET !");
    prot_.empty();
    for (;;) {
      ++net_.NETS;
      net_.EPSN0 = net_.EPSN;
      finiteInNet_ = false;
      if (correlate_) ref_ = YV_;
      if (!nest(1)) {
        net_.stopped = true;
        break;
      }
      endOfNet();
      // A NET without one finite merit has no best point to centre the next
      // one on: the search cannot improve and would only repeat it.
      if (!finiteInNet_) {
        prot_.put(GRID_NOT_FINITE);
        console_ << GRID_NOT_FINITE << '\n' << std::flush;
        net_.notFinite = true;
        break;
      }
      // A NET that started from 0 cannot have changed the merit.
      net_.EPSD = net_.EPSN0 == 0.0f ? 0.0f : (net_.EPSN0 - net_.EPSN) / net_.EPSN0;
      prot_.put(Line().A("  EPSD =").F(net_.EPSD, 10, 7));
      if (net_.EPSN0 == 0.0f || std::fabs(net_.EPSD) <= EPFINP_) {
        prot_.ff(" EPSD small");
        break;
      }
      newNet();
    }
    YV_ = YVS_;
  }

 private:
  float offset(int k) const {
    return static_cast<float>(net_.IB(k) - 1 - (net_.NB(k) - 1) / 2) * net_.sp1(k);
  }

  // Slot k runs through its points, each followed by every combination of the
  // inner slots; false when the stop check ended the search.
  bool nest(int k) {
    if (k > MAXNET) return point();
    const bool used = k <= net_.JNET;
    for (int ib = 1; ib <= net_.NB(k); ++ib) {
      net_.IB(k) = ib;
      if (k <= 3) {
        const std::string line = freeForm(IB_LABEL[k - 1], ib);
        console_ << line << '\n';
        if (k == 1) console_ << std::flush;
        prot_.put(line);
      }
      if (used) {
        YVV_ = k == 1 ? YV_ : before_[static_cast<size_t>(k)];
        take(k);
        if (k < net_.JNET) before_[static_cast<size_t>(k) + 1] = YVV_;
      }
      if (!nest(k + 1)) return false;
    }
    return true;
  }

  // Slot k writes its current point into YVV: the cell, its tied cell, and
  // the partners that the correlation makes follow them.
  void take(int k) {
    const int in1 = net_.in1(k), ip1 = net_.ip1(k), in2 = net_.in2(k), ip2 = net_.ip2(k);
    const float off = offset(k);
    const float centre = YV_(in1, ip1);
    const float trial = centre + off;
    const bool echo = k <= 2;
    if (echo) prot_.ff(CENTRE_LABEL[k - 1], centre, off);
    YVV_(in1, ip1) = trial;
    if (echo) prot_.ff(TRIAL_LABEL[k - 1], trial);
    float tied = 0;
    if (in2 != 0) {
      const float centre2 = YV_(in2, ip2);
      tied = centre2 + off * net_.f2(k);
      YVV_(in2, ip2) = tied;
      if (echo) {
        prot_.ff(TIED_CENTRE_LABEL[k - 1], centre2, off);
        prot_.ff(TIED_TRIAL_LABEL[k - 1], tied);
      }
    }
    if (correlate_) {
      ref_(in1, ip1) = trial;
      if (in2 != 0) ref_(in2, ip2) = tied;
      correlate_(in1, ip1, off, centre, ref_, YVV_);
      if (in2 != 0) ref_(in2, ip2) = YV_(in2, ip2);
      ref_(in1, ip1) = YV_(in1, ip1);
    }
  }

  // One combination: the stop check, the evaluation, and the best point.
  bool point() {
    Line line;
    line.A(" IB1,IB2,IB3,IB4,IB5,IB6,IB7,IB8,IB9,IB10=");
    for (int k = 1; k <= MAXNET; ++k) line.I(net_.IB(k), 4);
    prot_.empty();
    prot_.put(line);
    if (stop_()) return false;

    ++net_.NEVAL;
    const GridMerit m = cost_(YVV_);
    if (std::isfinite(m.EPSSP)) finiteInNet_ = true;
    // A tie is the new best; a merit that is not a number is not. The first
    // finite merit is the best so far whatever its size: merits above the
    // start value (a large weight power of the scale fit) still find a best point.
    if (m.EPSSP <= net_.EPSN || (!accepted_ && std::isfinite(m.EPSSP))) {
      accepted_ = true;
      YVS_ = YVV_;
      net_.AFONs = m.AFON;
      net_.AMAXs = m.AMAX;
      net_.EPSN = m.EPSSP;
      for (int k = 1; k <= MAXNET; ++k) net_.IBs(k) = net_.IB(k);
      prot_.put(freeForm("accept!   EPSN=", net_.EPSN, "     IBs:") + bestIndices());
    }
    prot_.flush();  // the point's merit reaches the protocol file at once
    return true;
  }

  std::string bestIndices() const {
    std::string s;
    for (int k = 1; k <= net_.JNET; ++k) s += " " + fmtG(static_cast<long long>(net_.IBs(k)));
    return s;
  }

  void endOfNet() {
    prot_.put("                        E N D  !!!");
    console_ << freeForm(" EPSN=", net_.EPSN, "IBs=", net_.IBs(1), net_.IBs(2), net_.IBs(3)) << '\n' << std::flush;
    prot_.put(freeForm(" end one NET;         EPSN=", net_.EPSN, "IBs=") + bestIndices());
    prot_.empty();
    prot_.put(Line().A(" AMAXs,AFONs= ").F(net_.AMAXs, 9, 5).F(net_.AFONs, 9, 5));
    prot_.empty();
    prot_.empty();
    YV_ = YVS_;
  }

  // The centre of the next NET: the best point, moved out where it lay on an
  // edge of a grid; then the spacings shrink.
  void newNet() {
    prot_.empty();
    prot_.empty();
    prot_.ff(" new NET !");
    prot_.empty();
    console_ << '\n' << freeForm(" new NET !") << "\n\n" << std::flush;
    const int NNET = net_.NNET;
    for (int k = 1; k <= net_.JNET; ++k) {
      if (NNET == 1) break;
      const float h = static_cast<float>(NNET - 1) * net_.sp1(k) / 2.0f;
      float move;
      if (net_.IBs(k) == 1) move = NET_LOWER_MOVE * h;
      else if (net_.IBs(k) == NNET) move = NET_UPPER_MOVE * h;
      else continue;
      moveCentre(k, move);
    }
    for (int k = 1; k <= net_.JNET; ++k) {
      if (NNET != 1) net_.sp1(k) = NET_SHRINK * net_.sp1(k);
      prot_.ff("I,sp1(I)=  ", k, net_.sp1(k));
    }
    prot_.empty();
    prot_.empty();
    prot_.empty();
  }

  void moveCentre(int k, float move) {
    const int in1 = net_.in1(k), ip1 = net_.ip1(k), in2 = net_.in2(k), ip2 = net_.ip2(k);
    const float old = YV_(in1, ip1);
    YV_(in1, ip1) = old + move;
    prot_.ff("YV(in1(I),ip1(I)),sp,YVV(in1(I),ip1(I))=", old, move, YV_(in1, ip1));
    if (in2 != 0) {
      const float old2 = YV_(in2, ip2);
      const float move2 = move * net_.f2(k);
      YV_(in2, ip2) = old2 + move2;
      prot_.ff("YV(in2(I),ip2(I)),sp,YVV(in2(I),ip2(I))=", old2, move2, YV_(in2, ip2));
    }
    if (correlate_) {
      ref_ = YV_;
      correlate_(in1, ip1, move, old, ref_, YV_);
    }
  }

  NETSTATE& net_;
  PTABLE& YV_;
  PTABLE& YVV_;
  PTABLE& YVS_;
  const float EPFINP_;
  const GridCost& cost_;
  const StopCheck& stop_;
  const GridCorrelation& correlate_;
  Protocol& prot_;
  std::ostream& console_;
  PTABLE ref_{};                // the centre, with one slot's cells at their trial values
  std::vector<PTABLE> before_;  // before_[k]: YVV before slot k writes its point (k >= 2)
  bool finiteInNet_ = false;    // the current NET met a finite merit
  bool accepted_ = false;       // a point has been the best of the search
};

}  // namespace

void GRIDFIT(NETSTATE& net, PTABLE& YV, PTABLE& YVV, PTABLE& YVS, float EPFINP, const GridCost& cost,
             const StopCheck& stop, const GridCorrelation& correlate, Protocol& prot, std::ostream& console) {
  Search(net, YV, YVV, YVS, EPFINP, cost, stop, correlate, prot, console).run();
}

}  // namespace orv
