// COrvaneApp: the program. It owns the view's state, the Qt user interface
// and platform, the main frame and the one document, and routes every
// command id: the document commands (New, Open, Save) to itself, the rest
// through the command table to its ViewCommands.
//
// The document holds no data: it is a file name at most. New and Open run
// the view's initial update again (the defaults come back and the run
// counters become 0; curves, merits and model names stay). Open reads
// nothing and does not change the working directory. Save asks for a name
// when the document has none and creates an empty file; a document that
// names an existing file is left as it is. Open, Save and a file named on
// the command line enter the recent-file list.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string_view>

#include "frontend/app/commandtable.h"
#include "frontend/app/printing.h"
#include "frontend/app/qtui.h"
#include "frontend/app/recentfiles.h"
#include "frontend/app/viewwidget.h"
#include "frontend/core/context.h"
#include "frontend/plot/graphwindows.h"
#include "frontend/platform/process.h"

class QApplication;
class QWidget;

namespace orv::fe::app {

class CMainFrame;
class COrvaneApp;

// Makes the QApplication and puts numbers back into the C conventions,
// which the QApplication has just set from the user's locale: the C
// library's LC_NUMERIC and Qt's default locale, so no widget shows "0,1".
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

// The platform of the Qt program: files as SystemPlatform has them, the text
// editor of editor.h, and engine runs with their windows (runwindows.h).
class QtPlatform : public SystemPlatform {
 public:
  // `window`: the main window, parent of the editor and the run windows.
  explicit QtPlatform(std::function<QWidget*()> window);

  // An engine run inside the wait window.
  EngineRun runEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) override;
  // An engine started with its console window.
  DetachedStart startEngine(const std::filesystem::path& program, const std::filesystem::path& workDir) override;

 private:
  std::function<QWidget*()> window_;
};

// The handlers of the command table in the program, one per entry.
class AppCommands : public ViewCommands {
 public:
  AppCommands(COrvaneApp& app, Context& c) : app_(app), c_(c) {}

#define ORVANE_OVERRIDE_COMMAND(name) void name() override;
  ORVANE_VIEW_COMMANDS(ORVANE_OVERRIDE_COMMAND)
#undef ORVANE_OVERRIDE_COMMAND

 private:
  // How the graph commands show their windows.
  ShowGraphWindow showWindow();

  COrvaneApp& app_;
  Context& c_;
};

// The About box: its dialog exists, but no menu item, button or key opens it.
class CAboutDlg;

class COrvaneApp {
 public:
  COrvaneApp();
  ~COrvaneApp();
  COrvaneApp(const COrvaneApp&) = delete;
  COrvaneApp& operator=(const COrvaneApp&) = delete;

  // The start: the main frame with its bars, then the command line (nothing:
  // a new document; a file: that file opened as the document), then the
  // window shown. False when the program is to end: a file that cannot be
  // opened, after its message.
  bool InitInstance(const QStringList& arguments);

  CMainFrame& frame() { return *frame_; }
  COrvaneView& view() { return *view_; }
  Context& context() { return ctx_; }
  QtPlatform& platform() { return platform_; }
  RecentFileList& recentFiles() { return recent_; }

  // Where the command table's ids go (the program's AppCommands unless
  // replaced) and what draws the view (the main graph unless replaced).
  void setCommands(ViewCommands& commands) { commands_ = &commands; }
  void setGraphics(ViewGraphics& graphics);

  // The document commands of the keys.
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  // Opens `file` as the document; false, after a message, when it cannot be
  // opened.
  bool openDocument(const QString& file);
  const QString& documentPath() const { return document_; }

  void OnAppAbout();

  // The graph windows of the Energy graphs and MODEL graphs menus, kept for
  // the whole run, and how one is shown: modally, over the main window.
  GraphWindows& graphWindows() { return windows_; }
  void showGraphWindow(CGraphWindow& window);

  // Ctrl+P: the print dialog, then the view's graph on the printer; the
  // print preview of the view's graph (Ctrl+Shift+P); the print setup. One
  // printer serves the whole run (printing.h).
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnFilePrintSetup();
  PrintSession& printing() { return printing_; }

  // Sends a command id to its handler.
  void command(int id);

 private:
  void initialUpdate();
  void showTitle();

  std::unique_ptr<COrvaneView> view_;
  QtUi ui_;
  QtPlatform platform_;
  Context ctx_;
  AppCommands appCommands_;
  ViewCommands* commands_;
  MainGraph graph_;
  GraphWindows windows_;
  RecentFileList recent_;
  PrintSession printing_;
  std::unique_ptr<CMainFrame> frame_;
  QString document_;  // empty: untitled
};

}  // namespace orv::fe::app
