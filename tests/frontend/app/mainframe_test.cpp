// The main window: its menu bar, toolbar, status bar, command table and
// keys, against tables written from the program's command list.
#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <set>

#include "app_support.h"
#include "frontend/app/commandtable.h"
#include "frontend/plot/maingraph.h"

namespace {

using namespace orvtest;
using orv::fe::app::CMainFrame;
using orv::fe::app::ViewCommands;

// A view that records which handler each command reached.
struct RecordingView : ViewCommands {
// #name turns the method's name into the string that is recorded, so a call of OnCSpc() leaves
// "OnCSpc" in calls. The list macro applies this to each command, which means a command added
// there is recorded without a change here.
#define ORVANE_RECORD_COMMAND(name) \
  void name() override { calls.push_back(#name); }
  ORVANE_VIEW_COMMANDS(ORVANE_RECORD_COMMAND)
#undef ORVANE_RECORD_COMMAND
  std::vector<std::string> calls;
};

// Every command of the program: id, what sends it (a menu path, a button,
// a key, or nothing) and its handler.
struct Command {
  int id;
  // The form of the text picks how the test sends the command: a "Ctrl+" prefix is typed as a key,
  // a "button " prefix is looked up in the toolbar, and other text is a menu path joined with " >
  // " as walk builds it. An empty text is skipped there and covered through the command table
  // alone.
  const char* sentBy;  // "Settings > Directory", "button C-SPC", a key "Ctrl+P" or ""
  // Compared with the text RecordingView stores, so it must spell the method's name exactly.
  const char* handler;
};

// Ids must be distinct, but handlers may repeat: 32771 and 32783 both end in OnCSpc. A new command
// needs a row here, and a row in kMenu too if a menu item sends it.
const Command kCommands[] = {
    {1008, "Settings > Directory", "OnDirectory"},
    {32771, "button C-SPC", "OnCSpc"},
    {32783, "", "OnCSpc"},
    {32772, "button Gr-SPC", "OnGrSpc"},
    {32799, "", "OnGrSpc"},
    {32773, "button Model", "OnModel"},
    {32782, "Theory > Correctons", "OnModel"},
    {32774, "Load exper", "OnLoadExper"},
    {32780, "Settings > Start from zero", "OnStartFromZero"},
    {32781, "Theory > Model file", "OnModelFile"},
    {32784, "Energy graphs > Absorption", "OnEnergyAbsorption"},
    {32785, "Energy graphs > Reflectivity", "OnEnergyReflectivity"},
    {32786, "Calc. options > Energy spectra > File", "OnSpectraFile"},
    {32787, "Calc. options > Energy spectra > Dialog", "OnSpectraDialog"},
    {32788, "FIT options > Stop calculations", "OnStopCalculations"},
    {32789, "", "OnReadSpectraInput"},
    {32790, "button New_M", "OnNewM"},
    {32791, "Settings > Clean previous result", "OnCleanPreviousResult"},
    {32795, "MODEL graphs > HFI graph", "OnHfiGraph"},
    {32796, "button Fit_par", "OnFitPar"},
    {32797, "", "OnCommand32797"},
    {32798, "button C-Nucl", "OnCNucl"},
    {32804, "", "OnCNucl"},
    {32800, "", "OnCommand32800"},
    {32802, "Theory > Create MODEL", "OnCreateModel"},
    {32803, "Calc. options > X-ray and Nuclear refl", "OnReflOptions"},
    {32807, "button Gr-Nucl", "OnGrNucl"},
    {32805, "", "OnGrNucl"},
    {32806, "Settings > Get previous settings", "OnGetPreviousSettings"},
    {32809, "button Gr-Xray", "OnGrXray"},
    {32811, "button C-Xray", "OnCXray"},
    {32812, "button S_axis", "OnSAxis"},
    {32813, "MODEL graphs > El density", "OnElDensity"},
    {32814, "FIT options > List_par", "OnListPar"},
    {32815, "FIT options > Check list", "OnCheckList"},
    {32817, "FIT options > New model", "OnNewModel"},
    {32818, "FIT options > Fitting > Spectra of Reflectivity", "OnFitSpectra"},
    {32819, "FIT options > Fitting > X-ray Reflectivity", "OnFitXray"},
    {32820, "FIT options > Fitting > Nuclear+X-ray Reflectivities", "OnFitNuclXray"},
    {32821, "FIT options > Fitting > Joint_FIT", "OnJointFit"},
    {32839, "FIT options > Fitting > AMOEBA JOINT fit", "OnAmoebaJointFit"},
    {32822, "", "WriteModelFile"},
    {32823, "", "OnSaveModelAs"},
    {32824, "", "OnCreateModelQuery"},
    {32825, "Settings > Select isotope > 57Fe", "OnIsotopeFe57"},
    {32826, "Settings > Select isotope > 149Sm", "OnIsotopeSm149"},
    {32827, "Settings > Select isotope > 151Eu", "OnIsotopeEu151"},
    {32836, "Settings > Select isotope > 119Sn", "OnIsotopeSn119"},
    {32828, "button C-CEM", "OnCCem"},
    {32832, "", "OnCommand32832"},
    {32831, "Calc. options > CEMS options", "OnCemsOptions"},
    {32835, "button S-Gr", "OnSGr"},
    {32837, "button Gr-CEM", "OnGrCem"},
    {32838, "Settings > Executable files", "OnExecutableFiles"},
    {57665, "", "OnAppExit"},
    {57607, "Ctrl+P", "OnFilePrint"},
    {57608, "", "OnFilePrint"},
    {57609, "Ctrl+Shift+P", "OnFilePrintPreview"},
    {57664, "", "OnAppAbout"},
    {57606, "", "OnFilePrintSetup"},
};

// The menu bar from left to right, submenus depth first: the path of each
// item and its command (0 for a submenu).
const std::pair<const char*, int> kMenu[] = {
    {"Settings", 0},
    {"Settings > Directory", 1008},
    {"Settings > Select isotope", 0},
    {"Settings > Select isotope > 57Fe", 32825},
    {"Settings > Select isotope > 149Sm", 32826},
    {"Settings > Select isotope > 151Eu", 32827},
    {"Settings > Select isotope > 119Sn", 32836},
    {"Settings > Clean previous result", 32791},
    {"Settings > Get previous settings", 32806},
    {"Settings > Start from zero", 32780},
    {"Settings > Executable files", 32838},
    {"Load exper", 32774},
    {"Theory", 0},
    {"Theory > Create MODEL", 32802},
    {"Theory > Model file", 32781},
    {"Theory > Correctons", 32782},
    {"Calc. options", 0},
    {"Calc. options > Energy spectra", 0},
    {"Calc. options > Energy spectra > File", 32786},
    {"Calc. options > Energy spectra > Dialog", 32787},
    {"Calc. options > X-ray and Nuclear refl", 32803},
    {"Calc. options > CEMS options", 32831},
    {"FIT options", 0},
    {"FIT options > List_par", 32814},
    {"FIT options > Check list", 32815},
    {"FIT options > Fitting", 0},
    {"FIT options > Fitting > Spectra of Reflectivity", 32818},
    {"FIT options > Fitting > X-ray Reflectivity", 32819},
    {"FIT options > Fitting > Nuclear+X-ray Reflectivities", 32820},
    {"FIT options > Fitting > Joint_FIT", 32821},
    {"FIT options > Fitting > AMOEBA JOINT fit", 32839},
    {"FIT options > Stop calculations", 32788},
    {"FIT options > New model", 32817},
    {"Energy graphs", 0},
    {"Energy graphs > Absorption", 32784},
    {"Energy graphs > Reflectivity", 32785},
    {"MODEL graphs", 0},
    {"MODEL graphs > HFI graph", 32795},
    {"MODEL graphs > El density", 32813},
    {"&View", 0},
    {"&View > &Toolbar", 59392},
    {"&View > &Status Bar", 59393},
};

// One expected toolbar entry. An id of 0 marks the separator, which has no label and no colour to
// check.
struct Button {
  int id;
  const char* label;
  QColor colour;
};
// Compared with the toolbar by index, so the order of the rows is the order on the screen: twelve
// buttons, the separator, then S_axis.
const Button kToolbar[] = {
    {32771, "C-SPC", QColor(255, 0, 0)},    {32772, "Gr-SPC", QColor(0, 0, 128)},  {32798, "C-Nucl", QColor(255, 0, 0)},
    {32807, "Gr-Nucl", QColor(0, 0, 128)},  {32811, "C-Xray", QColor(255, 0, 0)}, {32809, "Gr-Xray", QColor(0, 0, 128)},
    {32828, "C-CEM", QColor(255, 0, 0)},    {32837, "Gr-CEM", QColor(0, 0, 128)},  {32835, "S-Gr", QColor(0, 0, 255)},
    {32773, "Model", QColor(0, 128, 0)},    {32796, "Fit_par", QColor(128, 0, 0)}, {32790, "New_M", QColor(0, 128, 0)},
    {0, nullptr, QColor()},                 {32812, "S_axis", QColor(0, 0, 255)},
};

// Flattens a menu tree in preorder: an item is appended before the items of its submenu. out keeps
// order and duplicates for the comparison with kMenu, while byPath gives the action of a path, the
// last one if two items share it.
void walk(const QList<QAction*>& actions, const std::string& prefix,
          std::vector<std::pair<std::string, int>>& out, std::map<std::string, QAction*>& byPath) {
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    const std::string path = prefix + a->text().toStdString();
    // A submenu counts as 0 whatever data its action carries, as in kMenu; a plain item gives the
    // id stored in its data.
    out.emplace_back(path, a->menu() ? 0 : a->data().toInt());
    byPath[path] = a;
    // The path so far becomes the prefix of the next level: "Settings" passes on "Settings > ",
    // which makes "Settings > Directory" below it.
    if (a->menu()) walk(a->menu()->actions(), path + " > ", out, byPath);
  }
}

TEST(MainFrame, MenuBarHasTheTextsAndOrderOfTheProgram) {
  RunningApp p;
  std::vector<std::pair<std::string, int>> menu;
  std::map<std::string, QAction*> byPath;
  walk(p.frame().menuBar()->actions(), "", menu, byPath);
  std::vector<std::pair<std::string, int>> expected;
  for (const auto& [path, id] : kMenu) expected.emplace_back(path, id);
  // One comparison covers text, order, nesting and id, and fails as well on an item missing from
  // the menu bar or standing there in excess.
  EXPECT_EQ(menu, expected);
  // No item shows a key.
  for (const auto& [path, a] : byPath) EXPECT_TRUE(a->shortcut().isEmpty()) << path;
}

TEST(MainFrame, EveryMenuItemButtonAndKeyReachesItsHandler) {
  RunningApp p;
  RecordingView rec;
  // From here on the commands reach the recorder instead of the view, so sending one opens no
  // dialog and starts no calculation.
  p.app->setCommands(rec);
  std::vector<std::pair<std::string, int>> menu;
  std::map<std::string, QAction*> byPath;
  walk(p.frame().menuBar()->actions(), "", menu, byPath);
  std::map<std::string, QAction*> buttons;
  // The separator has no text and lands under the bare key "button ", which no row of kCommands
  // asks for.
  for (QAction* a : p.frame().toolBar()->actions()) buttons["button " + a->text().toStdString()] = a;
  for (const Command& c : kCommands) {
    const std::string sentBy = c.sentBy;
    if (sentBy.empty()) continue;
    SCOPED_TRACE(sentBy);
    rec.calls.clear();
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    if (sentBy.rfind("Ctrl+", 0) == 0) {
      // Qt delivers a window's shortcuts only while that window is active, so it is activated
      // before each key.
      activate(p.frame());
      QTest::keySequence(&p.frame(), QKeySequence(QString::fromStdString(sentBy)));
    } else {
      // operator[] gives a null pointer for a name that is not in the map. The assertion below
      // then ends the test before the pointer is used, with the name shown by the trace.
      QAction* a = sentBy.rfind("button ", 0) == 0 ? buttons[sentBy] : byPath[sentBy];
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->data().toInt(), c.id);
      a->trigger();
    }
    // The whole list is compared, so a command that reaches its handler twice, or a second handler
    // as well, fails here.
    EXPECT_EQ(rec.calls, std::vector<std::string>{c.handler});
  }
}

// All 60 ids, sent or not, reach their handlers through the command table,
// and the table holds no other id.
TEST(MainFrame, CommandTableSendsEveryIdToItsHandler) {
  RunningApp p;
  RecordingView rec;
  p.app->setCommands(rec);
  std::set<int> ids;
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.id);
    ids.insert(c.id);
    rec.calls.clear();
    // The result tells whether the id is known to the table; which handler ran is checked
    // separately by the recorder.
    EXPECT_TRUE(p.frame().command(c.id));
    EXPECT_EQ(rec.calls, std::vector<std::string>{c.handler});
  }
  // A set swallows duplicates, so this count also catches an id that stands twice in kCommands.
  EXPECT_EQ(ids.size(), 60u);
  std::set<int> table;
  // insert reports false in second when the id was already there, which names the duplicate that
  // the comparison of the sets below could not show.
  for (const auto& e : orv::fe::app::commandTable()) EXPECT_TRUE(table.insert(e.id).second) << e.id << " twice";
  EXPECT_EQ(table, ids);
  // An id outside the table reaches no handler.
  rec.calls.clear();
  // 32801 lies in a gap between 32800 and 32802. It goes straight to dispatch, past the window, to
  // check the table's own answer for an unknown id.
  EXPECT_FALSE(orv::fe::app::dispatch(rec, 32801));
  EXPECT_TRUE(rec.calls.empty());
}

// What no menu item, button or key sends has no action: the About box, the
// print setup (the print preview has its button), Exit and the commands the
// others call directly.
TEST(MainFrame, OnlyTheSentCommandsHaveActions) {
  RunningApp p;
  // These five have actions but no row in kCommands; 59392 and 59393 are the two items of the View
  // menu.
  std::set<int> expected = {57600, 57601, 57603, 59392, 59393};
  for (const Command& c : kCommands) {
    // The first character of an empty text is the terminating zero, so rows that nothing sends are
    // left out.
    if (*c.sentBy) expected.insert(c.id);
  }
  std::set<int> actions;
  for (QAction* a : p.frame().findChildren<QAction*>()) {
    // The search goes through all descendants of the window, including widgets that bring actions
    // of their own. Only actions with data carry a command id; the others, such as submenus, must
    // not count as id 0.
    if (a->data().isValid()) actions.insert(a->data().toInt());
  }
  EXPECT_EQ(actions, expected);
  // The About box exists: its id, sent directly, opens it.
  QString title;
  // The handler has to be set up before the command is sent: command() returns only after the
  // dialog is closed, and it is this handler that closes it.
  onModal<QDialog>([&](QDialog* d) {
    title = d->windowTitle();
    d->accept();
  });
  p.frame().command(57664);
  EXPECT_EQ(title, "About Orvane");
}

TEST(MainFrame, ToolbarHasThirteenLabelledButtonsAndASeparator) {
  RunningApp p;
  QToolBar* bar = p.frame().toolBar();
  const QList<QAction*> actions = bar->actions();
  // Must hold before the loop, which uses one index for both lists and would otherwise run past
  // the end of a shorter toolbar.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(kToolbar)));
  for (size_t i = 0; i < std::size(kToolbar); ++i) {
    const Button& b = kToolbar[i];
    QAction* a = actions[static_cast<qsizetype>(i)];
    SCOPED_TRACE(b.label ? b.label : "separator");
    if (b.id == 0) {
      EXPECT_TRUE(a->isSeparator());
      continue;
    }
    EXPECT_EQ(a->text().toStdString(), b.label);
    EXPECT_EQ(a->data().toInt(), b.id);
    const QImage image = a->icon().pixmap(QSize(50, 15)).toImage();
    ASSERT_EQ(image.size(), QSize(50, 15));
    // Each pixel of the icon falls into one of three counts: the grey ground, the label's colour,
    // or anything else. The comparison is exact, so a smoothed edge between text and ground would
    // count as other and fail the test.
    int grey = 0, label = 0, other = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == QColor(192, 192, 192)) {
          ++grey;
        } else if (c == b.colour) {
          ++label;
        } else {
          ++other;
        }
      }
    }
    EXPECT_GT(grey, 0);
    EXPECT_GT(label, 20);  // a label, not a stray pixel
    EXPECT_EQ(other, 0);
  }
  EXPECT_EQ(bar->iconSize(), QSize(50, 15));
  EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
  EXPECT_TRUE(bar->isMovable());
}

TEST(MainFrame, ViewTogglesShowAndHideTheBars) {
  RunningApp p;
  p.frame().show();
  // isVisible() is false for a child of a hidden window, so the bars can be checked only once the
  // window itself is shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.frame()));
  QAction* toolbar = p.frame().action(59392);
  QAction* status = p.frame().action(59393);
  ASSERT_TRUE(toolbar && status);
  EXPECT_TRUE(toolbar->isChecked());
  EXPECT_TRUE(status->isChecked());
  // Each bar is switched off and on again, and the bar and the check mark are read after each
  // step, so the two cannot drift apart unnoticed.
  toolbar->trigger();
  EXPECT_FALSE(p.frame().toolBar()->isVisible());
  EXPECT_FALSE(toolbar->isChecked());
  toolbar->trigger();
  EXPECT_TRUE(p.frame().toolBar()->isVisible());
  EXPECT_TRUE(toolbar->isChecked());
  status->trigger();
  EXPECT_FALSE(p.frame().statusBarWidget()->isVisible());
  EXPECT_FALSE(status->isChecked());
  status->trigger();
  EXPECT_TRUE(p.frame().statusBarWidget()->isVisible());
  // A toolbar hidden another way unchecks its item too.
  p.frame().toolBar()->hide();
  // The item was checked before hide() and nobody triggered it, so its state must follow the
  // toolbar's visibility and not merely count clicks.
  EXPECT_FALSE(toolbar->isChecked());
}

TEST(MainFrame, StatusBarHasTheCoordinatePanesThenReady) {
  RunningApp p;
  p.frame().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.frame()));
  QLabel* x = p.frame().paneX();
  QLabel* y = p.frame().paneY();
  QLabel* message = p.frame().messagePane();
  EXPECT_EQ(message->text(), "Ready");
  // The positions are meaningful only after the window is shown and laid out. Being compared with
  // each other, they don't depend on the width of the window or the font.
  EXPECT_LT(x->x(), y->x());
  EXPECT_LT(y->x(), message->x());
  // 12 and 10 underscores: the x pane is two underscores wider.
  const QFontMetrics fm(p.frame().statusBarWidget()->font());
  // Padding that both panes share cancels out in the difference, so this can be exact; the width
  // of a single pane below is only a lower limit.
  EXPECT_EQ(x->width() - y->width(), fm.horizontalAdvance("__"));
  EXPECT_GE(y->width(), fm.horizontalAdvance("__________"));
  // A click in the graph: the panes show the clicked point in the graph's axes.
  QTest::mouseClick(p.frame().view(), Qt::LeftButton, {}, QPoint(200, 150));
  // The click is kept in pixels of the graph, while the panes show it converted to the axes. Their
  // texts are compared with the view's own formatting functions, which read the same point.
  EXPECT_EQ(p.view().m_point.x, 200);
  EXPECT_TRUE(x->text().startsWith("x = ")) << x->text().toStdString();
  EXPECT_EQ(x->text().toStdString(), orv::fe::OnUpdateXPane(p.view()));
  EXPECT_EQ(y->text().toStdString(), orv::fe::OnUpdateYPane(p.view()));
}

// A right click in the graph opens the Axes dialog; closed in any way,
// AXISF.INP is written with the axes.
TEST(MainFrame, RightClickOpensTheAxesDialog) {
  RunningApp p;
  p.frame().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.frame()));
  // Esc writes nothing; OK (Enter) writes AXISF.INP.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    QString caption;
    onModal<QDialog>([&](QDialog* d) {
      caption = d->windowTitle();
      QTest::keyClick(d, key);
    });
    QTest::mouseClick(p.frame().view(), Qt::RightButton, {}, QPoint(200, 150));
    EXPECT_EQ(caption.trimmed(), "Axes");
    EXPECT_EQ(fs::exists(p / "AXISF.INP"), key == Qt::Key_Return);
  }
}

TEST(MainFrame, CtrlNRestoresTheDefaultsAndKeepsTheCurves) {
  RunningApp p;
  activate(p.frame());
  orv::fe::COrvaneView& v = p.view();
  // Each value differs from its default, so a reset can be seen. The expectations after the key
  // fall in two groups: settings, run counts and the graph number go back, while the experimental
  // curve, its point count and epsn stay.
  v.ACOMP1 = 5.5f;
  v.m_dlgCompParams.SD = 0.5f;
  v.g_strNuclExe = "other";
  v.g_nSpcRuns = 3;
  v.g_nCemsRuns = 1;
  v.m_nGraph = 4;
  v.m_NuExpY[0] = 0.7f;
  v.m_nNuExp = 1;
  v.epsn = 2.5f;
  QTest::keyClick(&p.frame(), Qt::Key_N, Qt::ControlModifier);
  // v is the reference taken before the key, so the defaults must be restored in the same view
  // object.
  EXPECT_EQ(v.ACOMP1, 2.0f);
  EXPECT_EQ(v.m_dlgCompParams.SD, 0.1f);
  EXPECT_EQ(v.g_strNuclExe, "Pellam");
  EXPECT_EQ(v.g_nSpcRuns, 0);
  EXPECT_EQ(v.g_nCemsRuns, 0);
  EXPECT_EQ(v.m_nGraph, 1);
  EXPECT_EQ(v.m_NuExpY[0], 0.7f);
  EXPECT_EQ(v.m_nNuExp, 1);
  EXPECT_EQ(v.epsn, 2.5f);
  EXPECT_EQ(fs::path(v.m_dlgDirectory.m_dir), fs::current_path());
  EXPECT_EQ(p.frame().windowTitle(), "Untitled - Orvane");
}

// Returns five entries, with File1 at index 0. A slot that isn't stored gives an empty string, so
// a test can index the list without checking its size.
QStringList storedRecentFiles() {
  QSettings s("Local AppWizard-Generated Applications", "Orvane");
  s.beginGroup("Recent File List");
  QStringList files;
  // Reads one slot more than the four the program keeps, so that a fifth stored file would be
  // noticed.
  for (int i = 1; i <= 5; ++i) files << s.value(QStringLiteral("File%1").arg(i)).toString();
  return files;
}

// The settings folder is made once in main and shared by the tests of a run, so a list left by an
// earlier test would still be there. Call this before RunningApp is built, so that the program
// starts with an empty list.
void clearRecentFiles() {
  QSettings s("Local AppWizard-Generated Applications", "Orvane");
  s.remove("Recent File List");
}

void pickInFileDialog(const fs::path& file) {
  // The path is captured by value because the handler runs later, when the dialog opens, after
  // this function has returned. Call it before the key that opens the dialog.
  onModal<QFileDialog>([file](QFileDialog* d) {
    typeInFileDialog(d, file);
  });
}

TEST(MainFrame, CtrlSOnTheUntitledDocumentAsksForANameAndWritesAnEmptyFile) {
  clearRecentFiles();
  RunningApp p;
  activate(p.frame());
  const fs::path doc = p / "session.orv";
  pickInFileDialog(doc);
  QTest::keyClick(&p.frame(), Qt::Key_S, Qt::ControlModifier);
  // Stops the test here if nothing was saved, since file_size throws for a file that does not
  // exist.
  ASSERT_TRUE(fs::exists(doc));
  EXPECT_EQ(fs::file_size(doc), 0u);
  EXPECT_EQ(p.frame().windowTitle(), "session.orv - Orvane");
  EXPECT_EQ(storedRecentFiles()[0].toStdString(), doc.string());

  // A document opened from a file that holds something: Ctrl+S leaves it.
  writeFile(p / "fefilm.inf", "model\n");
  ASSERT_TRUE(p.app->openDocument(QString::fromStdString((p / "fefilm.inf").string())));
  activate(p.frame());
  QTest::keyClick(&p.frame(), Qt::Key_S, Qt::ControlModifier);
  // The first save wrote zero bytes, so a save that treated this document the same way would wipe
  // out the model text.
  EXPECT_EQ(readFile(p / "fefilm.inf"), "model\n");
}

TEST(MainFrame, FiveOpensLeaveFourRecentFilesMostRecentFirst) {
  clearRecentFiles();
  RunningApp p;
  activate(p.frame());
  std::vector<std::string> files;
  for (int i = 1; i <= 5; ++i) {
    const fs::path f = p / ("doc" + std::to_string(i) + ".txt");
    writeFile(f, "x");
    files.push_back(f.string());
    // A value other than the default of 2, so that finding 2 after the open proves the reset
    // happened in this round and not in an earlier one.
    p.view().ACOMP1 = 9.0f;
    pickInFileDialog(f);
    activate(p.frame());
    QTest::keyClick(&p.frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(p.view().ACOMP1, 2.0f) << "the initial update runs again";
  }
  const QStringList stored = storedRecentFiles();
  EXPECT_EQ(stored[0].toStdString(), files[4]);
  EXPECT_EQ(stored[1].toStdString(), files[3]);
  EXPECT_EQ(stored[2].toStdString(), files[2]);
  EXPECT_EQ(stored[3].toStdString(), files[1]);
  // The fifth open pushes out doc1: the list is doc5, doc4, doc3, doc2.
  EXPECT_TRUE(stored[4].isEmpty());
  EXPECT_EQ(p.frame().windowTitle(), "doc5.txt - Orvane");
  // Opening a listed file again moves it up; it does not stand twice.
  pickInFileDialog(files[2]);
  activate(p.frame());
  QTest::keyClick(&p.frame(), Qt::Key_O, Qt::ControlModifier);
  const QStringList again = storedRecentFiles();
  // doc3 moves from third place to the front and the others keep their order, giving doc5, doc4
  // and doc2 behind it. A second entry for doc3 would have pushed doc2 out.
  EXPECT_EQ(again[0].toStdString(), files[2]);
  EXPECT_EQ(again[1].toStdString(), files[4]);
  EXPECT_EQ(again[2].toStdString(), files[3]);
  EXPECT_EQ(again[3].toStdString(), files[1]);
  // Open does not change the working directory.
  EXPECT_EQ(fs::path(p.view().m_dlgDirectory.m_dir), fs::current_path());
}

TEST(MainFrame, AFileNamedOnTheCommandLineIsTheDocument) {
  clearRecentFiles();
  // A folder apart from the one RunningApp provides, so the document is named by a full path from
  // elsewhere.
  TempDir other;
  writeFile(other / "start.inf", "");
  RunningApp p({QString::fromStdString((other / "start.inf").string())});
  EXPECT_TRUE(p.started);
  EXPECT_EQ(p.frame().windowTitle(), "start.inf - Orvane");
  EXPECT_EQ(storedRecentFiles()[0].toStdString(), (other / "start.inf").string());
  EXPECT_EQ(fs::path(p.view().m_dlgDirectory.m_dir), fs::current_path());
}

TEST(MainFrame, AFileOnTheCommandLineThatCannotBeOpenedEndsTheStart) {
  QString shown;
  // Set up before RunningApp is built, because the message box appears during the start and
  // nothing else would close it.
  onModal<QMessageBox>([&](QMessageBox* m) {
    shown = m->text();
    m->accept();
  });
  RunningApp p({"/nonexistent/folder/model.inf"});
  EXPECT_FALSE(p.started);
  // Only the path is looked for, so the rest of the message may change its wording.
  EXPECT_TRUE(shown.contains("/nonexistent/folder/model.inf")) << shown.toStdString();
}

// The framework's Exit id sent to the view does nothing; closing the window
// is the way out.
TEST(MainFrame, ExitIdDoesNothing) {
  RunningApp p;
  p.frame().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.frame()));
  // True means the id is in the table and was handled; the window still being visible shows that
  // its handler did not close it.
  EXPECT_TRUE(p.frame().command(57665));
  EXPECT_TRUE(p.frame().isVisible());
  // close() returns false when a window refuses the request, so this checks that nothing blocks
  // the normal way out.
  EXPECT_TRUE(p.frame().close());
}

}  // namespace
