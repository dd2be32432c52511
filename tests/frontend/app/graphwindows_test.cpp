// The graph windows in the program: each menu command opens its modal
// window, which draws its graph, opens its scale dialog on a right click,
// says a missing file once on opening and never while it paints or is
// resized. And the whole road on a copy of the examples: C-Nucl with the real
// engine, then the main graph and the depth windows on its results.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "app_support.h"
#include "frontend/app/formdialog.h"
#include "frontend/app/graphwindow.h"
#include "frontend/plot/maingraph.h"
#include "frontend/plot/plotter.h"
#include "frontend/plot/recordingcanvas.h"

namespace {

using namespace orvtest;
using orv::fe::app::FormDialog;
using orv::fe::app::GraphWindowDialog;

struct Rgb8 {
  int r, g, b;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Rgb8& c) {
    return o << '(' << c.r << ',' << c.g << ',' << c.b << ')';
  }
};

Rgb8 at(const QImage& img, int x, int y) {
  const QColor c = img.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

const Rgb8 kRed8{255, 0, 0}, kBlue8{0, 0, 255};

// Counts the modal windows (message boxes and dialogs) shown while it lives.
class ModalCounter : public QObject {
 public:
  ModalCounter() { qApp->installEventFilter(this); }
  ~ModalCounter() override { qApp->removeEventFilter(this); }
  std::vector<std::string> shown;  // their class names, in order

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && w->isModal())
        shown.push_back(w->metaObject()->className());
    return false;
  }
};

// The caption without its centring blanks.
std::string title(const QWidget* w) { return w->windowTitle().trimmed().toStdString(); }

TEST(GraphWindows, EachMenuCommandOpensItsWindow) {
  RunningApp p;
  fs::copy_file(dataDir() / "frontend" / "profiles" / "EL_mod.RES", p / "EL_mod.RES");
  struct Case {
    int id;
    const char* caption;
  };
  const Case cases[] = {{32784, "Absorption spectra"},
                        {32785, "Reflectivity spectra"},
                        {32813, "Depth profile for electronic density and absorption"},
                        {32795, "HFI depth distribution"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    std::string caption;
    QSize size;
    onModal<GraphWindowDialog>([&](GraphWindowDialog* d) {
      caption = title(d);
      size = d->size();
      QTest::keyClick(d, Qt::Key_Escape);
    });
    trigger(p.frame(), c.id);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(size, QSize(600, 440));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  // The depth windows saved their scale.
  EXPECT_TRUE(fs::exists(p / "AXISF.INP"));
}

TEST(GraphWindows, AMissingFileIsSaidOnceOnOpeningAndNeverWhilePainting) {
  RunningApp p;  // no EL_mod.RES
  ModalCounter modals;
  std::vector<std::string> duringWindow;
  std::string text;
  onModal<QMessageBox>([&](QMessageBox* box) {
    text = box->text().toStdString();
    onModal<GraphWindowDialog>([&](GraphWindowDialog* d) {
      const size_t before = modals.shown.size();
      for (const QSize s : {QSize(500, 300), QSize(800, 600), QSize(300, 200), QSize(600, 440)}) {
        d->resize(s);
        QApplication::processEvents();
        d->repaint();
        d->grab();
      }
      QApplication::processEvents();
      EXPECT_EQ(QApplication::activeModalWidget(), d);
      duringWindow.assign(modals.shown.begin() + static_cast<long>(before), modals.shown.end());
      d->close();
    });
    box->accept();
  });
  trigger(p.frame(), 32813);
  EXPECT_EQ(text, "can not find file: EL_MOD.RES");
  EXPECT_EQ(modals.shown, (std::vector<std::string>{"QMessageBox", "orv::fe::app::GraphWindowDialog"}));
  EXPECT_EQ(duringWindow, std::vector<std::string>{});
}

// The electron-density window on screen: the latest real part red where its
// points map; a right click opens the scale dialog, whose OK redraws the
// window on the new depth axis.
TEST(GraphWindows, DrawsItsGraphAndRescalesOnARightClick) {
  RunningApp p;
  fs::copy_file(dataDir() / "frontend" / "profiles" / "EL_mod.RES", p / "EL_mod.RES");
  orv::fe::COrvaneView& v = p.view();
  v.g_nSettingsMode = 2;
  v.Xmodmin = 0, v.Xmodmax = 30, v.Xmodstep = 10, v.Yhfi = 1.3f;
  QImage before, after;
  std::string scaleCaption;
  onModal<GraphWindowDialog>([&](GraphWindowDialog* d) {
    before = d->grab().toImage();
    onModal<FormDialog>([&](FormDialog* f) {
      scaleCaption = title(f);
      retype(qobject_cast<QLineEdit*>(f->control(1002)), "60");
      QTest::mouseClick(qobject_cast<QPushButton*>(f->okButton()), Qt::LeftButton);
    });
    QTest::mouseClick(d, Qt::RightButton, {}, QPoint(300, 200));
    after = d->grab().toImage();
    QTest::keyClick(d, Qt::Key_Escape);
  });
  trigger(p.frame(), 32813);
  EXPECT_EQ(scaleCaption, "Model graph scale");
  EXPECT_EQ(v.Xmodmax, 60.0f);
  ASSERT_EQ(before.size(), QSize(600, 440));
  // EL_mod.RES: the plateau of 14.85 from 3.2 to 20.85 nm, its largest real
  // part, so at 1 (no run yet, so no first-run scale: the profile's own):
  // its middle on 0..30 nm and 0..1.3, then on 0..60 nm.
  const orv::fe::PlotFrame f30{600, 440, 0, 30, 0, 1.3f}, f60{600, 440, 0, 60, 0, 1.3f};
  const orv::fe::Pixel p30 = *f30.pixel(12, 1), p60 = *f60.pixel(12, 1);
  EXPECT_EQ(at(before, p30.x, p30.y), kRed8);
  EXPECT_EQ(at(after, p60.x, p60.y), kRed8);
  EXPECT_NE(at(after, p30.x, p30.y), kRed8);
}

// C-Nucl on a copy of the examples with the real engine, the query answered
// Run without the box: graph 2 shows the computed nuclear curve, whose
// largest value is blue where it maps, with the model file and the initial
// merit; then the depth windows show the run's profiles.
TEST(GraphWindows, EndToEndFromCNuclToTheGraphs) {
  RunningApp p;
  copyTree(sourceDir() / "examples", p.dir.path());
  fs::remove_all(p / "spectra");
  trigger(p.frame(), 32806);  // Settings > Get previous settings
  p.view().g_strNuclExe = "PellamSx";  // the simplex engine, found beside the program
  onModal<FormDialog>([](FormDialog* d) {
    QTest::mouseClick(qobject_cast<QPushButton*>(d->okButton()), Qt::LeftButton);  // "Run", the box not marked
  });
  trigger(p.frame(), 32798);
  orv::fe::COrvaneView& v = p.view();
  ASSERT_TRUE(fs::exists(p / "PellamSx.RES"));
  ASSERT_EQ(v.g_nNuclRuns, 1);
  ASSERT_EQ(v.m_nGraph, 2);
  ASSERT_EQ(v.Acorr.m_Lscale, 2);  // the example's graph 2 is logarithmic

  const QImage img = p.frame().view()->grab().toImage();
  ASSERT_EQ(img.width(), v.m_cx);
  const int n = v.m_nNuTh;
  ASSERT_GT(n, 0);
  const auto top = std::max_element(v.m_NuThY.begin(), v.m_NuThY.begin() + n);
  const size_t i = static_cast<size_t>(top - v.m_NuThY.begin());
  const orv::fe::PlotFrame f{v.m_cx, v.m_cy, v.m_xmin, v.m_xmax, v.m_ymin, v.m_ymax};
  const orv::fe::Pixel peak = *f.pixel(v.m_NuThX[i], std::log10(*top));
  EXPECT_TRUE(peak.x > 45 && peak.x < v.m_cx - 20 && peak.y > 20 && peak.y < v.m_cy - 40);
  EXPECT_EQ(at(img, peak.x, peak.y), kBlue8) << peak.x << ',' << peak.y;

  orv::fe::RecordingCanvas dc;
  orv::fe::OnDraw(v, dc);
  const std::vector<std::string> texts = dc.texts();
  auto shows = [&texts](const std::string& start) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(shows("MODEL file:"));
  EXPECT_TRUE(shows(" eps0i= "));

  // The depth windows: no message (the run wrote both profiles), and
  // INMOD.RES one line per point of MODELN.RES.
  ModalCounter modals;
  for (const int id : {32813, 32795}) {
    onModal<GraphWindowDialog>([](GraphWindowDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    trigger(p.frame(), id);
  }
  EXPECT_EQ(modals.shown, (std::vector<std::string>(2, "orv::fe::app::GraphWindowDialog")));
  EXPECT_EQ(readLines(p / "INMOD.RES").size(), static_cast<size_t>(numbers(p / "MODELN.RES")[1][2]));
}

}  // namespace
