// The axes the user gave in the Axes dialog are the ones AXISF.INP keeps,
// whichever command writes the file, before any repaint: the next Get
// previous settings brings back the edit, not the axes before it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/commands/reload.h"
#include "frontend/commands/workdir.h"
#include "frontend/core/axisfile.h"
#include "frontend/plot/graphwindows.h"
#include "frontend/plot/maingraph.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::Context;
using orvtest::ExampleFrontEnd;

// The example's AXISF.INP with graph 1 ending at 9 (line 3), byte for byte.
std::string exampleEndingAt9() {
  std::string t = orvtest::readFile(orvtest::sourceDir() / "examples" / "AXISF.INP");
  const std::string was = "\n 10.000000                  XfinS1\n";
  const size_t at = t.find(was);
  EXPECT_NE(at, std::string::npos);
  return t.replace(at, was.size(), "\n 9.000000                  XfinS1\n");
}

TEST(AxesEdit, EveryCommandThatWritesAxisfWritesTheEditedAxes) {
  orv::fe::GraphWindows windows;
  const orv::fe::ShowGraphWindow show = [](orv::fe::CGraphWindow&) {};
  struct Case {
    const char* name;
    std::function<void(ExampleFrontEnd&)> write;  // after the Axes dialog's OK, before any repaint
  };
  const Case cases[] = {
      {"the Axes dialog itself", [](ExampleFrontEnd&) {}},
      {"S_axis", [](ExampleFrontEnd& fe) { orv::fe::OnSAxis(fe.ctx); }},
      {"HFI graph", [&](ExampleFrontEnd& fe) { orv::fe::OnHfiGraph(fe.ctx, windows, show); }},
      {"El density", [&](ExampleFrontEnd& fe) { orv::fe::OnElDensity(fe.ctx, windows, show); }},
      {"Start from zero",
       [](ExampleFrontEnd& fe) {
         fe.ui.answerQuestion(true);  // the folder's files replaced
         fe.ui.answer(false);         // LOAD experiment: Escape ends the command
         orv::fe::OnStartFromZero(fe.ctx);
       }},
  };
  const std::string expected = exampleEndingAt9();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ExampleFrontEnd fe;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    ASSERT_EQ(fe.view->S1.Xfin, 10);
    fe.ui.answer(true, {{1001, "9"}});  // Xfin 10 -> 9, OK
    orv::fe::OnRButtonDown(fe.ctx);
    if (std::string(k.name) != "the Axes dialog itself") {
      orvtest::fs::remove(fe / "AXISF.INP");
      k.write(fe);
    }
    EXPECT_TRUE(fe.ui.allAnswered());
    EXPECT_EQ(orvtest::readFile(fe / "AXISF.INP"), expected);

    // The next session's Get previous settings brings the edit back.
    ExampleFrontEnd next;
    orvtest::fs::copy_file(fe / "AXISF.INP", next / "AXISF.INP", orvtest::fs::copy_options::overwrite_existing);
    orv::fe::OnGetPreviousSettings(next.ctx);
    EXPECT_EQ(next.view->Acorr.Xfin, 9);
  }
}

}  // namespace
