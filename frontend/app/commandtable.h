// The program's commands as data: every command id with its handler, the
// menu bar, the toolbar and the keys. The main frame builds its menus,
// buttons and shortcuts from these tables and sends every id through
// dispatch(), so a menu item, a button and a key that carry one id always
// reach one handler. Plain C++: the tables are tested without a window.
//
// Ids are the program's own (32771 C-SPC ...) and, for what the window
// framework does, the framework's standard ids (57600 New, 57601 Open,
// 57603 Save, 57607 Print, 57609 Print preview, 57606 Print setup, 59392 and
// 59393 the View toggles). The standard
// document and window commands are the frame's; everything else is a handler
// of ViewCommands.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace orv::fe::app {

// Every handler of the command table, by name. The view's commands carry
// their command's name (OnCSpc for C-SPC); OnAppAbout and OnFilePrintSetup
// are the application's, OnFilePrint and OnFilePrintPreview the view's
// printing.
#define ORVANE_VIEW_COMMANDS(X)                                                                                  \
  X(OnDirectory) X(OnCSpc) X(OnGrSpc) X(OnModel) X(OnLoadExper) X(OnStartFromZero) X(OnModelFile)             \
  X(OnEnergyAbsorption) X(OnEnergyReflectivity) X(OnSpectraFile) X(OnSpectraDialog) X(OnStopCalculations)      \
  X(OnReadSpectraInput) X(OnNewM) X(OnCleanPreviousResult) X(OnHfiGraph) X(OnFitPar) X(OnCommand32797)         \
  X(OnCNucl) X(OnCommand32800) X(OnCreateModel) X(OnReflOptions) X(OnGrNucl) X(OnGetPreviousSettings)          \
  X(OnGrXray) X(OnCXray) X(OnSAxis) X(OnElDensity) X(OnListPar) X(OnCheckList) X(OnNewModel) X(OnFitSpectra)   \
  X(OnFitXray) X(OnFitNuclXray) X(OnJointFit) X(OnAmoebaJointFit) X(WriteModelFile) X(OnSaveModelAs)           \
  X(OnCreateModelQuery) X(OnIsotopeFe57) X(OnIsotopeSm149) X(OnIsotopeEu151) X(OnIsotopeSn119) X(OnCCem)       \
  X(OnCommand32832) X(OnCemsOptions) X(OnSGr) X(OnGrCem) X(OnExecutableFiles) X(OnAppExit) X(OnFilePrint)      \
  X(OnFilePrintPreview) X(OnAppAbout) X(OnFilePrintSetup)

class ViewCommands {
 public:
  virtual ~ViewCommands() = default;
#define ORVANE_DECLARE_COMMAND(name) virtual void name() = 0;
  ORVANE_VIEW_COMMANDS(ORVANE_DECLARE_COMMAND)
#undef ORVANE_DECLARE_COMMAND
};

struct CommandEntry {
  int id = 0;
  void (ViewCommands::*handler)() = nullptr;
};

// The command table: each id once; several ids share a handler.
const std::vector<CommandEntry>& commandTable();

// Runs the handler of `id`; false when the table has no such id.
bool dispatch(ViewCommands& commands, int id);

// Standard ids the frame handles itself.
inline constexpr int kIdFileNew = 57600;
inline constexpr int kIdFileOpen = 57601;
inline constexpr int kIdFileSave = 57603;
inline constexpr int kIdFilePrint = 57607;
inline constexpr int kIdFilePrintPreview = 57609;
inline constexpr int kIdFilePrintSetup = 57606;
inline constexpr int kIdViewToolbar = 59392;
inline constexpr int kIdViewStatusBar = 59393;

// One entry of the menu bar: a command (id not 0) or a submenu (items).
struct MenuNode {
  MenuNode(std::string_view t, int command) : text(t), id(command) {}
  MenuNode(std::string_view t, std::vector<MenuNode> submenu) : text(t), items(std::move(submenu)) {}
  std::string_view text;
  int id = 0;
  std::vector<MenuNode> items;
};

// The menu bar from left to right. A top-level entry with an id and no items
// is a command on the bar itself ("Load exper").
const std::vector<MenuNode>& menuBar();

// The toolbar from left to right; id 0 is the separator.
struct ToolButton {
  int id = 0;
  std::string_view label;
  int red = 0, green = 0, blue = 0;  // the label's colour
};
const std::vector<ToolButton>& toolBar();
inline constexpr int kToolButtonWidth = 50;
inline constexpr int kToolButtonHeight = 15;
inline constexpr int kToolFaceGrey = 192;  // the button face behind the label, (192, 192, 192)

// The keys, in Qt's portable key text ("Ctrl+N").
struct KeyBinding {
  std::string_view key;
  int id = 0;
};
const std::vector<KeyBinding>& keys();
// The key of a command id; empty when no key sends it.
std::string_view keyOf(int id);

}  // namespace orv::fe::app
