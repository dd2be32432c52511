#include "core/textout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/errors.h"

namespace orv {

namespace {

std::string stars(int w) { return std::string(static_cast<size_t>(w < 0 ? 0 : w), '*'); }

std::string rightJustify(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

}  // namespace

std::string fmtF(double v, int w, int d) {
  if (std::isnan(v)) return rightJustify("NaN", w);
  if (std::isinf(v)) {
    const bool neg = v < 0;
    std::string longForm = neg ? "-Infinity" : "Infinity";
    if (static_cast<int>(longForm.size()) <= w) return rightJustify(longForm, w);
    return rightJustify(neg ? "-Inf" : "Inf", w);
  }
  char buf[512];
  // '#' keeps the decimal point of an F w.0 field, as Fortran writes it.
  int n = std::snprintf(buf, sizeof buf, "%#.*f", d, v);
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return stars(w);
  std::string s(buf, static_cast<size_t>(n));
  if (static_cast<int>(s.size()) > w) {
    // The leading zero of a value below one is optional in Fortran output.
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  }
  return rightJustify(s, w);
}

std::string fmtI(long long v, int w) { return rightJustify(std::to_string(v), w); }

std::string fmtE(double v, int w) {
  if (!std::isfinite(v)) return fmtF(v, w, 0);
  char buf[64];
  // The most digits that leave a blank before the number; '#' keeps the
  // decimal point of a form without digits after it ("1.E+10").
  for (int k = std::min(w, 16); k >= 0; --k) {
    const int n = std::snprintf(buf, sizeof buf, "%#.*E", k, v);
    if (n > 0 && n < w) return rightJustify(buf, w);
  }
  // A field too narrow for that: the form without the decimal point, with
  // the blank if it fits.
  const int n = std::snprintf(buf, sizeof buf, "%.0E", v);
  if (n > 0 && n <= w) return rightJustify(buf, w);
  return stars(w);
}

std::string fmtG(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

std::string fmtG(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string fmtG(long long v) { return std::to_string(v); }

Line& Line::F(double v, int w, int d) {
  if (!fields_) lead_ = v;
  fields_ = true;
  const std::string f = fmtF(v, w, d);
  if (!std::isfinite(v)) {
    // The protocol shows it; a result file leaves it out, keeping the columns.
    finite_ = false;
    if (!differs_) {
      r_ = s_;
      differs_ = true;
    }
    r_.append(static_cast<size_t>(w < 0 ? 0 : w), ' ');
    s_ += f;
    return *this;
  }
  if (w > 0 && f[0] != ' ') {
    // A finite value that overflows its field, or fills it right after a
    // number: the result file takes the exponent form (with its blank).
    const std::string& sofar = differs_ ? r_ : s_;
    const bool overflow = f[0] == '*';
    const bool runsOn = !sofar.empty() && ((sofar.back() >= '0' && sofar.back() <= '9') || sofar.back() == '.');
    if (overflow || runsOn) {
      // Without its blank the exponent form would run on as well: the
      // asterisks then stay, as no reader could take the field apart.
      const std::string e = fmtE(v, w);
      if (e[0] == ' ' || (overflow && !runsOn)) {
        if (!differs_) {
          r_ = s_;
          differs_ = true;
        }
        r_ += e;
        s_ += f;
        return *this;
      }
    }
  }
  return A(f);
}

Line& Line::A(const Line& part) {
  if (!fields_ && part.fields_) lead_ = part.lead_;
  fields_ = fields_ || part.fields_;
  finite_ = finite_ && part.finite_;
  if (part.differs_ && !differs_) {
    r_ = s_;
    differs_ = true;
  }
  s_ += part.s_;
  if (differs_) r_ += part.resultText();
  return *this;
}

FixedLine& FixedLine::A(std::string_view text) {
  const size_t n = std::min(text.size(), CAP - n_);
  for (size_t i = 0; i < n; ++i) buf_[n_ + i] = text[i];
  n_ += n;
  return *this;
}

namespace {
std::vector<LeftOutPoints> leftOut;  // see leftOutPoints
}  // namespace

const std::vector<LeftOutPoints>& leftOutPoints() { return leftOut; }

void TextOut::open(const std::string& name) {
  close();
  f_ = std::fopen(name.c_str(), "w");
  if (!f_) throw OutputError("cannot create the file '" + name + "'");
  name_ = name;
  lines_ = 0;
  entry_ = -1;
  for (size_t i = 0; i < leftOut.size(); ++i)
    if (leftOut[i].file == name) {
      entry_ = static_cast<int>(i);
      leftOut[i] = LeftOutPoints{name};
    }
}

void TextOut::putPoint(const Line& line) {
  if (entry_ < 0) {
    entry_ = static_cast<int>(leftOut.size());
    leftOut.push_back(LeftOutPoints{name_});
  }
  LeftOutPoints& e = leftOut[static_cast<size_t>(entry_)];
  ++e.points;
  if (line.finite()) {
    put(line);
    return;
  }
  if (e.leftOut++ == 0) {
    e.firstLine = lines_ + 1;
    e.lead = line.lead();
  }
}

void TextOut::putFiniteLine(const Line& line) {
  if (line.finite()) put(line);
}

void TextOut::close() {
  if (f_) {
    const bool bad = std::ferror(f_) != 0;
    std::fclose(f_);
    f_ = nullptr;
    if (bad) throw OutputError("error writing the file '" + name_ + "'");
  }
}

void TextOut::flush() {
  if (f_) std::fflush(f_);
}

void TextOut::put(std::string_view text) {
  if (!f_) throw OutputError("write to a file that is not open");
  // An empty view may carry a null pointer, which fwrite must not receive.
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), f_);
  std::fputc('\n', f_);
  ++lines_;
}

}  // namespace orv
