#include "frontend/runs/resultfiles.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/core/cformat.h"

namespace orv::fe {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> slurp(const fs::path& p) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return std::nullopt;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words of a text, one after another.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}

  bool next(std::string_view& w) {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
    w = text_.substr(start, pos_ - start);
    return true;
  }

  // The next word as a number; false at the end or at a word that is not one.
  bool number(float& v) {
    std::string_view w;
    double d = 0;
    if (!next(w) || !parseReal(w, d)) return false;
    v = static_cast<float>(d);
    return true;
  }

  bool integer(int& v) {
    std::string_view w;
    return next(w) && parseInt(w, v);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The leading numbers of a line, at most `most`.
std::vector<float> lineNumbers(std::string_view line, size_t most) {
  std::vector<float> v;
  Words words(line);
  float x = 0;
  while (v.size() < most && words.number(x)) v.push_back(x);
  return v;
}

// Calls `take` with the numbers of each line that is not blank, until it has
// taken `capacity` points; `take` says whether the line was a point.
template <class F>
void forEachLine(std::string_view text, int capacity, size_t most, F take) {
  int taken = 0;
  size_t pos = 0;
  while (pos < text.size() && taken < capacity) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<float> v = lineNumbers(text.substr(pos, end - pos), most);
    if (take(v)) ++taken;
    pos = end + 1;
  }
}

}  // namespace

std::optional<std::vector<Point3>> readCurveFile(const fs::path& p, int capacity) {
  const std::optional<std::string> text = slurp(p);
  if (!text) return std::nullopt;
  std::vector<Point3> points;
  forEachLine(*text, capacity, 3, [&points](const std::vector<float>& v) {
    if (v.size() < 3) return false;
    points.push_back({v[0], v[1], v[2]});
    return true;
  });
  return points;
}

std::optional<std::vector<CemsPoint>> readCemsFit(const fs::path& p, int capacity) {
  const std::optional<std::string> text = slurp(p);
  if (!text) return std::nullopt;
  std::vector<CemsPoint> points;
  forEachLine(*text, capacity, 3 + 8, [&points](const std::vector<float>& v) {
    if (v.size() < 3) return false;
    CemsPoint q;
    q.x = v[0];
    q.exp = v[1];
    q.fit = v[2];
    q.partials = static_cast<int>(v.size()) - 3;
    std::copy(v.begin() + 3, v.end(), q.part.begin());
    points.push_back(q);
    return true;
  });
  return points;
}

std::optional<SpectraMerits> readSpectraMerits(const fs::path& p) {
  const std::optional<std::string> text = slurp(p);
  if (!text) return std::nullopt;
  SpectraMerits m;
  forEachLine(*text, 1 << 20, 4, [&m](const std::vector<float>& v) {
    if (v.size() == 1) {
      m.total = v[0];
    } else if (v.size() == 3) {
      m.spectra.push_back({v[0], v[1], v[2]});
    } else {
      return false;
    }
    return true;
  });
  return m;
}

std::optional<std::vector<float>> readNumbers(const fs::path& p, int most) {
  const std::optional<std::string> text = slurp(p);
  if (!text) return std::nullopt;
  std::vector<float> v;
  Words words(*text);
  float x = 0;
  while (static_cast<int>(v.size()) < most && words.number(x)) v.push_back(x);
  return v;
}

std::optional<MeasuredCurve> readMeasuredCurve(const fs::path& p, int capacity) {
  const std::optional<std::string> text = slurp(p);
  if (!text) return std::nullopt;
  MeasuredCurve c;
  const std::string_view all(*text);
  const size_t firstEnd = all.find('\n');
  int count = 0;
  if (firstEnd == std::string_view::npos || !Words(all.substr(0, firstEnd)).integer(count)) return c;
  const std::string_view rest = all.substr(firstEnd + 1);
  if (rest.empty()) return c;  // the count, and no line after it
  c.valid = true;
  const int wanted = std::clamp(count, 0, capacity);
  forEachLine(rest, wanted, 2, [&c](const std::vector<float>& v) {
    if (v.size() < 2) return false;
    c.x.push_back(v[0]);
    c.y.push_back(v[1]);
    return true;
  });
  return c;
}

std::optional<ElProfile> readElProfile(const fs::path& p, int capacity) {
  const std::optional<std::string> text = slurp(p);
  if (!text) return std::nullopt;
  ElProfile e;
  Words w(*text);
  if (!w.number(e.z1) || !w.number(e.z2) || !w.integer(e.declared)) return e;
  const int n = std::clamp(e.declared, 0, capacity);
  for (int i = 0; i < n; ++i) {
    float d = 0, re = 0, im = 0;
    if (!w.number(d) || !w.number(re) || !w.number(im)) break;
    e.depth.push_back(d);
    e.re.push_back(re);
    e.im.push_back(im);
  }
  return e;
}

std::optional<HfProfile> readHfProfile(const fs::path& p, int capacity) {
  const std::optional<std::string> text = slurp(p);
  if (!text) return std::nullopt;
  HfProfile h;
  Words w(*text);
  float skip = 0;
  int one = 0, nm = 0;
  if (!w.number(skip) || !w.number(skip) || !w.integer(one) || !w.integer(nm) || !w.integer(h.declared)) return h;
  h.multiplets = std::clamp(nm, 0, 8);
  const int n = std::clamp(h.declared, 0, capacity);
  for (int i = 0; i < n; ++i) {
    float d = 0;
    std::array<float, 8> dens{};
    bool whole = w.number(d);
    for (int k = 0; whole && k < nm; ++k) {
      float x = 0;
      whole = w.number(x);
      if (k < 8) dens[static_cast<size_t>(k)] = x;
    }
    if (!whole) break;
    h.depth.push_back(d);
    h.dens.push_back(dens);
  }
  return h;
}

}  // namespace orv::fe
