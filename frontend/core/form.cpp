/*
 * Builds a dialog as rows of items that point at the members of a caller's record, then moves
 * values between those members and field texts. Reading goes through fieldText, writing through
 * exchange, which parses all texts into a pending list and stores them only after the last check.
 * Refusals take their field name from the layout itself, through baseNames and fieldName. The form
 * owns no values: the record must outlive it and must not move while it is in use.
 */
#include "frontend/core/form.h"

#include <charconv>
#include <cmath>

#include "frontend/core/cformat.h"

namespace orv::fe {

namespace {

// Only blanks and tabs are dropped, a line end stays. For "  12\t" a is 2 and b is 3, so b - a + 1
// gives the two characters "12".
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// An integer field takes an integer only, as the platform's data exchange
// does ("12", "-3"; not "12.5").
bool parseWholeInt(const std::string& text, int& v) {
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  // from_chars takes a minus but no leading plus, so the plus is stepped over here; a plus alone
  // leaves an empty range, which from_chars refuses.
  const char* first = t.data() + (t[0] == '+' ? 1 : 0);
  const char* last = t.data() + t.size();
  const auto r = std::from_chars(first, last, v);
  // Both tests are needed: "12.5" parses as 12 without an error but stops at the point, and a
  // number beyond the range of an int reads to the end but gives an error.
  return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

FormSpec& FormSpec::row() {
  rows.emplace_back();
  return *this;
}

// Adds an item to the last row (a first row when there is none) and returns it.
static FormItem& add(FormSpec& f, Control kind, int id, std::string label) {
  if (f.rows.empty()) f.rows.emplace_back();
  // The reference holds only until the row takes another item, which may move the vector's
  // storage. Each builder therefore finishes with it before it returns.
  FormItem& i = f.rows.back().items.emplace_back();
  i.kind = kind;
  i.id = id;
  i.label = std::move(label);
  return i;
}

FormSpec& FormSpec::text(std::string label) {
  add(*this, Control::Static, 0, std::move(label));
  return *this;
}

FormSpec& FormSpec::group(std::string title) {
  add(*this, Control::Group, 0, std::move(title));
  return *this;
}

FormSpec& FormSpec::integer(int id, int& v, std::string label) {
  add(*this, Control::Int, id, std::move(label)).intValue = &v;
  return *this;
}

// Both ends are set together, and exchange checks a range only when both are there.
FormSpec& FormSpec::integer(int id, int& v, int lo, int hi, std::string label) {
  FormItem& i = add(*this, Control::Int, id, std::move(label));
  i.intValue = &v;
  i.min = lo;
  i.max = hi;
  return *this;
}

FormSpec& FormSpec::real(int id, float& v, std::string label) {
  add(*this, Control::Float, id, std::move(label)).floatValue = &v;
  return *this;
}

FormSpec& FormSpec::string(int id, std::string& v, std::string label, int maxChars) {
  FormItem& i = add(*this, Control::Text, id, std::move(label));
  i.textValue = &v;
  i.maxChars = maxChars;
  return *this;
}

// A check box binds an int like a number field, so fieldText and exchange treat the two alike.
FormSpec& FormSpec::check(int id, int& v, std::string label) {
  add(*this, Control::Check, id, std::move(label)).intValue = &v;
  return *this;
}

// No member is bound here, so the button is not a field: fieldTexts and exchange pass over it.
FormSpec& FormSpec::fileButton(int id, std::string label, std::string filter, int fills,
                               std::function<std::optional<std::string>()> pick) {
  FormItem& i = add(*this, Control::FileButton, id, std::move(label));
  i.filter = std::move(filter);
  i.fills = fills;
  i.pick = std::move(pick);
  return *this;
}

FormSpec& FormSpec::button(int id, std::string label, std::function<void()> press) {
  add(*this, Control::Button, id, std::move(label)).press = std::move(press);
  return *this;
}

// Acts on the last item of the last row, so it must follow its field directly, before the next
// builder. After a fresh row() there is no item and the call does nothing.
FormSpec& FormSpec::named(std::string name) {
  if (!rows.empty() && !rows.back().items.empty()) rows.back().items.back().name = std::move(name);
  return *this;
}

FormSpec& FormSpec::above() {
  if (!rows.empty() && !rows.back().items.empty()) rows.back().items.back().labelAbove = true;
  return *this;
}

// The pointers lead into the rows' vectors; adding a row or an item afterwards can leave them
// dangling.
std::vector<const FormItem*> FormSpec::items() const {
  std::vector<const FormItem*> all;
  for (const FormRow& r : rows)
    for (const FormItem& i : r.items) all.push_back(&i);
  return all;
}

// Id 0 finds nothing, because the texts without a control id share it. With a repeated id the
// first item in layout order is taken.
const FormItem* FormSpec::find(int id) const {
  for (const FormRow& r : rows)
    for (const FormItem& i : r.items)
      if (i.id == id && id != 0) return &i;
  return nullptr;
}

// The cast only takes back the const added to reach the other overload; this form itself is not
// const.
FormItem* FormSpec::find(int id) { return const_cast<FormItem*>(static_cast<const FormSpec*>(this)->find(id)); }

// The kind decides which pointer is followed, with no test for null, so an item's kind and its
// bound member must agree.
std::string fieldText(const FormItem& item) {
  switch (item.kind) {
    case Control::Int:
    case Control::Check:
      return std::to_string(*item.intValue);
    case Control::Float:
      return shortest(*item.floatValue);
    case Control::Text:
      return *item.textValue;
    default:
      return std::string();
  }
}

// The map is keyed by control id, so each field of a form needs an id of its own; otherwise a
// later text replaces an earlier one.
std::map<int, std::string> fieldTexts(const FormSpec& form) {
  std::map<int, std::string> t;
  for (const FormItem* i : form.items())
    if (i->intValue || i->floatValue || i->textValue) t[i->id] = fieldText(*i);
  return t;
}

namespace {

bool isField(const FormItem& i) { return i.intValue || i.floatValue || i.textValue; }

// Every field's name before the numbering, in layout order.
std::vector<std::pair<const FormItem*, std::string>> baseNames(const FormSpec& form) {
  std::vector<std::pair<const FormItem*, std::string>> names;
  std::string lastText;  // the nearest text before, in layout order
  for (const FormItem* i : form.items()) {
    if (i->kind == Control::Static || i->kind == Control::Group) {
      // The text carries over from row to row until the next text or title replaces it, so a
      // heading on a row of its own names the unlabelled fields below.
      lastText = trimmed(i->label);
      continue;
    }
    if (!isField(*i)) continue;
    std::string n = trimmed(i->name);
    if (n.empty()) n = trimmed(i->label);
    if (n.empty()) n = lastText;
    names.emplace_back(i, n);
  }
  return names;
}

}  // namespace

std::string fieldName(const FormSpec& form, int id) {
  const auto names = baseNames(form);
  for (const auto& [item, name] : names) {
    if (item->id != id) continue;
    // In "General description" the eight S fields all take the text before them as their name. For
    // id 1006, the second of them, alike ends at 8 and place at 2, which gives that text followed
    // by " No.2".
    int place = 0, alike = 0;
    for (const auto& [other, otherName] : names) {
      if (otherName != name) continue;
      ++alike;
      if (other == item) place = alike;
    }
    if (alike == 1) return name;
    // Fields with no name at all are numbered too, as a bare "No.1", "No.2".
    return (name.empty() ? "" : name + " ") + "No." + std::to_string(place);
  }
  return std::string();
}

std::optional<ExchangeError> exchange(FormSpec& form, const std::map<int, std::string>& texts) {
  auto refuse = [&form](const FormItem* item, std::string message) {
    return ExchangeError{item->id, fieldName(form, item->id), std::move(message)};
  };
  // Everything is checked before anything is stored.
  struct Pending {
    const FormItem* item;
    int i = 0;
    float f = 0;
    std::string s;
  };
  std::vector<Pending> pending;
  for (const FormItem* item : form.items()) {
    if (!isField(*item)) continue;
    const auto it = texts.find(item->id);
    // A field left out of the texts is checked with its member's present value, so a value already
    // out of range in the record is refused as well.
    const std::string text = it != texts.end() ? it->second : fieldText(*item);
    Pending p{item, 0, 0, {}};
    switch (item->kind) {
      case Control::Int:
      case Control::Check:
        if (!parseWholeInt(text, p.i)) {
          if (item->min && item->max)
            return refuse(item, cfmt("Please enter an integer between %d and %d.", *item->min, *item->max));
          return refuse(item, "Please enter an integer.");
        }
        // Both ends are accepted: with 0 to 4, 4 passes and 5 is refused.
        if (item->min && item->max && (p.i < *item->min || p.i > *item->max))
          return refuse(item, cfmt("Please enter an integer between %d and %d.", *item->min, *item->max));
        break;
      case Control::Float: {
        double d = 0;
        // A number beyond the range of a float is no float: from half a unit
        // above the largest float on, it would round to infinity.
        static const double kBeyondFloat = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        // The largest float is 2^128 - 2^104 and its unit is 2^104, so the bound is 2^128 - 2^103.
        // A number exactly there rounds to infinity too, hence >= and not >.
        if (!parseReal(trimmed(text), d) || std::fabs(d) >= kBeyondFloat)
          return refuse(item, "Please enter a number.");
        p.f = static_cast<float>(d);
        break;
      }
      case Control::Text:
        // The text is not trimmed, so blanks at its ends count towards the limit; size() counts
        // bytes.
        if (item->maxChars > 0 && text.size() > static_cast<size_t>(item->maxChars))
          return refuse(item, cfmt("Enter no more than %d characters.", item->maxChars));
        p.s = text;
        break;
      default:
        break;
    }
    pending.push_back(std::move(p));
  }
  // Reached only when no field was refused. Should two fields share a member, the later one in the
  // layout wins.
  for (const Pending& p : pending) {
    if (p.item->intValue) *p.item->intValue = p.i;
    if (p.item->floatValue) *p.item->floatValue = p.f;
    if (p.item->textValue) *p.item->textValue = p.s;
  }
  return std::nullopt;
}

}  // namespace orv::fe
