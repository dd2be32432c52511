/*
 * Turns the text of an engine's protocol into a FitProgress and words it for display.
 * engineProtocolOf() picks the table entry that says which lines matter; ProtocolProgress joins
 * the incoming bytes into whole lines, and line() updates the counts until the fit's closing line
 * appears. A growing file is fed piece by piece, while readProtocolProgress() passes a finished
 * one through the same reader, so both give the same counts.
 */
#include "frontend/runs/protocol.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/stopfile.h"

namespace orv::fe {

namespace {

// The number beside each label is an index from 0: 2 after "EPSSP,EPSSD,EPSSS =" takes the third
// value. Labels must match the protocol text exactly, inner blanks included, because line()
// compares them as prefixes.
const EngineProtocol kProtocols[] = {
    {"GostrinSx", "GostrinSx.RES", FitDriver::Simplex, {{"EPSSS in MAIN=", 0}, {nullptr, 0}}, "Gr-SPC"},
    {"PellamSx", "PellamSx.RES", FitDriver::Simplex, {{"EPSSP,EPSSD,EPSSS =", 2}, {nullptr, 0}}, "Gr-Nucl"},
    {"TobrikSx", "TobrikSx.RES", FitDriver::Simplex, {{"in MAIN: EPSSPm,AcorS=", 0}, {nullptr, 0}}, "Gr-Xray"},
    {"VarnelSx", "VarnelSx.RES", FitDriver::Simplex, {{"EPSS in main =", 0}, {nullptr, 0}}, "Gr-CEM"},
    {"Gostrin", "Gostrin.RES", FitDriver::Stepwise, {{"EPSSS =", 0}, {"EPSSS,EPSD =", 0}}, "Gr-SPC"},
    {"Pellam", "Pellam.RES", FitDriver::Stepwise, {{"EPSSP,EPSSD,EPSSS =", 2}, {nullptr, 0}}, "Gr-Nucl"},
    {"Tobrik", "Tobrik.RES", FitDriver::Stepwise, {{"JFITP,AMAX,AFON,EPSSP=", 3}, {nullptr, 0}}, "Gr-Xray"},
    {"Varnel", "Varnel.RES", FitDriver::Stepwise, {{"EPSS,EPSbest =", 0}, {nullptr, 0}}, "Gr-CEM"},
    {"TobrikGr", "TobrikGr.RES", FitDriver::Grid, {{"JFITP,AMAX,AFON,AcorS,EPSSP =", 4}, {nullptr, 0}}, "Gr-Xray"},
};

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The numbers of a fixed-width line, in order: fields may touch
// ("0.00253171-49.09842682"); a field that is no number (asterisks of an
// overflow) stands as NaN.
std::vector<double> numbersOf(std::string_view text) {
  // strtod needs a terminated string, which a view into a longer buffer does not give.
  const std::string s(text);
  std::vector<double> v;
  const char* p = s.c_str();
  while (*p) {
    if (std::isspace(static_cast<unsigned char>(*p))) {
      ++p;
      continue;
    }
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    // A field that is no number is skipped up to the next blank but still takes a place, so the
    // values after it keep their index: "0.1 **** 0.3" has 0.3 at index 2.
    if (end == p) {
      while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
      v.push_back(std::nan(""));
    } else {
      v.push_back(x);
      p = end;
    }
  }
  return v;
}

// Gives nothing when the line has too few numbers, or when the chosen one is NaN or infinite.
std::optional<double> finiteValue(std::string_view rest, int index) {
  const std::vector<double> v = numbersOf(rest);
  if (index >= static_cast<int>(v.size()) || !std::isfinite(v[static_cast<size_t>(index)])) return std::nullopt;
  return v[static_cast<size_t>(index)];
}

}  // namespace

const EngineProtocol* engineProtocolOf(const std::filesystem::path& program) {
  std::string name = program.filename().string();
  // Names are compared whole, so "Gostrin" cannot be taken for "GostrinSx", and the order of the
  // table does not matter.
  if (name.size() > 4 && sameLetters(std::string_view(name).substr(name.size() - 4), ".exe")) name.resize(name.size() - 4);
  for (const EngineProtocol& p : kProtocols)
    if (sameLetters(name, p.program)) return &p;
  return nullptr;
}

// Clearing fitEnded matters as much as the counts: left set, it would make line() ignore the whole
// new protocol.
void ProtocolProgress::reset() {
  progress_ = FitProgress{};
  partial_.clear();
}

void ProtocolProgress::feed(std::string_view bytes) {
  partial_.append(bytes);
  size_t begin = 0;
  for (size_t nl; (nl = partial_.find('\n', begin)) != std::string::npos; begin = nl + 1)
    line(std::string_view(partial_).substr(begin, nl - begin));
  // Erased only after the loop, because the views given to line() point into partial_. What stays
  // is the unfinished last line, which the next feed() completes.
  partial_.erase(0, begin);
}

void ProtocolProgress::line(std::string_view text) {
  FitProgress& f = progress_;
  // Nothing after the closing line may count: the final calculation can print merit lines too, and
  // they would raise the number of evaluations.
  if (f.fitEnded) return;
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);

  switch (p_.driver) {
    case FitDriver::Simplex:
      if (startsWith(text, "best !")) {
        f.fitEnded = true;
        return;
      }
      if (startsWith(text, "RTOL, FTOL=")) ++f.stage;
      // 15 is the length of "realization ITF"; the number follows it, so "realization ITF 2" sets
      // vertex to 2.
      if (startsWith(text, "realization ITF")) {
        if (const std::optional<double> n = finiteValue(text.substr(15), 0)) f.vertex = static_cast<int>(*n);
      }
      break;
    case FitDriver::Stepwise:
      if (startsWith(text, "E N D  !!!")) {
        f.fitEnded = true;
        return;
      }
      break;
    case FitDriver::Grid:
      if (startsWith(text, "repeat the count with the best parameters")) {
        f.fitEnded = true;
        return;
      }
      if (startsWith(text, "START NET !") || startsWith(text, "new NET !")) ++f.stage;
      if (startsWith(text, "accept!   EPSN=")) {
        // An accepted value replaces the earlier one without a comparison; the grid driver is left
        // out of the least-merit rule below for this reason.
        if (const std::optional<double> m = finiteValue(text.substr(15), 0)) f.best = m;
      }
      break;
  }

  for (const MeritLine& m : p_.merits) {
    // The null test must come first, as an unused second form has no label to compare.
    if (!m.label || !startsWith(text, m.label)) continue;
    // Counted before the merit is read, so a trial whose merit is asterisks is still an
    // evaluation.
    ++f.evaluations;
    if (p_.driver == FitDriver::Stepwise) f.stage = f.evaluations;
    const std::optional<double> merit = finiteValue(text.substr(std::string_view(m.label).size()), m.value);
    // Merits of 0.0031, 0.0025 and 0.0040 in turn leave best at 0.0025; the first finite one is
    // taken as it is.
    if (merit && p_.driver != FitDriver::Grid && (!f.best || *merit < *f.best)) f.best = merit;
    break;
  }
}

std::optional<FitProgress> readProtocolProgress(const EngineProtocol& p, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ProtocolProgress reader(p);
  reader.feed(text);
  reader.feed("\n");  // a last line without its line end
  return reader.progress();
}

std::string progressText(const EngineProtocol& p, const FitProgress& f) {
  std::string t;
  // vertex keeps its last value once the iterations begin, so stage is tested first and hides it.
  if (f.stage > 0) {
    const char* what = p.driver == FitDriver::Simplex ? "iteration" : p.driver == FitDriver::Stepwise ? "pass" : "NET";
    t = cfmt("%s %d", what, f.stage);
  } else if (f.vertex > 0) {
    t = cfmt("start vertex %d", f.vertex);
  }
  if (f.best) t += cfmt("%sbest merit %.7g", t.empty() ? "" : ", ", *f.best);
  return t;
}

std::string afterEvaluations(int n) {
  if (n <= 0) return {};
  return cfmt(" after %d evaluation%s", n, n == 1 ? "" : "s");
}

std::string userStopText(const std::optional<FitProgress>& f) {
  return "stopped by the user" + afterEvaluations(f ? f->evaluations : 0);
}

std::string userStopNote(Context& c, const std::filesystem::path& program) {
  // Anything but a 0 in STOP.INP gives an empty note; after a 0, a program without a known
  // protocol still gets the plain text, without a count.
  if (readStopFile(c.file(kStopFile)) != 0) return {};
  const EngineProtocol* p = engineProtocolOf(program);
  return userStopText(p ? readProtocolProgress(*p, c.file(p->file)) : std::nullopt);
}

}  // namespace orv::fe
