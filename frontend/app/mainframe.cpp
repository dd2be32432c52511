/*
 * Builds the main window from the command tables and funnels its commands through one path. Menu
 * items, toolbar buttons and keys with the same id share one QAction, held in actions_, whose
 * trigger calls command(). That passes the id to the handler, then refreshes the view and the
 * coordinate panes. The two actions that show or hide the bars bypass this path and are wired
 * directly to their widgets. The menus must be built first, because the toolbar and status bar
 * look those two actions up.
 */
#include "frontend/app/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include "frontend/app/commandtable.h"
#include "frontend/app/qtui.h"
#include "frontend/app/runwindows.h"

namespace orv::fe::app {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Room around a pane's text, as the frame of a status-bar pane takes it.
constexpr int kPanePadding = 8;

}  // namespace

// Draws the label centred on a plain grey face, trying font sizes from two pixels below the button
// height downwards. The first size that leaves two pixels of width free is used; if none does, the
// font stays at 6 pixels.
QPixmap toolButtonImage(const QString& label, const QColor& colour) {
  QPixmap image(kToolButtonWidth, kToolButtonHeight);
  image.fill(QColor(kToolFaceGrey, kToolFaceGrey, kToolFaceGrey));
  QFont font = QApplication::font();
  font.setStyleStrategy(QFont::NoAntialias);  // the label in its colour only, no blended edges
  font.setBold(true);
  // The largest size at which the label fits the button.
  for (int px = kToolButtonHeight - 2; px >= 6; --px) {
    font.setPixelSize(px);
    if (QFontMetrics(font).horizontalAdvance(label) <= kToolButtonWidth - 2) break;
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(0, 0, kToolButtonWidth, kToolButtonHeight), Qt::AlignCenter, label);
  return image;
}

CMainFrame::CMainFrame(ViewGraphics& graphics) {
  setWindowTitle(QString::fromLatin1(kAppTitle));
  view_ = new ViewWidget(graphics, this);
  setCentralWidget(view_);
  buildMenus();
  buildToolBar();
  buildStatusBar();
  for (const KeyBinding& k : keys()) {
    // The empty text matters only for an id that has neither menu item nor button; otherwise the
    // existing action comes back with its text and gains the shortcut.
    QAction* a = commandAction(k.id, QString());
    a->setShortcut(QKeySequence(qs(k.key)));
    a->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window itself lets its key work even when no menu or toolbar holds
    // it.
    addAction(a);
  }
  // Pane texts can also change without a command, so the view's own signal refreshes them too.
  connect(view_, &ViewWidget::panesChanged, this, &CMainFrame::updatePanes);
  resize(900, 640);
}

QAction* CMainFrame::action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::commandAction(int id, const QString& text) {
  // The first caller decides the text: a toolbar button whose id is already in a menu keeps the
  // menu's wording. One action per id also means that one trigger sends the command once.
  if (QAction* a = action(id)) return a;
  auto* a = new QAction(text, this);
  a->setData(id);
  connect(a, &QAction::triggered, this, [this, id] { command(id); });
  actions_[id] = a;
  return a;
}

bool CMainFrame::command(int id) {
  // Checked before the handler runs, so a refused command changes nothing and leaves view and
  // panes as they were.
  if (waitingForEngine()) {
    QApplication::beep();
    return false;
  }
  if (handler_) handler_(id);
  view_->update();
  updatePanes();
  return true;
}

void CMainFrame::buildMenus() {
  // Held in a std::function because it calls itself for each submenu; an item with children
  // becomes a menu and its own id is not used.
  std::function<void(QMenu*, const MenuNode&)> fill = [&](QMenu* menu, const MenuNode& node) {
    for (const MenuNode& item : node.items) {
      if (!item.items.empty()) {
        fill(menu->addMenu(qs(item.text)), item);
      } else if (item.id == kIdViewToolbar || item.id == kIdViewStatusBar) {
        auto* a = new QAction(qs(item.text), this);
        a->setData(item.id);
        a->setCheckable(true);
        a->setChecked(true);
        // Registered like the others so that buildToolBar and buildStatusBar can find it, but with
        // no connection to command().
        actions_[item.id] = a;
        menu->addAction(a);
      } else {
        menu->addAction(commandAction(item.id, qs(item.text)));
      }
    }
  };
  for (const MenuNode& top : orv::fe::app::menuBar()) {
    // A top entry without children becomes a command directly on the menu bar.
    if (top.items.empty()) {
      QMainWindow::menuBar()->addAction(commandAction(top.id, qs(top.text)));
    } else {
      fill(QMainWindow::menuBar()->addMenu(qs(top.text)), top);
    }
  }
}

void CMainFrame::buildToolBar() {
  m_wndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
  m_wndToolBar->setObjectName(QStringLiteral("toolbar"));
  m_wndToolBar->setIconSize(QSize(kToolButtonWidth, kToolButtonHeight));
  m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_wndToolBar->setMovable(true);
  m_wndToolBar->setFloatable(true);
  m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
  for (const ToolButton& b : orv::fe::app::toolBar()) {
    // Id 0 marks a gap between groups of buttons.
    if (b.id == 0) {
      m_wndToolBar->addSeparator();
      continue;
    }
    QAction* a = commandAction(b.id, qs(b.label));
    a->setIcon(QIcon(toolButtonImage(qs(b.label), QColor(b.red, b.green, b.blue))));
    m_wndToolBar->addAction(a);
  }
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  // at() throws when the menu table lacks this id, so the entry is required.
  QAction* shown = actions_.at(kIdViewToolbar);
  connect(shown, &QAction::toggled, m_wndToolBar, &QToolBar::setVisible);
  // Keeps the check mark right when the toolbar is hidden by other means, such as its close box
  // while floating. The two connections do not loop, since setChecked emits toggled only on a
  // change.
  connect(m_wndToolBar, &QToolBar::visibilityChanged, shown, &QAction::setChecked);
}

void CMainFrame::buildStatusBar() {
  m_wndStatusBar = new QStatusBar(this);
  setStatusBar(m_wndStatusBar);
  const QFontMetrics fm(m_wndStatusBar->font());
  paneX_ = new QLabel(m_wndStatusBar);
  paneY_ = new QLabel(m_wndStatusBar);
  // The fixed width keeps the panes from shifting as the coordinates change.
  paneX_->setFixedWidth(fm.horizontalAdvance(QString::fromLatin1(kPaneXPlaceholder)) + kPanePadding);
  paneY_->setFixedWidth(fm.horizontalAdvance(QString::fromLatin1(kPaneYPlaceholder)) + kPanePadding);
  message_ = new QLabel(QString::fromLatin1(kIdleMessage), m_wndStatusBar);
  // A long text (what a display command could not read) is cut at the
  // window's edge; it never widens the window.
  message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  for (QLabel* pane : {paneX_, paneY_}) pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_wndStatusBar->addWidget(paneX_);
  m_wndStatusBar->addWidget(paneY_);
  m_wndStatusBar->addWidget(message_, 1);
  QAction* shown = actions_.at(kIdViewStatusBar);
  connect(shown, &QAction::toggled, m_wndStatusBar, &QStatusBar::setVisible);
}

void CMainFrame::updatePanes() {
  paneX_->setText(QString::fromStdString(view_->graphics().paneX()));
  paneY_->setText(QString::fromStdString(view_->graphics().paneY()));
}

}  // namespace orv::fe::app
