#include "frontend/runs/resultfiles.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"

namespace orv::fe {

namespace fs = std::filesystem;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

constexpr size_t kShownText = 40;  // what a message quotes of a line or word

std::string quoted(std::string_view t) {
  while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
  while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
  std::string q(t.substr(0, kShownText));
  for (char& ch : q)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
  return t.size() > kShownText ? q + "..." : q;
}

// The words of a text, one after another, with the line each stands on.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}

  bool next(std::string_view& w) {
    while (pos_ < text_.size() && isBlank(text_[pos_])) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
    w = text_.substr(start, pos_ - start);
    return true;
  }

  // The next word as a number; false at the end or at a word that is not
  // one, which is then noted in `u` (when given).
  // A number beyond the range of a float (1e39) is not taken either.
  bool number(float& v, Unread* u = nullptr) {
    std::string_view w;
    if (!next(w)) return false;
    if (parseFloat(w, v) == FloatText::Value) return true;
    if (u) noteStop(*u, w);
    return false;
  }

  bool integer(int& v, Unread* u = nullptr) {
    std::string_view w;
    if (!next(w)) return false;
    if (parseInt(w, v)) return true;
    if (u) noteStop(*u, w);
    return false;
  }

  // The line of the last word, counted from 1.
  int line() const { return line_; }

 private:
  void noteStop(Unread& u, std::string_view w) const {
    u.lines = 1;
    u.firstLine = line_;
    u.firstText = quoted(w);
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// The number of the last line of a text that holds anything.
int lastLine(std::string_view text) {
  int line = 0, n = 1;
  bool any = false;
  for (char ch : text) {
    if (ch == '\n') {
      ++n;
      any = false;
    } else if (!isBlank(ch) && !any) {
      any = true;
      line = n;
    }
  }
  return line;
}

// The leading numbers of a line, at most `most`; `stop` gets the word that
// ended them before `most` (empty when the line ended).
std::vector<float> lineNumbers(std::string_view line, size_t most, Unread* stop = nullptr) {
  std::vector<float> v;
  Words words(line);
  float x = 0;
  while (v.size() < most && words.number(x, stop)) v.push_back(x);
  return v;
}

bool blankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char ch) { return isBlank(ch); });
}

// Calls `take` with the numbers of each line that is not blank, until it has
// taken `capacity` points; `take` says whether the line was a point. A line
// that is not is counted in the Unread returned.
// `needs` says what a line needs, for the message ("a point needs 3").
template <class F>
Unread forEachLine(std::string_view text, int capacity, size_t most, const char* needs, F take, int firstLine = 1) {
  Unread u;
  u.needs = needs;
  int taken = 0, line = firstLine - 1;
  size_t pos = 0;
  while (pos < text.size() && taken < capacity) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view l = text.substr(pos, end - pos);
    ++line;
    Unread stop;
    const std::vector<float> numbers = lineNumbers(l, most, &stop);
    if (take(numbers)) {
      ++taken;
    } else if (!blankLine(l)) {
      if (u.lines++ == 0) {
        u.firstLine = line;
        u.firstText = quoted(l);
        u.firstNumbers = static_cast<int>(numbers.size());
        u.firstWord = stop.firstText;
      }
    }
    pos = end + 1;
  }
  u.lastLine = lastLine(text);
  return u;
}

}  // namespace

std::optional<CurveFile> readCurveFile(const fs::path& p, int capacity) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  CurveFile f;
  f.unread = forEachLine(*text, capacity, 3, "a point needs 3", [&f](const std::vector<float>& v) {
    if (v.size() < 3) return false;
    f.points.push_back({v[0], v[1], v[2]});
    return true;
  });
  return f;
}

std::optional<CemsFitFile> readCemsFit(const fs::path& p, int capacity) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  CemsFitFile f;
  f.unread = forEachLine(*text, capacity, 3 + 8, "a point needs at least 3", [&f](const std::vector<float>& v) {
    if (v.size() < 3) return false;
    CemsPoint q;
    q.x = v[0];
    q.exp = v[1];
    q.fit = v[2];
    q.partials = static_cast<int>(v.size()) - 3;
    std::copy(v.begin() + 3, v.end(), q.part.begin());
    f.points.push_back(q);
    return true;
  });
  return f;
}

std::optional<SpectraMerits> readSpectraMerits(const fs::path& p) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  SpectraMerits m;
  m.unread = forEachLine(*text, 1 << 20, 4, "a line holds 1 or 3", [&m](const std::vector<float>& v) {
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

std::optional<Numbers> readNumbers(const fs::path& p, int most) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  Numbers n;
  Words words(*text);
  float x = 0;
  while (static_cast<int>(n.values.size()) < most && words.number(x, &n.unread)) n.values.push_back(x);
  n.unread.lastLine = lastLine(*text);
  return n;
}

std::optional<MeasuredCurve> readMeasuredCurve(const fs::path& p, int capacity) {
  const std::optional<std::string> text = readText(p);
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
  c.unread = forEachLine(
      rest, wanted, 2, "a point needs 2",
      [&c](const std::vector<float>& v) {
        if (v.size() < 2) return false;
        c.x.push_back(v[0]);
        c.y.push_back(v[1]);
        return true;
      },
      2);
  return c;
}

namespace {

// The end of a profile's points: `read` of the `wanted` the file should
// hold. A stop at a word that is not a number is already noted; a file that
// ends early is short by the rest.
void noteProfileEnd(Unread& u, std::string_view text, int read, int wanted) {
  u.lastLine = lastLine(text);
  if (!u.any() && read < wanted) u.shortBy = wanted - read;
}

}  // namespace

std::optional<ElProfile> readElProfile(const fs::path& p, int capacity) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  ElProfile e;
  Words w(*text);
  Unread& u = e.unread;
  if (!w.number(e.z1, &u) || !w.number(e.z2, &u) || !w.integer(e.declared, &u)) {
    noteProfileEnd(u, *text, 0, 1);
    return e;
  }
  const int n = std::clamp(e.declared, 0, capacity);
  for (int i = 0; i < n; ++i) {
    float d = 0, re = 0, im = 0;
    if (!w.number(d, &u) || !w.number(re, &u) || !w.number(im, &u)) break;
    e.depth.push_back(d);
    e.re.push_back(re);
    e.im.push_back(im);
  }
  noteProfileEnd(u, *text, static_cast<int>(e.depth.size()), n);
  return e;
}

std::optional<HfProfile> readHfProfile(const fs::path& p, int capacity) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  HfProfile h;
  Words w(*text);
  Unread& u = h.unread;
  float skip = 0;
  int one = 0, nm = 0;
  if (!w.number(skip, &u) || !w.number(skip, &u) || !w.integer(one, &u) || !w.integer(nm, &u) ||
      !w.integer(h.declared, &u)) {
    noteProfileEnd(u, *text, 0, 1);
    return h;
  }
  h.multiplets = std::clamp(nm, 0, 8);
  const int n = std::clamp(h.declared, 0, capacity);
  for (int i = 0; i < n; ++i) {
    float d = 0;
    std::array<float, 8> dens{};
    bool whole = w.number(d, &u);
    for (int k = 0; whole && k < nm; ++k) {
      float x = 0;
      whole = w.number(x, &u);
      if (k < 8) dens[static_cast<size_t>(k)] = x;
    }
    if (!whole) break;
    h.depth.push_back(d);
    h.dens.push_back(dens);
  }
  noteProfileEnd(u, *text, static_cast<int>(h.depth.size()), n);
  return h;
}

}  // namespace orv::fe
