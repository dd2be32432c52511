// Checks of a dialog as data: its controls in layout order with their ids,
// labels (at a field's left, or over it) and the texts they show for a
// record's values; and that each field
// is bound to a member of its own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/core/form.h"

namespace orvtest {

struct Expected {
  orv::fe::Control kind;
  int id;
  const char* label;
  const char* shown = nullptr;  // a field: the text it shows; a file button: nullptr
  bool above = false;           // a field: its label stands over it
};
using Layout = std::vector<std::vector<Expected>>;

inline void expectLayout(const orv::fe::FormSpec& f, const Layout& layout) {
  ASSERT_EQ(f.rows.size(), layout.size());
  for (size_t r = 0; r < f.rows.size(); ++r) {
    ASSERT_EQ(f.rows[r].items.size(), layout[r].size()) << "row " << r;
    for (size_t i = 0; i < f.rows[r].items.size(); ++i) {
      const orv::fe::FormItem& got = f.rows[r].items[i];
      const Expected& e = layout[r][i];
      EXPECT_EQ(got.kind, e.kind) << r << "," << i;
      EXPECT_EQ(got.id, e.id) << r << "," << i;
      EXPECT_EQ(got.label, e.label) << r << "," << i;
      EXPECT_EQ(got.labelAbove, e.above) << r << "," << i;
      if (e.shown) {
        EXPECT_EQ(orv::fe::fieldText(got), e.shown) << r << "," << i;
      }
    }
  }
}

// Typing into one field changes what that field shows and no other field:
// no two fields share a member, and no field is left unbound.
inline void expectOwnMembers(orv::fe::FormSpec& f) {
  const std::map<int, std::string> before = orv::fe::fieldTexts(f);
  for (const orv::fe::FormItem* item : f.items()) {
    if (!item->intValue && !item->floatValue && !item->textValue) continue;
    std::string typed;
    switch (item->kind) {
      case orv::fe::Control::Int: typed = item->max ? std::to_string(*item->max - 1) : "77"; break;
      case orv::fe::Control::Check: typed = *item->intValue ? "0" : "1"; break;
      case orv::fe::Control::Float: typed = "77.25"; break;
      default: typed = "zz"; break;
    }
    ASSERT_FALSE(orv::fe::exchange(f, {{item->id, typed}})) << item->id;
    std::map<int, std::string> after = orv::fe::fieldTexts(f);
    EXPECT_NE(after[item->id], before.at(item->id)) << item->id << " changes nothing";
    after[item->id] = before.at(item->id);
    EXPECT_EQ(after, before) << item->id << " changes another field";
    ASSERT_FALSE(orv::fe::exchange(f, before));
  }
}

}  // namespace orvtest
