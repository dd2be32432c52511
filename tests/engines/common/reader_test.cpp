#include <gtest/gtest.h>

#include "engines/common/reader.h"
#include "support/test_support.h"

using namespace orv;

TEST(ReaderSmoke, ReadsAnIntegerWrittenAsReal) {
  orvtest::TempDir d;
  orvtest::writeFile(d / "a.inp", "\t12.0\tJWAY comment\n");
  InputFile f((d / "a.inp").string());
  int j = 0;
  f.read("JWAY", j);
  EXPECT_EQ(j, 12);
}
