// CMainFrame: the main window. Its menu bar, toolbar and keys are built from
// the command tables (commandtable.h); each sends its command id to the
// handler the application gives. The status bar holds the x and y panes,
// each as wide as its placeholder text, then the message pane ("Ready").
// View > Toolbar and View > Status Bar show and hide the two bars and are
// checked while they are shown. The toolbar can be moved to any side of the
// window or float.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>

#include "frontend/app/viewwidget.h"

class QAction;
class QLabel;
class QToolBar;

namespace orv::fe::app {

// The placeholders that size the x and y panes.
inline constexpr const char* kPaneXPlaceholder = "____________";
inline constexpr const char* kPaneYPlaceholder = "__________";
inline constexpr const char* kIdleMessage = "Ready";

// A toolbar button's image: the label in its colour on the button face.
QPixmap toolButtonImage(const QString& label, const QColor& colour);

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(ViewGraphics& graphics);

  // Where the commands go; refused while an engine run is waited for.
  void setCommandHandler(std::function<void(int id)> handler) { handler_ = std::move(handler); }
  // Sends a command as its menu item, button or key does; false when it was
  // refused.
  bool command(int id);

  ViewWidget* view() const { return view_; }
  QToolBar* toolBar() const { return m_wndToolBar; }
  QStatusBar* statusBarWidget() const { return m_wndStatusBar; }
  // The action of a command id (menu item, toolbar button or key).
  QAction* action(int id) const;
  QLabel* paneX() const { return paneX_; }
  QLabel* paneY() const { return paneY_; }
  QLabel* messagePane() const { return message_; }

  // Shows the view's texts in the x and y panes.
  void updatePanes();

 private:
  QAction* commandAction(int id, const QString& text);
  void buildMenus();
  void buildToolBar();
  void buildStatusBar();

  QStatusBar* m_wndStatusBar = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  ViewWidget* view_ = nullptr;
  QLabel* paneX_ = nullptr;
  QLabel* paneY_ = nullptr;
  QLabel* message_ = nullptr;
  std::map<int, QAction*> actions_;
  std::function<void(int)> handler_;
};

}  // namespace orv::fe::app
