// The windows of engine runs, with the fake engine: the wait window of the
// runs the program waits for, and the console window of the Fitting-menu
// starts; a joint fit's progress in its wait windows.
#include "frontend/app/runwindows.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <cstring>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QWindow>

#include "app_support.h"
#include "frontend/app/formdialog.h"
#include "frontend/core/modelfile.h"
#include "frontend/fake_engine/fake_engine.h"
#include "frontend/jointfit/joint_fixture.h"
#include "frontend/jointfit/jointrules.h"

namespace {

using namespace orvtest;
using orv::fe::app::ConsoleWindow;
using orv::fe::app::WaitWindow;

const fs::path kFake = ORVANE_FAKE_ENGINE;

// A view that counts its paints.
struct CountingGraphics : orv::fe::app::ViewGraphics {
  void paint(QPainter&, int, int) override { ++paints; }
  void resized(int, int) override {}
  void leftButtonDown(int, int) override {}
  void rightButtonDown(int, int) override {}
  std::string paneX() override { return {}; }
  std::string paneY() override { return {}; }
  int paints = 0;
};

// A view that records the commands that reach it.
struct RecordingView : orv::fe::app::ViewCommands {
#define ORVANE_RECORD_COMMAND(name) \
  void name() override { calls.push_back(#name); }
  ORVANE_VIEW_COMMANDS(ORVANE_RECORD_COMMAND)
#undef ORVANE_RECORD_COMMAND
  std::vector<std::string> calls;
};

TEST(WaitWindow, ViewPaintsCommandsAreRefusedAndStopWritesStopInp) {
  RunningApp p;
  CountingGraphics graphics;
  RecordingView rec;
  p.app->setGraphics(graphics);
  p.app->setCommands(rec);
  activate(p.frame());
  writeFile(p / fake::kPlan, "* sleep 1000\n");
  writeFile(p / "STOP.INP", " 1 \n");
  p.view().ACOMP1 = 6.5f;  // Ctrl+N would restore 2

  QString text, stopText;
  int paintsBefore = -1, paintsDuring = -1;
  bool frameRefused = false;
  QTimer::singleShot(200, [&] {
    auto* w = qobject_cast<WaitWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    for (QLabel* l : w->findChildren<QLabel*>()) text += l->text();
    stopText = w->stopButton()->text();
    paintsBefore = graphics.paints;
    p.frame().view()->update();
    frameRefused = !p.frame().command(32771);
    QTest::mouseClick(p.frame().toolBar()->widgetForAction(p.frame().action(32771)), Qt::LeftButton);
    QTest::keyClick(&p.frame(), Qt::Key_N, Qt::ControlModifier);
    QTest::mouseClick(w->stopButton(), Qt::LeftButton);
  });
  QTimer::singleShot(600, [&] { paintsDuring = graphics.paints; });
  QElapsedTimer clock;
  clock.start();
  const orv::fe::EngineRun run = orv::fe::app::runWithWaitWindow(&p.frame(), kFake, p.dir.path());
  EXPECT_GE(clock.elapsed(), 900);
  EXPECT_TRUE(run.exitedCleanly());

  EXPECT_TRUE(text.contains("fake_engine")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(p.dir.path().string()))) << text.toStdString();
  EXPECT_EQ(stopText, "Stop calculations");
  EXPECT_GT(paintsDuring, paintsBefore);
  EXPECT_TRUE(frameRefused);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(p.view().ACOMP1, 6.5f);
  EXPECT_EQ(readFile(p / "STOP.INP"), " 0 \n");
  // The window is gone and commands go through again.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(orv::fe::app::waitingForEngine());
  EXPECT_TRUE(p.frame().command(32771));
  EXPECT_EQ(rec.calls, std::vector<std::string>{"OnCSpc"});
}

// The stop reaches the engine: a fit that waits for STOP.INP ends early,
// and neither Esc nor the close box ends the wait before.
TEST(WaitWindow, StopEndsAFitThatReadsStopInp) {
  RunningApp p;
  writeFile(p / fake::kPlan, "* wait-stop 20000\n* print stopped\n");
  writeFile(p / "STOP.INP", " 1 \n");
  bool openAfterEsc = false;
  QTimer::singleShot(300, [&] {
    auto* w = qobject_cast<WaitWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_Escape);
    w->close();
    openAfterEsc = w->isVisible();
    w->stopButton()->click();
  });
  QElapsedTimer clock;
  clock.start();
  const orv::fe::EngineRun run = orv::fe::app::runWithWaitWindow(&p.frame(), kFake, p.dir.path());
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_TRUE(openAfterEsc);
  EXPECT_TRUE(run.exitedCleanly());
  EXPECT_EQ(run.tail, std::vector<std::string>{"stopped"});
}

TEST(ConsoleWindow, ShowsTheEnginesLinesThenEnded) {
  RunningApp p;
  writeFile(p / fake::kPlan, "* print first line\n* sleep 800\n* print second line\n");
  writeFile(p / "fake_engine.out", "an earlier run\n");
  const orv::fe::DetachedStart start = orv::fe::app::startWithConsoleWindow(&p.frame(), kFake, p.dir.path());
  ASSERT_TRUE(start.started) << start.error;
  auto* w = p.frame().findChild<ConsoleWindow*>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowModality(), Qt::NonModal);
  EXPECT_TRUE(w->windowTitle().contains("fake_engine"));
  EXPECT_TRUE(waitFor([&] { return w->text().contains("first line"); }));
  EXPECT_EQ(w->state(), "running");
  EXPECT_TRUE(waitFor([&] { return w->state() == "ended"; }));
  EXPECT_EQ(w->text(), "first line\nsecond line\n");
}

TEST(ConsoleWindow, ClosingItDoesNotStopTheEngine) {
  RunningApp p;
  writeFile(p / fake::kPlan, "* wait-stop 20000\n* print done\n");
  writeFile(p / "STOP.INP", " 1 \n");
  const orv::fe::DetachedStart start = orv::fe::app::startWithConsoleWindow(&p.frame(), kFake, p.dir.path());
  ASSERT_TRUE(start.started) << start.error;
  auto* w = p.frame().findChild<ConsoleWindow*>();
  ASSERT_NE(w, nullptr);
  w->close();
  EXPECT_TRUE(waitFor([&] { return p.frame().findChild<ConsoleWindow*>() == nullptr; }));
  QTest::qWait(300);
  EXPECT_TRUE(start.engine.running());
  writeFile(p / "STOP.INP", " 0 \n");
  EXPECT_TRUE(waitFor([&] { return !start.engine.running(); }));
  EXPECT_EQ(readFile(p / "fake_engine.out"), "done\n");
}

// The fake engine under an engine's name (so the window knows its
// protocol), in bin/ of the working directory.
fs::path engineNamed(const RunningApp& p, const std::string& name) {
  fs::create_directories(p / "bin");
  fs::create_symlink(kFake, p / "bin" / name);
  return p / "bin" / name;
}

// GostrinSx's protocol of a fit (18 trials, 9 rankings), and its first part
// up to the 4th ranking.
const fs::path kGostrinSxProtocol = dataDir() / "spectra_golden" / "GostrinSx_fit" / "GostrinSx.RES";
std::string protocolUpTo(const std::string& line) {
  const std::string text = readFile(kGostrinSxProtocol);
  return text.substr(0, text.find('\n', text.find(line)) + 1);
}

TEST(ConsoleWindow, ShowsTheFitsProgressAndHowItEnded) {
  RunningApp p;
  activate(p.frame());
  const fs::path engine = engineNamed(p, "GostrinSx");
  writeFile(p / "STOP.INP", " 1 \n");
  writeFile(p / "GostrinSx.RES", "an earlier run's protocol\n RTOL, FTOL= 1 0.001\n");
  fs::last_write_time(p / "GostrinSx.RES", fs::file_time_type::clock::now() - std::chrono::hours(1));
  writeFile(p / "part.RES", protocolUpTo("RTOL, FTOL= 0.0614221058785915"));
  writeFile(p / fake::kPlan, "* sleep 500\n* print \\x20start AMOEBA !\n* copy GostrinSx.RES part.RES\n* sleep 1500\n* copy GostrinSx.RES " +
                                 kGostrinSxProtocol.string() + "\n* print \\x20FIN\n");
  const orv::fe::DetachedStart start = orv::fe::app::startWithConsoleWindow(&p.frame(), engine, p.dir.path());
  ASSERT_TRUE(start.started) << start.error;
  auto* w = p.frame().findChild<ConsoleWindow*>();
  ASSERT_NE(w, nullptr);
  // Beside the main window, not over its menu bar.
  const QRect menu(p.frame().menuBar()->mapToGlobal(QPoint(0, 0)), p.frame().menuBar()->size());
  EXPECT_FALSE(w->frameGeometry().intersects(menu)) << w->frameGeometry().x() << "," << w->frameGeometry().y();
  EXPECT_NE(w->pos(), QPoint(0, 0));

  EXPECT_EQ(w->progress(), "");  // the earlier run's protocol is not read
  EXPECT_TRUE(waitFor([&] { return w->progress() == "iteration 4, best merit 0.002531717"; }))
      << w->progress().toStdString();
  EXPECT_EQ(w->state(), "running");
  EXPECT_TRUE(w->elapsed().startsWith("elapsed 0:0")) << w->elapsed().toStdString();
  EXPECT_FALSE(w->closeButton()->isVisible());
  EXPECT_EQ(w->endText(), "");

  EXPECT_TRUE(waitFor([&] { return w->state() == "ended"; }));
  EXPECT_EQ(w->progress(), "iteration 9, best merit 0.002531717");
  EXPECT_EQ(w->endText(),
            "GostrinSx ended by itself after 18 evaluations\nbest merit 0.002531717\nLoad its results with Gr-SPC.");
  EXPECT_EQ(w->text(), " start AMOEBA !\n FIN\n");
  ASSERT_TRUE(w->closeButton()->isVisible());
  QTest::mouseClick(w->closeButton(), Qt::LeftButton);
  EXPECT_TRUE(waitFor([&] { return p.frame().findChild<ConsoleWindow*>() == nullptr; }));
}

// How a run ended, as its window says it: the user's stop with the trials
// of the protocol, an exit status or a signal with the last lines.
TEST(ConsoleWindow, SaysTheUsersStopAndAFailure) {
  struct Case {
    const char* name;
    std::string plan;
    bool stop;  // the user writes 0 to STOP.INP while it runs
    std::string end;
  };
  const Case cases[] = {
      {"stopped", "* copy TobrikGr.RES " + (dataDir() / "xray_golden" / "TobrikGr" / "TobrikGr.RES").string() +
                      "\n* wait-stop 20000\n",
       true, "TobrikGr stopped by the user after 6 evaluations\nbest merit 3.620956e-06\nLoad its results with Gr-Xray."},
      {"exit status", "* print \\x20START NET !\n* eprint file not found: xray.dat\n* exit 3\n", false,
       "TobrikGr ended with exit status 3.\nIts last output:\n START NET !\nfile not found: xray.dat"},
      {"signal", "* signal 9\n", false,
       "TobrikGr was ended by signal 9 (" + std::string(::strsignal(9)) + ").\nIt wrote no output."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunningApp p;
    const fs::path engine = engineNamed(p, "TobrikGr");
    writeFile(p / "STOP.INP", " 1 \n");
    writeFile(p / fake::kPlan, c.plan);
    ASSERT_TRUE(orv::fe::app::startWithConsoleWindow(&p.frame(), engine, p.dir.path()).started);
    auto* w = p.frame().findChild<ConsoleWindow*>();
    ASSERT_NE(w, nullptr);
    if (c.stop) {
      EXPECT_TRUE(waitFor([&] { return w->progress() == "NET 2, best merit 3.620956e-06"; }));
      writeFile(p / "STOP.INP", " 0 \n");
    }
    EXPECT_TRUE(waitFor([&] { return w->state() == "ended"; }));
    EXPECT_EQ(w->endText().toStdString(), c.end);
  }
}

// A new start of the same engine takes the window of its ended run; a start
// while it runs, or of another engine, opens one of its own.
TEST(ConsoleWindow, ANewStartReusesTheWindowOfAnEndedRun) {
  RunningApp p;
  const fs::path tobrik = engineNamed(p, "Tobrik"), gostrin = engineNamed(p, "Gostrin");
  writeFile(p / "STOP.INP", " 1 \n");
  writeFile(p / fake::kPlan, "1 print first run\n2 print second run\n2 sleep 1000\n4 print third run\n");
  auto windows = [&] { return p.frame().findChildren<ConsoleWindow*>(); };
  ASSERT_TRUE(orv::fe::app::startWithConsoleWindow(&p.frame(), tobrik, p.dir.path()).started);
  ASSERT_EQ(windows().size(), 1);
  ConsoleWindow* first = windows()[0];
  EXPECT_TRUE(waitFor([&] { return first->state() == "ended"; }));
  const QPoint placed = first->pos();
  first->move(placed + QPoint(30, 20));  // where the user put it

  ASSERT_TRUE(orv::fe::app::startWithConsoleWindow(&p.frame(), tobrik, p.dir.path()).started);
  ASSERT_EQ(windows().size(), 1);
  EXPECT_EQ(first->state(), "running");
  EXPECT_EQ(first->endText(), "");
  EXPECT_FALSE(first->closeButton()->isVisible());
  EXPECT_EQ(first->pos(), placed + QPoint(30, 20));
  EXPECT_TRUE(waitFor([&] { return first->text() == "second run\n"; })) << first->text().toStdString();

  // Another engine meanwhile: a window of its own.
  ASSERT_TRUE(orv::fe::app::startWithConsoleWindow(&p.frame(), gostrin, p.dir.path()).started);
  EXPECT_EQ(windows().size(), 2);
  EXPECT_TRUE(waitFor([&] { return windows().size() == 2 && windows()[0]->ended() && windows()[1]->ended(); }));
  ASSERT_TRUE(orv::fe::app::startWithConsoleWindow(&p.frame(), tobrik, p.dir.path()).started);
  EXPECT_EQ(windows().size(), 2);
  EXPECT_TRUE(waitFor([&] { return first->ended() && first->text() == "third run\n"; }));
}

// Where a console window opens, on a screen of 1400 x 1000 (a task bar of 40
// at its foot) and on a wide one: the main window's frame of 900 x 670 with
// a title, menu and tool bars of 90 over its graph, a console of 640 x 430.
TEST(ConsolePlacement, BesideTheMainWindowElseWhereItCoversTheLeastOfTheGraph) {
  struct Case {
    const char* what;
    QRect avail, main;
    std::vector<QRect> others;
    QRect expected;
  };
  const QRect narrow(0, 0, 1400, 960), wide(0, 0, 1920, 1040);
  const QSize console(640, 430);
  const Case cases[] = {
      {"a wide screen: right of the main window, its whole size", wide, QRect(0, 0, 900, 670), {},
       QRect(900, 0, 640, 430)},
      {"1400 wide, the main window at the left: the 500 right of it", narrow, QRect(0, 0, 900, 670), {},
       QRect(900, 0, 500, 430)},
      {"at the right: the room left of it", narrow, QRect(500, 100, 900, 670), {}, QRect(0, 100, 500, 430)},
      {"centred: no room beside, below or above; the lower right corner, smaller", narrow,
       QRect(250, 145, 900, 670), {}, QRect(980, 660, 420, 300)},
      {"filling the screen: the lower right corner, smaller", narrow, QRect(0, 0, 1400, 960), {},
       QRect(980, 660, 420, 300)},
      {"near the top, centred: below it, as high as the room allows", narrow, QRect(250, 0, 900, 620), {},
       QRect(250, 620, 640, 340)},
      {"another console at that place: the new one below and right of it, cut at the screen's edge", narrow,
       QRect(250, 145, 900, 670), {QRect(980, 660, 420, 300)}, QRect(1012, 692, 388, 268)},
      {"and a third", narrow, QRect(250, 145, 900, 670), {QRect(980, 660, 420, 300), QRect(1012, 692, 388, 268)},
       QRect(1044, 724, 356, 236)},
      {"a console elsewhere changes nothing", narrow, QRect(0, 0, 900, 670), {QRect(0, 700, 640, 200)},
       QRect(900, 0, 500, 430)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect graph = c.main.adjusted(0, 90, 0, -20), bars(c.main.left(), c.main.top(), c.main.width(), 90);
    const QRect r = orv::fe::app::consolePlacement(c.avail, c.main, graph, bars, console, c.others);
    EXPECT_EQ(r, c.expected) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_TRUE(c.avail.contains(r));
    EXPECT_FALSE(r.intersects(bars));
    for (const QRect& o : c.others) {
      // The title bar of the console below (its top 30 pixels) stays in sight.
      const QRect title(o.left(), o.top(), o.width(), 30);
      EXPECT_FALSE(r.intersects(title));
    }
  }
}

// Consoles of two engines at once open at different places, the second
// clear of the first one's title bar.
TEST(ConsoleWindow, ConsolesOfTwoEnginesAreStaggered) {
  RunningApp p;
  const fs::path tobrik = engineNamed(p, "Tobrik"), gostrin = engineNamed(p, "Gostrin");
  writeFile(p / "STOP.INP", " 1 \n");
  writeFile(p / fake::kPlan, "* print run\n");
  p.frame().show();
  ASSERT_TRUE(orv::fe::app::startWithConsoleWindow(&p.frame(), tobrik, p.dir.path()).started);
  ASSERT_TRUE(orv::fe::app::startWithConsoleWindow(&p.frame(), gostrin, p.dir.path()).started);
  const QList<ConsoleWindow*> w = p.frame().findChildren<ConsoleWindow*>();
  ASSERT_EQ(w.size(), 2);
  const QRect first = w[0]->frameGeometry(), second = w[1]->frameGeometry();
  EXPECT_NE(first.topLeft(), second.topLeft());
  EXPECT_FALSE(second.intersects(QRect(first.left(), first.top(), first.width(), 30)))
      << first.x() << "," << first.y() << " " << second.x() << "," << second.y();
  const QRect menu(p.frame().menuBar()->mapToGlobal(QPoint(0, 0)), p.frame().menuBar()->size());
  EXPECT_FALSE(first.intersects(menu));
  EXPECT_FALSE(second.intersects(menu));
  // Both belong to the main window: tool windows kept above it by the window
  // manager (transient for it), so a click in the main window hides neither.
  for (ConsoleWindow* c : w) {
    EXPECT_EQ(c->windowType(), Qt::Tool);
    ASSERT_NE(c->windowHandle(), nullptr);
    EXPECT_EQ(c->windowHandle()->transientParent(), p.frame().windowHandle());
  }
  EXPECT_TRUE(waitFor([&] { return w[0]->ended() && w[1]->ended(); }));
}

}  // namespace

namespace {

// C-Nucl on a copy of the examples, from its toolbar button: the query
// before a fit answered with Run, the real nuclear engine run inside the
// wait window, and its curves loaded.
TEST(WaitWindow, CNuclRunsTheRealEngineInsideIt) {
  RunningApp p;
  copyTree(sourceDir() / "examples", p.dir.path());
  fs::remove_all(p / "spectra");
  trigger(p.frame(), 32806);  // Settings > Get previous settings
  // The wait window is seen when it is shown, modal: a quick engine may end
  // before a polling timer would have looked.
  struct ShownModal : QObject {
    bool waited = false;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show)
        if (auto* w = qobject_cast<WaitWindow*>(o); w && w->isModal()) waited = true;
      return false;
    }
  } spy;
  qApp->installEventFilter(&spy);
  onModal<orv::fe::app::FormDialog>([&](orv::fe::app::FormDialog* d) {
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);  // "Run", the box not marked
  });
  QTest::mouseClick(p.frame().toolBar()->widgetForAction(p.frame().action(32798)), Qt::LeftButton);
  qApp->removeEventFilter(&spy);
  EXPECT_TRUE(spy.waited);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(p.view().g_nNuclRuns, 1);
  EXPECT_GT(p.view().m_nNuTh, 0);
  EXPECT_EQ(p.view().m_nGraph, 2);
}

}  // namespace

namespace {

// Joint_FIT from its menu item, with the two fake engines of the joint-fit
// tests: every engine run inside a wait window that shows where the fit
// stands; "Stop calculations" during a trial ends the fit after it.
TEST(WaitWindow, JointFitShowsItsProgressAndItsStopEndsTheFit) {
  RunningApp p;
  for (const char* f : {"fefilm.inf", "FILEM.INP"}) fs::copy_file(sourceDir() / "examples" / f, p / f);
  writeFile(p / "NEXT.INP", "1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
  writeFile(p / "STOP.INP", " 1 \n");
  fs::create_directories(p / "bin");
  fs::create_symlink(kFake, p / "bin" / "spcfake");
  fs::create_symlink(kFake, p / "bin" / "nucfake");
  writeFile(p / fake::kPlan, "* sleep 100\n" + JointFrontEnd::standardPlan());
  orv::fe::COrvaneView& v = p.view();
  v.m_dlgModel.m_strModelFile = "fefilm.inf";
  ASSERT_EQ(orv::fe::ReadModelFile(p.app->context(), "fefilm.inf"), orv::fe::ModelRead::Whole);
  v.g_strSpcExe = (p / "bin" / "spcfake").string();
  v.g_strNuclExe = (p / "bin" / "nucfake").string();
  v.m_dlgCompParams.ISTOP = 10;

  // Each wait window once: its engine and the fit's progress.
  std::vector<std::string> seen;
  bool stopped = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* w = qobject_cast<WaitWindow*>(QApplication::activeModalWidget());
    if (!w) return;
    ASSERT_NE(w->jointProgress(), nullptr);
    const std::string engine = w->findChildren<QLabel*>().at(0)->text().contains("spcfake") ? "spc" : "nuc";
    const std::string text = engine + ": " + w->jointProgress()->text().toStdString();
    if (seen.empty() || seen.back() != text) seen.push_back(text);
    if (orvtest::has(text, "trial 1\n") && !stopped) {
      w->stopButton()->click();  // once, as a user does
      stopped = true;
    }
  });
  look.start(10);
  QString said;
  onModal<QMessageBox>(
      [&](QMessageBox* m) {
        said = m->text();
        m->accept();
      },
      60000);
  trigger(p.frame(), 32821);  // FIT options > Fitting > Joint_FIT
  look.stop();
  EXPECT_EQ(said.toStdString(),
            "Joint_FIT: stopped by the user after 3 evaluations\n"
            "best merit 0.064\n"
            "fitted values:\n"
            "  (1,1) thickness of layer 1 = 36\n"
            "New_M keeps the fitted model (LAYSPC.RES, copied to BUFF.res).");
  EXPECT_EQ(p.frame().messagePane()->text(), "Joint_FIT: stopped by the user after 3 evaluations");

  const std::vector<std::string> expected = {
      "spc: Joint_FIT, first calculation\nepsn -   epsni -   best -",
      "nuc: Joint_FIT, first calculation\nepsn -   epsni -   best -",
      "spc: Joint_FIT, set 1, trial 0\nepsn 0.360000   epsni 0.064000   best 0.424000",
      "nuc: Joint_FIT, set 1, trial 0\nepsn 0.360000   epsni 0.064000   best 0.424000",
      "spc: Joint_FIT, set 1, trial 1\nepsn 0.090000   epsni 0.064000   best 0.154000",
      "nuc: Joint_FIT, set 1, trial 1\nepsn 0.090000   epsni 0.064000   best 0.154000",
      // The final C-SPC and C-Nucl, with the fit's last word.
      "spc: Joint_FIT, set 1, trial 1\nepsn 0.000000   epsni 0.064000   best 0.064000",
      "nuc: Joint_FIT, set 1, trial 1\nepsn 0.000000   epsni 0.064000   best 0.064000",
  };
  EXPECT_EQ(seen, expected);
  const std::vector<std::string> log = readLines(p / "Joint.res");
  EXPECT_EQ(log.at(log.size() - 2), "end jf STOP: IFFF= 0 ");
  EXPECT_EQ(readFile(p / "STOP.INP"), " 1 \n");
  EXPECT_EQ(orv::fe::cell(v.YV, 1, 1), 36.0f);
  EXPECT_EQ(v.m_strSpcModel, "LAYSPC.RES");
  // No status outside the fit.
  EXPECT_EQ(orv::fe::app::jointFitStatusText(), "");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

namespace {

// AMOEBA JOINT fit from its menu item on a copy of examples/joint, with the
// real engines. One click on "Stop calculations" made between two engine
// runs (after GostrinSx has ended, before PellamSx has started: the click
// waits in the event queue meanwhile) reaches STOP.INP and ends the fit at
// its next check, the end of that iteration; from the click on, the window
// says that the fit is stopping.
TEST(WaitWindow, AStopClickBetweenTwoEngineRunsOfAJointFitEndsIt) {
  RunningApp p;
  copyTree(sourceDir() / "examples" / "joint", p.dir.path());
  trigger(p.frame(), 32806);  // Settings > Get previous settings
  ASSERT_EQ(p.view().m_dlgLoadExp.m_nExpSpectra, 2);
  const std::string model = readFile(p / "fefilm.inf"), next = readFile(p / "NEXT.INP");

  QPointer<WaitWindow> window;
  int windows = 0;
  bool clicked = false;
  std::string clickedAt;
  std::vector<std::string> afterClick;  // the engine and what the window said, at the end of every later run
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    WaitWindow* w = orv::fe::app::JointFitStatus::window();
    if (!w || w == window) return;
    window = w;
    ++windows;
    QObject::connect(w, &WaitWindow::engineEnded, [&] {
      const QString where = window->jointProgress()->text();
      if (clicked) {
        afterClick.push_back(window->engineText().section(' ', 0, 0).toStdString() + ": " +
                             window->stopText().section('\n', 0, 0).toStdString());
        return;
      }
      if (!where.startsWith("AMOEBA JOINT fit, iteration 3,") || !window->engineText().startsWith("GostrinSx"))
        return;
      // A press and a release, queued as a click made now would be.
      QPushButton* b = window->stopButton();
      const QPointF at = QRectF(b->rect()).center();
      QCoreApplication::postEvent(
          b, new QMouseEvent(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier));
      QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, at, b->mapToGlobal(at),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
      clicked = true;
      clickedAt = where.section('\n', 0, 0).toStdString();
      EXPECT_EQ(readFile(p / "STOP.INP"), " 1 \n");
    });
  });
  look.start(5);
  QString said;
  onModal<QMessageBox>(
      [&](QMessageBox* m) {
        said = m->text();
        m->accept();
      },
      120000);
  trigger(p.frame(), 32839);  // FIT options > Fitting > AMOEBA JOINT fit
  look.stop();

  ASSERT_TRUE(clicked);
  EXPECT_EQ(windows, 1);  // one window for all the runs of the fit
  EXPECT_TRUE(said.startsWith("AMOEBA JOINT fit: stopped by the user after ")) << said.toStdString();
  const std::vector<std::string> log = readLines(p / "Joint.res");
  // Three iterations, the third ended by the stop.
  EXPECT_EQ(linesStarting(log, " ILO,IHI= ").size(), 3u);
  EXPECT_EQ(linesStarting(log, " STOP: IFFF= 0 ").size(), 1u);
  // The runs after the click: the rest of the trial and of the iteration,
  // then the final calculations. The click is taken at the first chance the
  // window has (during the next run, or between runs when that run was too
  // quick); from then on the window says that the fit is stopping, the final
  // calculations included.
  ASSERT_GE(afterClick.size(), 3u) << clickedAt;
  const std::string stopping = "Stopping: STOP.INP holds 0. The fit ends at its next check,";
  EXPECT_EQ(afterClick.at(afterClick.size() - 2), "GostrinSx: " + stopping);  // the final C-SPC
  EXPECT_EQ(afterClick.back(), "PellamSx: " + stopping);                       // and C-Nucl
  bool stoppingShown = false;
  for (const std::string& a : afterClick) {
    if (has(a, stopping)) stoppingShown = true;
    EXPECT_EQ(has(a, stopping), stoppingShown) << a;
  }
  // The window closed before the end was said; the user's files are back.
  EXPECT_TRUE(window.isNull() || !window->isVisible());
  EXPECT_EQ(orv::fe::app::JointFitStatus::window(), nullptr);
  EXPECT_FALSE(orv::fe::app::waitingForEngine());
  EXPECT_EQ(readFile(p / "fefilm.inf"), model);
  EXPECT_EQ(readFile(p / "NEXT.INP"), next);
  EXPECT_EQ(readFile(p / "STOP.INP"), " 1 \n");
}

}  // namespace
