// The option dialogs cancelled: each command that writes a settings file
// from its dialog on OK writes nothing when the dialog is cancelled (Esc,
// the close box), whatever was typed; a refused entry, after which the user
// cancels, writes nothing either.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "frontend/commands/experiments.h"
#include "frontend/commands/reload.h"
#include "frontend/core/calcoptions.h"
#include "frontend/plot/maingraph.h"
#include "frontend/runs/fitting.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orvtest::ExampleFrontEnd;
using orvtest::folderBytes;
using Typed = std::map<int, std::string>;

struct OptionDialog {
  const char* caption;
  const char* file;  // the file OK writes
  std::function<void(orv::fe::Context&)> command;
  Typed typed;    // a change the file would show
  Typed refused;  // an entry the dialog refuses
};

const OptionDialog kDialogs[] = {
    {"Computation parameters", "Calcul.INP", orv::fe::OnSpectraDialog, {{1013, "512"}}, {{1013, "abc"}}},
    {"LOAD experiment", "Refl.INP", [](orv::fe::Context& c) { orv::fe::OnLoadExper(c); }, {{1015, "0"}},
     {{1000, "two"}}},
    {"Model of the sample", "FILEM.INP", [](orv::fe::Context& c) { orv::fe::OnModelFile(c); }, {{1003, "2.75"}},
     {{1003, "2,75"}}},
    {"Stop calculations", "STOP.INP", orv::fe::OnStopCalculations, {{1000, "0"}}, {{1000, ""}}},
    {"Axes", "AXISF.INP", orv::fe::OnRButtonDown, {{1001, "9"}}, {{1001, "1e40"}}},
};

TEST(OptionDialogs, CancelWritesNothing) {
  for (const OptionDialog& d : kDialogs) {
    for (const bool refused : {false, true}) {
      SCOPED_TRACE(std::string(d.caption) + (refused ? ", refused entry" : ", cancelled"));
      ExampleFrontEnd fe;
      orv::fe::OnGetPreviousSettings(fe.ctx);
      const auto before = folderBytes(fe.dir.path());
      fe.ui.shown.clear();
      if (refused)
        fe.ui.answer(true, d.refused);  // refused; the scripted user then cancels
      else
        fe.ui.answer(false, d.typed);
      d.command(fe.ctx);
      EXPECT_TRUE(fe.ui.allAnswered());
      ASSERT_EQ(fe.ui.dialogs.size(), 1u);
      EXPECT_NE(fe.ui.dialogs[0].find(d.caption), std::string::npos);
      EXPECT_EQ(folderBytes(fe.dir.path()), before);
      EXPECT_EQ(fe.ui.messages().size(), refused ? 1u : 0u);
    }
  }
}

// OK writes the file (so the check above is not idle): a file replaced
// behind the view's back is written anew.
TEST(OptionDialogs, OkWritesTheFile) {
  for (const OptionDialog& d : kDialogs) {
    SCOPED_TRACE(d.caption);
    ExampleFrontEnd fe;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    orvtest::writeFile(fe / d.file, "stale\n");
    fe.ui.answer(true, d.typed);
    d.command(fe.ctx);
    EXPECT_NE(orvtest::readFile(fe / d.file), "stale\n");
  }
}

}  // namespace
