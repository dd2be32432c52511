/*
 * Builds the Qt program around one view state: the constructor wires the user interface, platform,
 * commands and graph together, and InitInstance then makes the main frame and starts or opens the
 * document. The callbacks look up frame_ when they are called, so they can be set before it
 * exists; showTitle, setGraphics and the print commands dereference it unchecked and need
 * InitInstance first. Command ids from the frame enter at command().
 */
#include "frontend/app/app.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <clocale>

#include "frontend/app/editor.h"
#include "frontend/app/graphwindow.h"
#include "frontend/app/mainframe.h"
#include "frontend/app/printing.h"
#include "frontend/app/runwindows.h"

namespace orv::fe::app {

namespace fs = std::filesystem;

std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
  auto app = std::make_unique<QApplication>(argc, argv);
  // Must follow the QApplication constructor, which would otherwise overwrite the setting with the
  // user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
  QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
  return app;
}

QtPlatform::QtPlatform(std::function<QWidget*()> window) : window_(std::move(window)) {
  // Captures this, so the platform must stay at its address. window_ is called at each edit and
  // not here, because the main window does not exist yet.
  editor = [this](const fs::path& p, bool wait) { editFile(p, wait, window_()); };
}

EngineRun QtPlatform::runEngine(const fs::path& program, const fs::path& workDir) {
  return runWithWaitWindow(window_(), program, workDir);
}

DetachedStart QtPlatform::startEngine(const fs::path& program, const fs::path& workDir) {
  return startWithConsoleWindow(window_(), program, workDir);
}

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Orvane"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Orvane Version 1.0"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
  }
};

// Members are initialised in the order app.h declares them: ctx_ is built from view_, ui_ and
// platform_, and appCommands_ and graph_ from ctx_, so that declaration order must be kept.
COrvaneApp::COrvaneApp()
    : view_(std::make_unique<COrvaneView>()),
      ui_([this] { return fs::path(view_->m_dlgDirectory.m_dir); }),
      platform_([this]() -> QWidget* { return frame_.get(); }),
      ctx_{*view_, ui_, platform_},
      appCommands_(*this, ctx_),
      commands_(&appCommands_),
      graph_(ctx_) {
  ui_.onInvalidate = [this] {
    if (frame_) frame_->view()->update();
  };
  ui_.onStatus = [this](std::string_view text) {
    if (!frame_) return;
    // The length is passed along because a string_view need not end in a null character.
    frame_->messagePane()->setText(text.empty() ? QString::fromLatin1(kIdleMessage)
                                                : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
}

// Defined here because app.h only forward-declares CMainFrame, and unique_ptr needs the complete
// type to delete it. frame_ is declared near the end, so it is destroyed before the graph_ it was
// given.
COrvaneApp::~COrvaneApp() = default;

bool COrvaneApp::InitInstance(const QStringList& arguments) {
  // Made before the document is handled, since both branches below reach showTitle or a message
  // box that uses the frame. Only the first argument counts.
  frame_ = std::make_unique<CMainFrame>(graph_);
  frame_->setCommandHandler([this](int id) { command(id); });
  if (arguments.isEmpty()) {
    OnFileNew();
  } else if (!openDocument(arguments.first())) {
    return false;
  }
  frame_->show();
  return true;
}

void COrvaneApp::setGraphics(ViewGraphics& graphics) { frame_->view()->setGraphics(graphics); }

void COrvaneApp::initialUpdate() {
  view_->OnInitialUpdate(QDir::currentPath().toStdString());
  if (frame_) frame_->view()->update();
}

void COrvaneApp::showTitle() {
  const QString name = document_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(document_).fileName();
  // For example, a document "/data/fit/a.txt" gives "a.txt - " followed by kAppTitle.
  frame_->setWindowTitle(name + QStringLiteral(" - ") + QString::fromLatin1(kAppTitle));
}

void COrvaneApp::command(int id) {
  switch (id) {
    case kIdFileNew: OnFileNew(); return;
    case kIdFileOpen: OnFileOpen(); return;
    case kIdFileSave: OnFileSave(); return;
    // Replacing the handlers with setCommands changes only the ids that arrive here, not the three
    // above.
    default: dispatch(*commands_, id);
  }
}

void COrvaneApp::OnFileNew() {
  document_.clear();
  initialUpdate();
  showTitle();
}

void COrvaneApp::OnFileOpen() {
  const QString file = QFileDialog::getOpenFileName(frame_.get(), QStringLiteral("Open"), QDir::currentPath());
  if (!file.isEmpty()) openDocument(file);
}

bool COrvaneApp::openDocument(const QString& file) {
  QFile f(file);
  // The file is opened only to test that it can be read and is closed when f goes out of scope. A
  // failure returns before document_ changes, so the previous document and title stay.
  if (QFileInfo(file).isDir() || !f.open(QIODevice::ReadOnly)) {
    messageBox(frame_.get(), (file + QStringLiteral("\nThis file cannot be opened.")).toStdString());
    return false;
  }
  document_ = QFileInfo(file).absoluteFilePath();
  recent_.add(document_);
  initialUpdate();
  showTitle();
  return true;
}

// An untitled document asks for a name, and cancelling changes nothing; a named document whose
// file has disappeared is created again without asking. All successful paths, including that of an
// existing file, end by entering the name in the recent list.
void COrvaneApp::OnFileSave() {
  QString file = document_;
  // The document holds nothing: an existing file it names is not touched.
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    if (file.isEmpty()) {
      file = QFileDialog::getSaveFileName(frame_.get(), QStringLiteral("Save As"),
                                          QDir::current().filePath(QStringLiteral("Untitled")));
      if (file.isEmpty()) return;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      messageBox(frame_.get(), (QStringLiteral("can not write file: ") + file).toStdString());
      return;
    }
  }
  document_ = QFileInfo(file).absoluteFilePath();
  recent_.add(document_);
  showTitle();
}

void COrvaneApp::OnAppAbout() {
  CAboutDlg about(frame_.get());
  about.exec();
}

void COrvaneApp::showGraphWindow(CGraphWindow& window) {
  // The app:: prefix is needed: unqualified, the name would find this member and hide the free
  // function.
  app::showGraphWindow(window, ctx_, printing_, frame_.get());
}

void COrvaneApp::OnFilePrint() { printing_.print(frame_.get(), frame_->view()->printable()); }

void COrvaneApp::OnFilePrintPreview() { printing_.preview(frame_.get(), frame_->view()->printable()); }

void COrvaneApp::OnFilePrintSetup() { printing_.setup(frame_.get()); }

}  // namespace orv::fe::app
