// The program's Ui: message boxes, file filters, and numbers under the
// user's German locale.
#include "frontend/app/qtui.h"

#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <functional>

#include "app_support.h"
#include "frontend/app/formdialog.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using namespace orvtest;
using orv::fe::app::FormDialog;
using orv::fe::app::QtUi;

TEST(QtUi, MessageBoxesAreCaptionedOrvaneWithOkOnly) {
  struct Case {
    const char* text;
    const char* caption;
    const char* title;
  };
  const Case cases[] = {
      {"CAN NOT FIND FILE: NEXT.inp", "", "Orvane"},
      {"That is your choice", " 57Fe constants", " 57Fe constants"},
  };
  TempDir dir;
  QtUi ui([&] { return dir.path(); });
  for (const Case& c : cases) {
    QString text, title;
    QMessageBox::StandardButtons buttons;
    onModal<QMessageBox>([&](QMessageBox* m) {
      text = m->text();
      title = m->windowTitle();
      buttons = m->standardButtons();
      m->accept();
    });
    ui.message(c.text, c.caption);
    EXPECT_EQ(text.toStdString(), c.text);
    EXPECT_EQ(title.toStdString(), c.title);
    EXPECT_EQ(buttons, QMessageBox::Ok);
  }
}

// The question before a model file is replaced: Yes and No under the
// program's title; Enter and Esc answer No, so a key pressed in haste keeps
// the file.
TEST(QtUi, QuestionsHaveYesAndNoWithNoTheDefault) {
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> act;
    bool yes;
  };
  const Case cases[] = {
      {"Yes", [](QMessageBox* m) { QTest::mouseClick(m->button(QMessageBox::Yes), Qt::LeftButton); }, true},
      {"No", [](QMessageBox* m) { QTest::mouseClick(m->button(QMessageBox::No), Qt::LeftButton); }, false},
      {"Enter", [](QMessageBox* m) { QTest::keyClick(m, Qt::Key_Return); }, false},
      {"Esc", [](QMessageBox* m) { QTest::keyClick(m, Qt::Key_Escape); }, false},
  };
  TempDir dir;
  QtUi ui([&] { return dir.path(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString text, title;
    QMessageBox::StandardButtons buttons;
    onModal<QMessageBox>([&](QMessageBox* m) {
      text = m->text();
      title = m->windowTitle();
      buttons = m->standardButtons();
      c.act(m);
    });
    EXPECT_EQ(ui.ask("'fefilm.inf' exists. Replace it?"), c.yes);
    EXPECT_EQ(text, "'fefilm.inf' exists. Replace it?");
    EXPECT_EQ(title, "Orvane");
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  }
}

TEST(QtUi, FileFiltersBecomeQtFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {" Hi (*.dat)|*.dat| Inf (*.txt)|*.txt|All(*.*)|*.*||", "Hi (*.dat);;Inf (*.txt);;All (*)"},
      // The description names other patterns than it filters: the filter holds.
      {" Hi (*.inf)|*.inf| Inf (*.dat)|*.txt|All(*.*)|*.*||", "Hi (*.inf);;Inf (*.txt);;All (*)"},
      {"Spectra|*.dat;*.txt||", "Spectra (*.dat *.txt)"},
      {"", ""},
  };
  for (const auto& [mfc, qt] : cases) EXPECT_EQ(orv::fe::app::qtFilter(mfc).toStdString(), qt) << mfc;
}

// The test program starts as Orvane does, under de_DE (app_main.cpp): the
// numbers keep the C conventions in the dialogs and in the files.
TEST(Locale, GermanUserLocaleReachesNoWidgetAndNoFile) {
  const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  EXPECT_NE(ctype.find("de_DE"), std::string::npos) << "the test runs under " << ctype;
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(QLocale().toString(0.1), "0.1");
  RunningApp p;
  QString sd;
  onModal<FormDialog>([&](FormDialog* d) {
    sd = qobject_cast<QLineEdit*>(d->control(1007))->text();
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
  });
  trigger(p.frame(), 32787);  // Calc. options > Energy spectra > Dialog
  EXPECT_EQ(sd, "0.1");
  EXPECT_EQ(readFile(p / "Calcul.INP"), readFile(goldenDir() / "calc_defaults.INP"));
}

// On a copy of the examples: Settings > Get previous settings, then Energy
// spectra > Dialog with SD typed as 0.04 writes it exactly, where one
// decimal would have written 0.0.
TEST(EndToEnd, SpectraDialogWritesTheTypedStepIntoCalculInp) {
  RunningApp p;
  copyTree(sourceDir() / "examples", p.dir.path());
  fs::remove_all(p / "spectra");
  trigger(p.frame(), 32806);  // Settings > Get previous settings: the examples read without a message
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(p.view().g_nSettingsMode, 2);
  EXPECT_EQ(p.view().m_dlgCompParams.IMMR, 241);  // the example's value
  QString shown;
  onModal<FormDialog>([&](FormDialog* d) {
    auto* sd = qobject_cast<QLineEdit*>(d->control(1007));
    shown = sd->text();
    retype(sd, "0.04");
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
  });
  trigger(p.frame(), 32787);
  EXPECT_EQ(shown, "0.1");
  const std::vector<std::string> lines = readLines(p / "Calcul.INP");
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[7], "\t 0.04 \t SD step in distribution function (norm to 1.)");
  EXPECT_EQ(lines[3], "\t 241 \t IMMR - number of points in ener.specrum of refl. ");
  EXPECT_EQ(p.view().m_dlgCompParams.SD, 0.04f);
}

}  // namespace
