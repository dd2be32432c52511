/*
 * Ties each command id to its handler, menu text, toolbar button or key, and looks ids up in those
 * tables. The id is the link between them: whatever sends it, dispatch() finds its entry in
 * commandTable() and calls that member on the given ViewCommands. New, Open, Save and the two View
 * toggles stand in keys() or menuBar() but not in commandTable(), so dispatch() returns false for
 * them and its caller has to handle them. Each table is built at its first use and is constant
 * from then on.
 */
#include "frontend/app/commandtable.h"

namespace orv::fe::app {

using V = ViewCommands;

// Where ids share a handler, as 32771 and 32783 share OnCSpc, the handler cannot tell them apart:
// it takes no argument.
const std::vector<CommandEntry>& commandTable() {
  static const std::vector<CommandEntry> table = {
      {1008, &V::OnDirectory},
      {32771, &V::OnCSpc},
      {32783, &V::OnCSpc},
      {32772, &V::OnGrSpc},
      {32799, &V::OnGrSpc},
      {32773, &V::OnModel},
      {32782, &V::OnModel},
      {32774, &V::OnLoadExper},
      {32780, &V::OnStartFromZero},
      {32781, &V::OnModelFile},
      {32784, &V::OnEnergyAbsorption},
      {32785, &V::OnEnergyReflectivity},
      {32786, &V::OnSpectraFile},
      {32787, &V::OnSpectraDialog},
      {32788, &V::OnStopCalculations},
      {32789, &V::OnReadSpectraInput},
      {32790, &V::OnNewM},
      {32791, &V::OnCleanPreviousResult},
      {32795, &V::OnHfiGraph},
      {32796, &V::OnFitPar},
      {32797, &V::OnCommand32797},
      {32798, &V::OnCNucl},
      {32804, &V::OnCNucl},
      {32800, &V::OnCommand32800},
      {32802, &V::OnCreateModel},
      {32803, &V::OnReflOptions},
      {32807, &V::OnGrNucl},
      {32805, &V::OnGrNucl},
      {32806, &V::OnGetPreviousSettings},
      {32809, &V::OnGrXray},
      {32811, &V::OnCXray},
      {32812, &V::OnSAxis},
      {32813, &V::OnElDensity},
      {32814, &V::OnListPar},
      {32815, &V::OnCheckList},
      {32817, &V::OnNewModel},
      {32818, &V::OnFitSpectra},
      {32819, &V::OnFitXray},
      {32820, &V::OnFitNuclXray},
      {32821, &V::OnJointFit},
      {32839, &V::OnAmoebaJointFit},
      {32822, &V::WriteModelFile},
      {32823, &V::OnSaveModelAs},
      {32824, &V::OnCreateModelQuery},
      {32825, &V::OnIsotopeFe57},
      {32826, &V::OnIsotopeSm149},
      {32827, &V::OnIsotopeEu151},
      {32836, &V::OnIsotopeSn119},
      {32828, &V::OnCCem},
      {32832, &V::OnCommand32832},
      {32831, &V::OnCemsOptions},
      {32835, &V::OnSGr},
      {32837, &V::OnGrCem},
      {32838, &V::OnExecutableFiles},
      {57665, &V::OnAppExit},
      {57607, &V::OnFilePrint},
      {57608, &V::OnFilePrint},
      {57609, &V::OnFilePrintPreview},
      {57664, &V::OnAppAbout},
      {57606, &V::OnFilePrintSetup},
  };
  return table;
}

bool dispatch(ViewCommands& commands, int id) {
  // The search stops at the first match, so a second entry with the same id would never run.
  for (const CommandEntry& e : commandTable()) {
    if (e.id == id) {
      (commands.*e.handler)();
      // True means that the handler was found and has returned; it does not tell whether the
      // command succeeded.
      return true;
    }
  }
  return false;
}

const std::vector<MenuNode>& menuBar() {
  // The second value in the braces picks the MenuNode constructor: a number makes a command, a
  // braced list makes a submenu, whose own id stays 0. The node for "57Fe" with 32825 is thus a
  // command inside "Select isotope".
  static const std::vector<MenuNode> bar = {
      {"Settings",
       {{"Directory", 1008},
        {"Select isotope", {{"57Fe", 32825}, {"149Sm", 32826}, {"151Eu", 32827}, {"119Sn", 32836}}},
        {"Clean previous result", 32791},
        {"Get previous settings", 32806},
        {"Start from zero", 32780},
        {"Executable files", 32838}}},
      {"Load exper", 32774},
      {"Theory", {{"Create MODEL", 32802}, {"Model file", 32781}, {"Correctons", 32782}}},
      {"Calc. options",
       {{"Energy spectra", {{"File", 32786}, {"Dialog", 32787}}},
        {"X-ray and Nuclear refl", 32803},
        {"CEMS options", 32831}}},
      {"FIT options",
       {{"List_par", 32814},
        {"Check list", 32815},
        {"Fitting",
         {{"Spectra of Reflectivity", 32818},
          {"X-ray Reflectivity", 32819},
          {"Nuclear+X-ray Reflectivities", 32820},
          {"Joint_FIT", 32821},
          {"AMOEBA JOINT fit", 32839}}},
        {"Stop calculations", 32788},
        {"New model", 32817}}},
      {"Energy graphs", {{"Absorption", 32784}, {"Reflectivity", 32785}}},
      {"MODEL graphs", {{"HFI graph", 32795}, {"El density", 32813}}},
      {"&View", {{"&Toolbar", kIdViewToolbar}, {"&Status Bar", kIdViewStatusBar}}},
  };
  return bar;
}

const std::vector<ToolButton>& toolBar() {
  // The three numbers are red, green and blue, so 255, 0, 0 makes a red label.
  static const std::vector<ToolButton> bar = {
      {32771, "C-SPC", 255, 0, 0},  {32772, "Gr-SPC", 0, 0, 128},  {32798, "C-Nucl", 255, 0, 0},
      {32807, "Gr-Nucl", 0, 0, 128}, {32811, "C-Xray", 255, 0, 0}, {32809, "Gr-Xray", 0, 0, 128},
      {32828, "C-CEM", 255, 0, 0},  {32837, "Gr-CEM", 0, 0, 128},  {32835, "S-Gr", 0, 0, 255},
      {32773, "Model", 0, 128, 0},  {32796, "Fit_par", 128, 0, 0}, {32790, "New_M", 0, 128, 0},
      {0, "", 0, 0, 0},             {32812, "S_axis", 0, 0, 255},
  };
  return bar;
}

const std::vector<KeyBinding>& keys() {
  // Undo, Cut, Copy, Paste and the pane keys are bound to standard commands
  // nothing handles; they are left to the widgets.
  static const std::vector<KeyBinding> k = {
      {"Ctrl+N", kIdFileNew},
      {"Ctrl+O", kIdFileOpen},
      {"Ctrl+S", kIdFileSave},
      {"Ctrl+P", kIdFilePrint},
      // The print preview, which has the buttons of the page setup and of
      // printing; the graph windows take the two printing keys too.
      {"Ctrl+Shift+P", kIdFilePrintPreview},
  };
  return k;
}

// For 57607 this gives "Ctrl+P"; 32771 has no binding and gives an empty view. The text is a
// string literal, so the view stays valid after the return.
std::string_view keyOf(int id) {
  for (const KeyBinding& k : keys()) {
    if (k.id == id) return k.key;
  }
  return {};
}

}  // namespace orv::fe::app
