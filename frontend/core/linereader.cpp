#include "frontend/core/linereader.h"

#include <utility>

#include "frontend/core/cformat.h"

namespace orv::fe {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

std::string trimBlanks(std::string s) {
  const size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

}  // namespace

LineReader::~LineReader() {
  if (f_) std::fclose(f_);
}

bool LineReader::open(const std::filesystem::path& p) {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  std::error_code ec;
  if (!std::filesystem::is_directory(p, ec)) f_ = std::fopen(p.c_str(), "rb");
  name_ = p.filename().string();
  line_.clear();
  pos_ = 0;
  lineNo_ = 0;
  return f_ != nullptr;
}

bool LineReader::nextLine() {
  line_.clear();
  pos_ = 0;
  if (!f_) return false;
  int c;
  bool any = false;
  while ((c = std::fgetc(f_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line_.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  ++lineNo_;
  return true;
}

void LineReader::needLine() {
  if (!nextLine()) throw SettingsEnd{endMessage_, name_, lineNo_ + 1};
}

bool LineReader::token(std::string_view& t) {
  while (pos_ < line_.size() && isSeparator(line_[pos_])) ++pos_;
  if (pos_ >= line_.size()) return false;
  const size_t start = pos_;
  while (pos_ < line_.size() && !isSeparator(line_[pos_])) ++pos_;
  t = std::string_view(line_).substr(start, pos_ - start);
  return true;
}

void LineReader::skip() { needLine(); }

bool LineReader::row(const std::vector<Slot>& slots) {
  // A row starts on a fresh line; what is left of the line it ends on is
  // comment.
  needLine();
  for (size_t k = 0; k < slots.size();) {
    std::string_view t;
    if (!token(t)) {
      needLine();  // the line ran short, or was blank: the row goes on on the next one
      continue;
    }
    // A word leaves its member, and the ones after it, as they are.
    const Slot& s = slots[k];
    if (s.i) {
      if (!parseInt(t, *s.i)) return false;
    } else if (s.f) {
      double d = 0;
      if (!parseReal(t, d)) return false;
      *s.f = static_cast<float>(d);
    } else {
      double ignored = 0;
      if (!parseReal(t, ignored)) return false;
    }
    ++k;
  }
  return true;
}

bool LineReader::lineRow(const std::vector<Slot>& slots) {
  needLine();
  // Everything is parsed before anything is stored.
  std::vector<std::pair<int, double>> parsed(slots.size());
  for (size_t k = 0; k < slots.size(); ++k) {
    std::string_view t;
    if (!token(t)) return false;
    if (slots[k].i ? !parseInt(t, parsed[k].first) : !parseReal(t, parsed[k].second)) return false;
  }
  for (size_t k = 0; k < slots.size(); ++k) {
    if (slots[k].i) *slots[k].i = parsed[k].first;
    if (slots[k].f) *slots[k].f = static_cast<float>(parsed[k].second);
  }
  return true;
}

template <class T>
bool LineReader::take(bool numbered, T* v, int n) {
  std::vector<Slot> slots;
  if (numbered) slots.push_back(Slot::number());
  for (int k = 0; k < n; ++k) slots.emplace_back(v[k]);
  return row(slots);
}

bool LineReader::value(int& v) { return row({Slot(v)}); }
bool LineReader::value(float& v) { return row({Slot(v)}); }
bool LineReader::row(float* v, int n) { return take(false, v, n); }
bool LineReader::row(int* v, int n) { return take(false, v, n); }
bool LineReader::numberedRow(float* v, int n) { return take(true, v, n); }
bool LineReader::numberedRow(int* v, int n) { return take(true, v, n); }

std::string LineReader::fixedName() {
  needLine();
  return trimBlanks(line_.substr(0, kNameLength));
}

std::string LineReader::firstWord() {
  for (;;) {
    needLine();
    size_t i = 0;
    while (i < line_.size() && isSeparator(line_[i])) ++i;
    if (i == line_.size()) continue;  // a blank line supplies no name
    std::string name;
    const char q = line_[i];
    if (q == '\'' || q == '"') {
      ++i;
      while (i < line_.size() && line_[i] != q) name.push_back(line_[i++]);
    } else {
      while (i < line_.size() && !isSeparator(line_[i]) && line_[i] != '/') name.push_back(line_[i++]);
    }
    if (name.size() > static_cast<size_t>(kNameLength)) name.resize(kNameLength);
    return name;
  }
}

std::string LineReader::wholeLine() {
  needLine();
  return trimBlanks(line_);
}

std::string LineReader::line() {
  needLine();
  return line_;
}

bool LineReader::hasLine() {
  if (!f_) return false;
  const int c = std::fgetc(f_);
  if (c == EOF) return false;
  std::ungetc(c, f_);
  return true;
}

int LineReader::twoDigits() {
  needLine();
  size_t i = 0;
  while (i < line_.size() && isSeparator(line_[i])) ++i;
  int v = 0;
  for (int d = 0; d < 2 && i < line_.size() && line_[i] >= '0' && line_[i] <= '9'; ++d, ++i) v = v * 10 + (line_[i] - '0');
  return v;
}

}  // namespace orv::fe
