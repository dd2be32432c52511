#include "engines/cems/cems_inputs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/curves.h"
#include "core/errors.h"
#include "engines/common/measured.h"

namespace orv {

namespace {

std::string num(double v) { return fmtG(v); }

// The line of CEMS.INP that ends the comparison window (E2lim; E1lim is the
// line before it), and the line of the channel count JEXPC.
constexpr int LINE_E2LIM = 13;
constexpr int LINE_JEXPC = 8;
constexpr int LINE_JFITC = 14;

}  // namespace

void RDCEMSINP(const FileName& name, Protocol& pr, CEMSOPTS& o) {
  InputFile in(name);
  pr.empty();
  pr.ff("  FilCEM.inp=", name.padded());
  in.skip();  // title
  in.read("NSPCE", o.NSPCE);
  o.lineNSPCE = in.lineNumber();
  pr.ff(" NSPCE=", o.NSPCE);
  in.read("GS", o.GS);
  if (!(o.GS >= 0))
    in.fail("GS", "GS = " + num(o.GS) + ": the half-width of the source line must not be negative");
  in.read("EMAX", o.EMAX);
  pr.ff(" EMAX=", o.EMAX);
  if (!(o.EMAX > 0))
    in.fail("EMAX", "EMAX = " + num(o.EMAX) + ": the half-range of the velocity grid must be positive");
  in.read("IMM", o.IMM);
  pr.ff(" IMM=", o.IMM);
  if (o.IMM < 2 || o.IMM > MAXSPC)
    in.fail("IMM", "IMM = " + std::to_string(o.IMM) + " points of the velocity grid: it must lie between 2 and " +
                       std::to_string(MAXSPC));
  if (o.NSPCE == 0) return;

  in.skip();
  o.expName = in.fixedName("the name of the measured spectrum (line 7)");
  pr.ff("", o.expName.padded());
  in.read("JEXPC", o.JEXPC);
  pr.ff(" Jexp=", o.JEXPC);
  if (o.JEXPC < MIN_MEASURED_POINTS || o.JEXPC > MAXSPC)
    in.fail("JEXPC", "JEXPC = " + std::to_string(o.JEXPC) + " channels: it must lie between " +
                         std::to_string(MIN_MEASURED_POINTS) + " and " + std::to_string(MAXSPC));
  in.read("Hmms", o.Hmms);
  pr.ff(" Hmms=", o.Hmms);
  if (o.Hmms == 0) in.fail("Hmms", "Hmms = 0: the channel scale Hmms/Hchan would be 0");
  in.read("Hchan", o.Hchan);
  pr.ff(" Hchan=", o.Hchan);
  if (o.Hchan == 0) in.fail("Hchan", "Hchan = 0: the channel scale Hmms/Hchan divides by it");
  in.read("chan0", o.chan0);
  pr.ff(" chan0=", o.chan0);
  in.read("E1lim", o.E1lim);
  in.read("E2lim", o.E2lim);
  pr.ff(" EMAX,E1lim,E2lim=", o.EMAX, o.E1lim, o.E2lim);
  in.read("JFITC", o.JFITC);
  pr.ff(" JFITC=   ", o.JFITC);
}

void makeCemsGrid(const CEMSOPTS& o, Protocol& pr, CEMSGRID& g) {
  g.IMM = o.IMM;
  g.step = 2.0f * o.EMAX / static_cast<float>(o.IMM);
  for (int i = 1; i <= g.IMM; ++i) g.XXM(i) = -o.EMAX + static_cast<float>(i) * g.step;
  // A source line wider than the grid holds (GS of 1e9 mm/s) makes a count
  // beyond any integer: the kernel is then cut to its capacity, as a line of
  // a few hundred points is.
  const float ls = 10.0f * o.GS / g.step;
  g.LS = ls < static_cast<float>(INT_MAX) ? static_cast<int>(ls) : INT_MAX;
  pr.put("       ENERGY SCALE");
  pr.put(Line().A(" number of points for energy spectrum calculation").I(g.IMM, 5));
  pr.ff(" XXM(1) =", g.XXM(1));
  pr.ff(" XXM(IMM)=", g.XXM(g.IMM));
}

void findCemsWindow(const float* x, int n, float E1lim, float E2lim, int& JZ1, int& JZ2) {
  JZ1 = 1;
  JZ2 = 0;
  for (int i = 1; i <= n; ++i) {
    if (x[i - 1] < E1lim) JZ1 = i;
    if (x[i - 1] < E2lim) JZ2 = i;
  }
}

namespace {

// Where the counts of a file stand: for every line the counts come from,
// its number and the first channel on it.
struct CountLines {
  std::vector<std::pair<int, int>> starts;  // (line, first channel), rising
  int lineOf(int channel) const {
    int line = 0;
    for (const auto& [l, first] : starts)
      if (first <= channel) line = l;
    return line;
  }
};

// Exactly n counts of the file, any number per line, into y(1..n); the
// count n is JEXPC of the option file `cemsName`. A file of at least 2n
// numbers is read all the same, with a warning: it is most likely a file
// of two columns, velocity and count, which is no counts file.
CountLines readCounts(const FileName& name, const FileName& cemsName, int n, float* y) {
  InputFile in(name);
  DataLines lines(in);
  const std::string where = cemsName.trimmed() + ", line " + std::to_string(LINE_JEXPC);
  const std::string jexpc = "JEXPC = " + std::to_string(n);
  int numbers = 0;  // the numbers on the lines the counts come from
  CountLines at;
  const int found = in.readSequence("a count of the measured spectrum", y, n, [&](const InputFile& f) {
    lines.note(f);
    at.starts.emplace_back(f.lineNumber(), numbers + 1);
    numbers += f.valuesOnLine();
  });
  if (found < n)
    in.fail("", "the file holds " + std::to_string(found) + " counts, but " + jexpc + " channels (" + where +
                    ") are to be compared");
  lines.check(in.name());
  numbers += in.valuesToEnd();
  if (numbers >= 2 * n)
    inputWarning(" warning: file '" + in.name() + "' holds " + std::to_string(numbers) +
                 " numbers, at least twice the " + jexpc + " counts that " + where +
                 " asks for: its first " + std::to_string(n) +
                 " numbers are read as the counts, one per channel (a file of two columns, velocity and count,"
                 " is no counts file)");
  return at;
}

// A channel whose count is no normal positive number (0, negative, or so
// small that single precision holds it only without its full precision) has
// counted nothing that can be normalised or weighted: it is taken as a dead
// channel of 0 counts. It would otherwise set the smallest count YEN, and
// with it the normalisation of every other channel, and be the unit of
// CEMorig.res. One warning names the first such channel and its line.
void markDeadChannels(const std::string& file, const CountLines& at, CEMSEXP& e) {
  e.NDEAD = 0;
  int first = 0;
  float value = 0;
  for (int i = 1; i <= e.JEXP; ++i) {
    e.dead(i) = !(std::isnormal(e.Y(i)) && e.Y(i) > 0);
    if (!e.dead(i)) continue;
    if (e.NDEAD++ == 0) {
      first = i;
      value = e.Y(i);
    }
    e.Y(i) = 0;
  }
  if (e.NDEAD == 0) return;
  const std::string more =
      e.NDEAD == 1 ? std::string() : " (" + std::to_string(e.NDEAD) + " such channels in all)";
  const char* why = value > 0 ? " is below the smallest single-precision number (about 1.2e-38)" : " is not positive";
  inputWarning(" warning: file '" + file + "', line " + std::to_string(at.lineOf(first)) + ": the count " +
               fmtG(value) + " of channel " + std::to_string(first) + why + ": a dead channel, taken as 0 counts" +
               more +
               "; it takes no part in the normalisation (YEN, YEM) and the merit, and CEMorig.res is written "
               "without it");
}

}  // namespace

void RDCEMSEXP(const CEMSOPTS& o, const FileName& cemsName, Protocol& pr, CEMSEXP& e) {
  const std::string name = o.expName.trimmed();
  const int n = o.JEXPC;
  e.JEXP = n;
  e.X.fill(0.0f);
  e.Y.fill(0.0f);
  e.dead.fill(false);
  markDeadChannels(name, readCounts(o.expName, cemsName, n, e.Y.data()), e);
  pr.empty();
  pr.ff(" Open exp.file");
  pr.put(Line().A(" read number JEXP = ").I(n, 5));

  const float scale = o.Hmms / o.Hchan;
  for (int i = 1; i <= n; ++i) e.X(i) = (static_cast<float>(i) - o.chan0) * scale;
  pr.ff(" STEP in mm/s", n >= 2 ? e.X(2) - e.X(1) : scale);

  // Ranks by rising velocity (the scale is linear: the channel order or its
  // reverse).
  for (int k = 1; k <= n; ++k) e.order(k) = scale > 0 ? k : n + 1 - k;
  for (int k = 1; k <= n; ++k) e.XR(k) = e.X(e.order(k));
  findCemsWindow(e.XR.data(), n, o.E1lim, o.E2lim, e.JZ1, e.JZ2);
  if (e.JZ2 >= e.JZ1) {
    e.first = std::min(e.order(e.JZ1), e.order(e.JZ2));
    e.last = std::max(e.order(e.JZ1), e.order(e.JZ2));
  } else {
    e.first = e.last = 0;
  }
  pr.put(Line().A(" number of points for comparison LIM=").I(e.JZ2 - e.JZ1 + 1, 6));
  pr.put(" start and final number for comp. of exp. with theory  ");
  pr.put(Line()
             .I(e.first, 5)
             .I(e.last, 5)
             .F(e.first ? e.X(e.first) : 0.0f, 10, 3)
             .F(e.last ? e.X(e.last) : 0.0f, 10, 3));

  // The extremes of the live channels.
  e.YEN = e.YEM = 0;
  bool any = false;
  for (int i = 1; i <= n; ++i) {
    if (e.dead(i)) continue;
    if (!any || e.Y(i) < e.YEN) e.YEN = e.Y(i);
    if (!any || e.Y(i) > e.YEM) e.YEM = e.Y(i);
    any = true;
  }
  pr.put(Line().A(" YEN,YEM=").F(e.YEN, 20, 9).F(e.YEM, 20, 9));
  if (!any)
    InputFile::failAt(name, 1, "",
                      "none of the " + std::to_string(n) +
                          " counts is a positive number: the spectrum has no channel that counted");
  if (!(e.YEM > e.YEN))
    InputFile::failAt(name, 1, "",
                      "all " + std::to_string(n - e.NDEAD) + (e.NDEAD ? " positive" : "") + " counts equal " +
                          num(e.YEN) + ": the spectrum has no shape to normalise (YEM - YEN = 0)");
  for (int i = 1; i <= n; ++i) e.Y(i) = e.dead(i) ? 0.0f : (e.Y(i) - e.YEN) / (e.YEM - e.YEN);
  for (int k = 1; k <= n; ++k) e.YR(k) = e.Y(e.order(k));

  // The merit leaves out channels at the lowest count (normalised 0).
  int used = 0;
  bool beyond = false;
  for (int k = e.JZ1; k <= e.JZ2; ++k) {
    if (e.YR(k) != 0.0f) ++used;
    if (std::fabs(e.XR(k)) > o.EMAX) beyond = true;
  }
  checkWindow({.optionFile = cemsName.trimmed(),
               .line1 = LINE_E2LIM - 1,
               .line2 = LINE_E2LIM,
               .name1 = "E1lim",
               .name2 = "E2lim",
               .lo = o.E1lim,
               .hi = o.E2lim,
               .unit = "mm/s",
               .curveFile = name,
               .first = e.XR(1),
               .last = e.XR(n),
               .counted = "channels with a count above the lowest"},
              used);
  checkWeightPower(name, e.YR.data(), e.JZ1, e.JZ2, "JFITC", o.JFITC, cemsName.trimmed(), LINE_JFITC);
  if (beyond) {
    const std::string w = " Comparison window reaches beyond the velocity grid (EMAX = " + num(o.EMAX) +
                          " mm/s): the theory is extrapolated there";
    pr.put(w);
    std::cout << w << '\n' << std::flush;
  }
}

void WREXPER(const CEMSEXP& e) {
  TextOut exper(EXPER_FILE);
  for (int i = 1; i <= e.JEXP; ++i) exper.put(freeForm("", e.X(i), e.Y(i)));
  exper.close();
}

}  // namespace orv
