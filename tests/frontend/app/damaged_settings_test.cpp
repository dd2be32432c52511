// The program on settings files it cannot read whole: Settings > Get previous
// settings says each damage in a message box, and the window stays open,
// ready for the next command.
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app_support.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using namespace orvtest;

// Accepts every message box shown while `act` runs; their texts in order.
std::vector<std::string> messagesWhile(const std::function<void()>& act) {
  std::vector<std::string> texts;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&texts] {
    auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!m || !m->isVisible()) return;
    texts.push_back(m->text().toStdString());
    m->accept();
  });
  timer.start(20);
  act();
  return texts;
}

TEST(DamagedSettings, TheWindowStaysOpenAndSaysWhatItCouldNotRead) {
  struct Case {
    const char* name;
    const char* folder;
    std::function<void(const fs::path&)> damage;
    std::string said;  // one of the messages
  };
  const Case cases[] = {
      {"the X-ray model missing", "xray", [](const fs::path& d) { fs::remove(d / "film.inf"); },
       "CAN NOT FIND theoretical model FILE\nfilm.inf (named in FILEM.INP, line 1) cannot be opened."},
      {"an empty Calcul.INP", "", [](const fs::path& d) { writeFile(d / "Calcul.INP", ""); },
       "Invalid parameters file\nCalcul.INP ends before line 1, where Jway is expected: what stands before it is "
       "taken, the rest keeps its values."},
      {"a byte-order mark before the X-ray model", "xray",
       [](const fs::path& d) { writeFile(d / "film.inf", "\xEF\xBB\xBF" + readFile(d / "film.inf")); }, ""},
      {"1e39 in AXISF.INP", "", [](const fs::path& d) { setLine(d / "AXISF.INP", 3, " 1e39    XfinS1"); },
       "AXISF.INP, line 3: \"1e39\" is beyond the range of a single-precision number (about 3.4e38); XfinS1 keeps "
       "its value."},
      {"a word as the count of FIL_exp.INP", "joint",
       [](const fs::path& d) { setLine(d / "FIL_exp.INP", 1, "abc         measured spectra"); },
       "FIL_exp.INP, line 1: \"abc\" is not a number; the number of measured spectra keeps its value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningApp p;
    ASSERT_TRUE(p.started);
    const fs::path from = sourceDir() / "examples" / c.folder;
    for (const auto& e : fs::directory_iterator(from))
      if (e.is_regular_file()) fs::copy_file(e.path(), p / e.path().filename().string());
    c.damage(p.dir.path());
    // FIL_exp.INP keeps its bytes: the lists of these folders are written
    // back as they stand, a list whose count is refused not at all (the
    // X-ray folder has none).
    const auto list = [&p] { return fs::exists(p / "FIL_exp.INP") ? readFile(p / "FIL_exp.INP") : "none"; };
    const std::string listBefore = list();
    const std::vector<std::string> said = messagesWhile([&p] { trigger(p.frame(), 32806); });
    EXPECT_EQ(list(), listBefore);
    if (!c.said.empty()) {
      EXPECT_NE(std::find(said.begin(), said.end(), c.said), said.end()) << testing::PrintToString(said);
    }
    for (const std::string& m : said) EXPECT_FALSE(has(m, "Refl.INP")) << m;
    // Still running: the window is there, and the next command works.
    EXPECT_TRUE(p.frame().isVisible());
    EXPECT_EQ(p.view().g_nSettingsMode, 2);
    if (std::string(c.folder) == "xray") { EXPECT_EQ(p.view().JMODEL, c.said.empty() ? 2 : 0); }
    EXPECT_EQ(messagesWhile([&p] { trigger(p.frame(), 32812); }), std::vector<std::string>{});  // S_axis
    EXPECT_FALSE(has(readFile(p / "AXISF.INP"), "inf"));
  }
}

}  // namespace
