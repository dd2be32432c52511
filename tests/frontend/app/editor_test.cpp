// The editor of the settings files: bytes kept exactly, an edit that changes
// only its line, the question on unsaved changes, and an external editor
// named by ORVANE_EDITOR.
#include "frontend/app/editor.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <cstdlib>

#include "app_support.h"
#include "frontend/core/calcoptions.h"

namespace {

using namespace orvtest;
using orv::fe::app::TextEditor;

// A settings file as users bring them: CRLF and LF lines, tabs, trailing
// blanks, every byte from 0x80 up, the control bytes, a CR inside a line,
// and no line end at the end.
std::string awkwardFile() {
  std::string t = "\t 1 \t  Jway   -   The way of computation \r\n";
  t += "\r\n";
  t += "\t 12.000000 \t EMAXR   \r\n";
  t += "LF line with trailing blanks   \n";
  for (int b = 0x80; b <= 0xFF; ++b) t += static_cast<char>(b);
  t += "\r\n";
  for (int b = 0x00; b < 0x20; ++b) {
    if (b != '\n') t += static_cast<char>(b);
  }
  t += "\x7f";
  t += "\n";
  t += "a CR\rinside\r\n";
  t += "last line without end  ";
  return t;
}

std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = s.find('\n', start);
    lines.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl + 1 - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

TEST(Editor, SavedUnchangedIsByteIdentical) {
  const std::vector<std::string> files = {awkwardFile(), "", "one line\n", "\r\n\r\n", "x"};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.size());
    TempDir dir;
    writeFile(dir / "Calcul.INP", bytes);
    TextEditor editor(dir / "Calcul.INP");
    EXPECT_FALSE(editor.textEdit()->document()->isModified());
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(readFile(dir / "Calcul.INP"), bytes);
  }
}

// The waiting editor run: the modal editor, Save, then Close.
TEST(Editor, WaitingEditOfOneLineChangesOnlyThatLine) {
  TempDir dir;
  const std::string before = awkwardFile();
  writeFile(dir / "Refl.INP", before);
  ASSERT_EQ(qEnvironmentVariable("ORVANE_EDITOR"), QString());
  bool monospace = false;
  onModal<TextEditor>([&](TextEditor* e) {
    const QFontMetrics m(e->textEdit()->font());
    monospace = m.horizontalAdvance('i') == m.horizontalAdvance('W');
    QTextCursor c(e->textEdit()->document()->findBlockByNumber(2));
    c.movePosition(QTextCursor::EndOfBlock);
    e->textEdit()->setTextCursor(c);
    QTest::keyClicks(e->textEdit(), " 7");
    QTest::mouseClick(qobject_cast<QPushButton*>(e->saveButton()), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QPushButton*>(e->closeButton()), Qt::LeftButton);
  });
  orv::fe::app::editFile(dir / "Refl.INP", true, nullptr);
  EXPECT_TRUE(monospace);
  const std::vector<std::string> a = splitLines(before);
  const std::vector<std::string> b = splitLines(readFile(dir / "Refl.INP"));
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (i == 2) {
      EXPECT_EQ(b[i], "\t 12.000000 \t EMAXR    7\r\n");
    } else {
      EXPECT_EQ(b[i], a[i]) << "line " << i + 1;
    }
  }
}

// A new line takes the line end most of the file has.
TEST(Editor, NewLineTakesTheFilesLineEnd) {
  for (const std::string& end : {std::string("\r\n"), std::string("\n")}) {
    TempDir dir;
    writeFile(dir / "f.txt", "a" + end + "b" + end);
    TextEditor editor(dir / "f.txt");
    QTextCursor c(editor.textEdit()->document()->findBlockByNumber(0));
    c.movePosition(QTextCursor::EndOfBlock);
    editor.textEdit()->setTextCursor(c);
    QTest::keyClick(editor.textEdit(), Qt::Key_Return);
    QTest::keyClicks(editor.textEdit(), "n");
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(readFile(dir / "f.txt"), "a" + end + "n" + end + "b" + end);
  }
}

// Closing with unsaved changes asks; Cancel keeps the editor, Discard
// leaves the file, Save writes it.
TEST(Editor, ClosingWithUnsavedChangesAsks) {
  struct Case {
    QMessageBox::StandardButton answer;
    bool closed;
    const char* file;
  };
  const Case cases[] = {
      {QMessageBox::Cancel, false, "old\n"},
      {QMessageBox::Discard, true, "old\n"},
      {QMessageBox::Save, true, "Xold\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer);
    TempDir dir;
    writeFile(dir / "EXEC.INP", "old\n");
    TextEditor editor(dir / "EXEC.INP");
    editor.show();
    QTest::keyClicks(editor.textEdit(), "X");
    QString question;
    onModal<QMessageBox>([&](QMessageBox* m) {
      question = m->text();
      m->button(k.answer)->click();
    });
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(question, "Do you want to save changes to EXEC.INP?");
    EXPECT_EQ(editor.isVisible(), !k.closed);
    EXPECT_EQ(readFile(dir / "EXEC.INP"), k.file);
  }
  // Without changes it closes without a question.
  TempDir dir;
  writeFile(dir / "EXEC.INP", "old\n");
  TextEditor editor(dir / "EXEC.INP");
  editor.show();
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
}

// Fit_par and Check list open the editor without waiting.
TEST(Editor, EditWithoutWaitingReturnsWithTheEditorOpen) {
  TempDir dir;
  writeFile(dir / "NEXT.INP", " 1 \n");
  QWidget parent;
  orv::fe::app::editFile(dir / "NEXT.INP", false, &parent);
  const auto editors = parent.findChildren<TextEditor*>();
  ASSERT_EQ(editors.size(), 1);
  EXPECT_TRUE(editors[0]->isVisible());
  EXPECT_FALSE(editors[0]->isModal());
  EXPECT_EQ(editors[0]->textEdit()->toPlainText(), " 1 \n");
}

// ORVANE_EDITOR names a program and its own arguments (quoted words keep
// their blanks); the file's full path, which holds a blank here, follows as
// one argument. Energy spectra > File waits for it and reads the edited
// file back.
TEST(Editor, OrvaneEditorGetsTheFullPathAsOneArgument) {
  TempDir tools;
  fs::create_directories(tools / "my tools");
  const fs::path script = tools / "my tools" / "edit.sh";
  writeFile(script,
            "#!/bin/sh\n"
            "log=\"$(dirname \"$0\")/args.log\"\n"
            "printf '%s\\n' \"$0\" \"$#\" > \"$log\"\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log\"; done\n"
            "last=\"\"; for a in \"$@\"; do last=\"$a\"; done\n"
            "sed -i '11s/.*/\\t 5 \\t KP - number of steps in smoothing /' \"$last\"\n");
  const std::string command = "/bin/sh \"" + script.string() + "\" --wait";
  setenv("ORVANE_EDITOR", command.c_str(), 1);
  TempDir top;
  const fs::path work = top / "work dir";
  fs::create_directories(work);
  {
    CwdGuard cwd(work);
    orv::fe::app::COrvaneApp app;
    ASSERT_TRUE(app.InitInstance({}));
    orv::fe::WriteCalcInput(app.context());
    ASSERT_EQ(app.view().m_dlgCompParams.KP, 3);
    trigger(app.frame(), 32786);  // Calc. options > Energy spectra > File
    EXPECT_EQ(app.view().m_dlgCompParams.KP, 5);
  }
  unsetenv("ORVANE_EDITOR");
  const std::vector<std::string> args = readLines(tools / "my tools" / "args.log");
  EXPECT_EQ(args, (std::vector<std::string>{script.string(), "2", "--wait", (work / "Calcul.INP").string()}));
}

TEST(Editor, ExternalEditorThatCannotStartReturnsAtOnce) {
  setenv("ORVANE_EDITOR", "/nonexistent/editor --wait", 1);
  TempDir dir;
  writeFile(dir / "CEMS.INP", "x");
  orv::fe::app::editFile(dir / "CEMS.INP", true, nullptr);
  unsetenv("ORVANE_EDITOR");
  EXPECT_EQ(readFile(dir / "CEMS.INP"), "x");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
