// Dialogs described as data, shown by FormDialog: the controls in the
// dialog's order with their labels and values, typed values taken on OK,
// refused entries, Cancel, file buttons and buttons that act at once.
#include "frontend/app/formdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app_support.h"
#include "frontend/app/qtui.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/modelfile.h"

namespace {

using namespace orvtest;
using orv::fe::COrvaneView;
using orv::fe::FormSpec;
using orv::fe::app::FormDialog;
using orv::fe::app::QtUi;

// A field as the user sees it: its control id, the frame it stands in, the
// label beside it (a check box's own text) and the text it shows.
struct Field {
  int id;
  std::string group;
  std::string label;
  std::string text;
  bool operator==(const Field&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Field& f) {
  return os << "{" << f.id << ", \"" << f.group << "\", \"" << f.label << "\", \"" << f.text << "\"}";
}

// One dialog of the program: how the view makes it, its fields in tab order
// at the view's start, what a user types, and what the view then holds.
struct FormCase {
  const char* name;
  std::function<FormSpec(COrvaneView&)> make;
  std::vector<Field> fields;
  std::vector<std::pair<int, std::string>> typed;  // a check box's "text" toggles it
  std::function<void(const COrvaneView&)> check;
};

const std::string kCorr = "Parameter correlations";
const std::string kDistr = "FIELD   DISTRIBUTION";
const std::string kEnergy = "ENERGY SPECTRUM";

// The dialogs built so far. Still to come into this table, with their
// records: LOAD experiment (130), Set up the directory name (131), Model of
// the sample (132), Stop calculations (135), Model graph scale (138), Axes
// (139), General description (140), the multiplet (141) and layer (146)
// parameters, F I T ? (149), the create-model query (151) and X-axis
// correction (152).
std::vector<FormCase> formCases() {
  const std::string limits = "Limits  (ns)  for comparison of the theory and experiment";
  const std::string weight = "The weight of the merit function for each spectrum";
  const std::string column = "The number of column, if negative  - number of line";
  const std::string way = "The way of correlation in it (1,2 or 3)";
  return {
      {"Computation parameters",
       [](COrvaneView& v) { return orv::fe::compParamsForm(v.m_dlgCompParams); },
       {
           {1000, "", "Jway - the way of computation: 1  -  matrix, 2  -  Parratt", "1"},
           {1003, "", "ITEST: 1  -  one step check, 2  -  try to choose the best value", "2"},
           {1004, "", limits, "-8"},
           {1011, "", limits, "8"},
           {1029, "", "JFIT - the way for comparison of the theory and experiment", "12"},
           {1001, "", "ISTOP - maximum number of variations for one paramter", "15"},
           {1009, "", " EPFIN - limits for iterations of EPSSS and  ADJUST", "0.001"},
           {1014, "", "SIG - width (A) of the Gauss regularization of  HFI distrib", "0"},
           {1002, "", "KP - number of steps in smoothing", "3"},
           {1008, "", "Initial background : 1,2,3.., if 0 it is not taken into account", "0"},
           {1025, "", weight, "1"},
           {1026, "", weight, "1"},
           {1027, "", weight, "1"},
           {1028, "", weight, "1"},
           {1015, kCorr, column, "0"},
           {1017, kCorr, column, "0"},
           {1019, kCorr, column, "0"},
           {1021, kCorr, column, "0"},
           {1023, kCorr, column, "0"},
           {1016, kCorr, way, "0"},
           {1018, kCorr, way, "0"},
           {1020, kCorr, way, "0"},
           {1022, kCorr, way, "0"},
           {1024, kCorr, way, "0"},
           {1006, kDistr, "Number of points for field half-distribution   (max 50!)", "10"},
           {1007, kDistr, "Step in distribution function (norm to 1.)", "0.1"},
           {1010, kDistr, "Type of Function  IDIST: 1- Gauss, 2 - Lorentz, 3 - extern determ", "1"},
           {1012, kEnergy, "Max energy:  EMAX", "12"},
           {1013, kEnergy, "IMM - Number of points for calculations", "256"},
           {1030, kEnergy, "Source halfwidth for convolution: GS", "0.06"},
       },
       {{1007, "0.04"}, {1006, "20"}, {1015, "-3"}, {1024, "2"}, {1011, "7.5"}, {1030, "1e-2"}},
       [](const COrvaneView& v) {
         const auto& c = v.m_dlgCompParams;
         EXPECT_EQ(c.SD, 0.04f);
         EXPECT_EQ(c.JAV1, 20);
         EXPECT_EQ(c.ICORR[0], -3);
         EXPECT_EQ(c.IMAN[4], 2);
         EXPECT_EQ(c.XEXP2, 7.5f);
         EXPECT_EQ(c.GSR, 0.01f);
         EXPECT_EQ(c.IMMR, 256);  // not typed: as it was
       }},
      {"New MODEL file",
       [](COrvaneView& v) { return orv::fe::newModelForm(v.m_dlgNewModel); },
       {
           {1000, "", "Save this new MODEL file under the name :", ""},
           {1034, "", "Mark this box if you want to continue the calculations with this new MODEL file", "0"},
       },
       {{1000, "film 2.inf"}, {1034, ""}},
       [](const COrvaneView& v) {
         EXPECT_EQ(v.m_dlgNewModel.m_name, "film 2.inf");
         EXPECT_EQ(v.m_dlgNewModel.m_continue, 1);
       }},
  };
}

// The fields of the dialog in tab order, as the user sees them.
std::vector<Field> shownFields(FormDialog* d, const FormSpec& form) {
  std::map<QWidget*, int> ids;
  for (const orv::fe::FormItem* item : form.items()) {
    if (item->intValue || item->floatValue || item->textValue) ids[d->control(item->id)] = item->id;
  }
  std::vector<Field> fields;
  QWidget* w = d;
  while ((w = w->nextInFocusChain()) != d) {
    const auto it = ids.find(w);
    if (it == ids.end()) continue;
    Field f{it->second, "", "", ""};
    if (auto* box = qobject_cast<QGroupBox*>(w->parentWidget())) f.group = box->title().toStdString();
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
      f.label = check->text().toStdString();
      f.text = check->isChecked() ? "1" : "0";
    } else {
      f.text = qobject_cast<QLineEdit*>(w)->text().toStdString();
      // The label is the nearest text to the left in the same row.
      for (QGridLayout* grid : d->findChildren<QGridLayout*>()) {
        const int index = grid->indexOf(w);
        if (index < 0) continue;
        int row = 0, column = 0, rs = 0, cs = 0;
        grid->getItemPosition(index, &row, &column, &rs, &cs);
        for (int c = column - 1; c >= 0 && f.label.empty(); --c) {
          if (QLayoutItem* left = grid->itemAtPosition(row, c)) {
            if (auto* label = qobject_cast<QLabel*>(left->widget())) f.label = label->text().toStdString();
          }
        }
      }
    }
    fields.push_back(f);
  }
  return fields;
}

QLineEdit* editOf(FormDialog* d, int id) { return qobject_cast<QLineEdit*>(d->control(id)); }

// Shows the form through the program's Ui, the user acting in it.
bool show(FormSpec& form, const fs::path& workDir, std::function<void(FormDialog*)> user) {
  QtUi ui([workDir] { return workDir; });
  onModal<FormDialog>(std::move(user));
  return ui.showDialog(form);
}

TEST(FormDialog, ShowsTheFieldsInTheDialogsOrderWithLabelsAndValues) {
  for (const FormCase& fc : formCases()) {
    SCOPED_TRACE(fc.name);
    RunningApp p;
    FormSpec form = fc.make(p.view());
    std::vector<Field> fields;
    QString caption;
    show(form, p.dir.path(), [&](FormDialog* d) {
      caption = d->windowTitle();
      fields = shownFields(d, form);
      d->reject();
    });
    EXPECT_EQ(caption.toStdString(), fc.name);
    EXPECT_EQ(fields, fc.fields);
  }
}

TEST(FormDialog, TypedValuesReachTheRecordOnOk) {
  for (const FormCase& fc : formCases()) {
    SCOPED_TRACE(fc.name);
    RunningApp p;
    FormSpec form = fc.make(p.view());
    const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
      for (const auto& [id, text] : fc.typed) {
        if (auto* check = qobject_cast<QCheckBox*>(d->control(id))) {
          QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        } else {
          retype(editOf(d, id), QString::fromStdString(text));
        }
      }
      QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    fc.check(p.view());
  }
}

// A refused field: its message, the dialog stays open with the field's text
// selected, and nothing of the record changes, not even the fields that
// were right. Esc then leaves the record as it was.
TEST(FormDialog, RefusedEntryKeepsTheDialogOpenAndChangesNothing) {
  struct Refused {
    int id;
    const char* typed;
    const char* message;
  };
  const Refused cases[] = {
      {1007, "abc", "Please enter a number."},
      {1007, "", "Please enter a number."},
      {1007, "0,04", "Please enter a number."},
      {1006, "2.5", "Please enter an integer."},
      {1006, "x", "Please enter an integer."},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.typed);
    RunningApp p;
    const orv::fe::CCompParamsDlg before = p.view().m_dlgCompParams;
    FormSpec form = orv::fe::compParamsForm(p.view().m_dlgCompParams);
    QString message, caption;
    bool openAfter = false, selected = false, focused = false;
    const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
      retype(editOf(d, 1013), "512");  // a right entry beside the wrong one
      retype(editOf(d, r.id), r.typed);
      onModal<QMessageBox>([&](QMessageBox* m) {
        message = m->text();
        caption = m->windowTitle();
        EXPECT_EQ(m->standardButtons(), QMessageBox::Ok);
        m->accept();
      });
      QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
      openAfter = d->isVisible();
      selected = editOf(d, r.id)->selectedText() == editOf(d, r.id)->text();
      focused = d->focusWidget() == editOf(d, r.id);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(message.toStdString(), r.message);
    EXPECT_EQ(caption, "Orvane");
    EXPECT_TRUE(openAfter);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(focused);
    EXPECT_EQ(p.view().m_dlgCompParams.IMMR, before.IMMR);
    EXPECT_EQ(p.view().m_dlgCompParams.SD, before.SD);
    EXPECT_EQ(p.view().m_dlgCompParams.JAV1, before.JAV1);
  }
}

// A count with a range, as the number of layers: 81 is refused with the
// range, 80 is taken.
TEST(FormDialog, CountOutsideItsRangeIsRefused) {
  int NNN = 3;
  FormSpec form;
  form.caption = "General description";
  form.row().integer(1000, NNN, 1, 80, "NNN");
  TempDir dir;
  QString message;
  const bool ok = show(form, dir.path(), [&](FormDialog* d) {
    retype(editOf(d, 1000), "81");
    onModal<QMessageBox>([&](QMessageBox* m) {
      message = m->text();
      m->accept();
    });
    QTest::keyClick(editOf(d, 1000), Qt::Key_Return);  // Enter presses OK
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(NNN, 3);
    retype(editOf(d, 1000), "80");
    QTest::keyClick(editOf(d, 1000), Qt::Key_Return);
  });
  EXPECT_EQ(message, "Please enter an integer between 1 and 80.");
  EXPECT_TRUE(ok);
  EXPECT_EQ(NNN, 80);
}

TEST(FormDialog, EscAndTheCloseBoxKeepTheOldValues) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Esc");
    RunningApp p;
    FormSpec form = orv::fe::compParamsForm(p.view().m_dlgCompParams);
    const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
      retype(editOf(d, 1007), "0.3");
      retype(editOf(d, 1000), "2");
      if (closeBox) {
        d->close();
      } else {
        QTest::keyClick(d, Qt::Key_Escape);
      }
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.view().m_dlgCompParams.SD, 0.1f);
    EXPECT_EQ(p.view().m_dlgCompParams.Jway, 1);
  }
}

// Opening a dialog and pressing OK changes no value: each float is shown as
// the shortest text that reads back as the same float.
TEST(FormDialog, OkWithoutEditsChangesNoValue) {
  float values[] = {1234.5678f, 0.1f, 1e-7f, -14.0f, 3.4028235e38f, 0.3f};
  FormSpec form;
  form.caption = "Layer parameters";
  for (int i = 0; i < 6; ++i) form.row().real(1000 + i, values[i]);
  const std::vector<float> before(std::begin(values), std::end(values));
  TempDir dir;
  QString thickness;
  EXPECT_TRUE(show(form, dir.path(), [&](FormDialog* d) {
    thickness = editOf(d, 1000)->text();
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
  }));
  // 1234.5678 is no float: the nearest one reads back from 9 digits, where
  // a 6-digit format would have shown 1234.57.
  EXPECT_EQ(std::strtof(thickness.toStdString().c_str(), nullptr), 1234.5678f) << thickness.toStdString();
  EXPECT_LE(thickness.size(), 9);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], before[static_cast<size_t>(i)]) << i;
}

// A file button opens in the working directory and fills its field with the
// picked file's name only; the record takes it on OK.
TEST(FormDialog, FileButtonFillsItsFieldWithTheNameOnly) {
  RunningApp p;
  TempDir elsewhere;
  writeFile(elsewhere / "film.inf", "");
  std::string model = "m.inf";
  FormSpec form;
  form.caption = "Model of the sample";
  form.row()
      .string(1000, model, "Name of the model file")
      .fileButton(1009, "Browser", " Hi (*.inf)|*.inf| Inf (*.txt)|*.txt|All(*.*)|*.*||", 1000);
  QString opened, filters, shown;
  std::string beforeOk;
  const bool ok = show(form, p.dir.path(), [&](FormDialog* d) {
    onModal<QFileDialog>([&](QFileDialog* f) {
      opened = f->directory().absolutePath();
      filters = f->nameFilters().join(";;");
      typeInFileDialog(f, elsewhere / "film.inf");
    });
    QTest::mouseClick(qobject_cast<QPushButton*>(d->control(1009)), Qt::LeftButton);
    shown = editOf(d, 1000)->text();
    beforeOk = model;
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(fs::path(opened.toStdString()), p.dir.path());
  EXPECT_EQ(filters, "Hi (*.inf);;Inf (*.txt);;All (*)");
  EXPECT_EQ(shown, "film.inf");
  EXPECT_EQ(beforeOk, "m.inf");
  EXPECT_EQ(model, "film.inf");
}

// A button acts on the record at once: a field whose member it changed
// shows the new value, a field the user typed in keeps the typed text, and
// the change stays when the dialog is cancelled.
TEST(FormDialog, ButtonActsAtOnceAndSurvivesCancel) {
  float a = 1, b = 2;
  int scale = 1;
  FormSpec form;
  form.caption = "Axes";
  form.row().real(1000, a, "a").real(1001, b, "b");
  form.row().button(1010, "Log scale", [&] {
    a = 5;
    scale = 2;
  });
  TempDir dir;
  QString shownA, shownB;
  const bool ok = show(form, dir.path(), [&](FormDialog* d) {
    retype(editOf(d, 1001), "7");
    QTest::mouseClick(qobject_cast<QPushButton*>(d->control(1010)), Qt::LeftButton);
    shownA = editOf(d, 1000)->text();
    shownB = editOf(d, 1001)->text();
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(shownA, "5");
  EXPECT_EQ(shownB, "7");
  EXPECT_EQ(scale, 2);
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(b, 2.0f);
}

}  // namespace
