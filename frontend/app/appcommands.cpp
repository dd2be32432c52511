// The program's handler of every entry of the command table.
#include <string>

#include "frontend/app/app.h"
#include "frontend/app/runwindows.h"
#include "frontend/commands/experiments.h"
#include "frontend/commands/listpar.h"
#include "frontend/commands/modelcommands.h"
#include "frontend/commands/reload.h"
#include "frontend/commands/workdir.h"
#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"
#include "frontend/jointfit/jointfit.h"
#include "frontend/plot/graphwindows.h"
#include "frontend/runs/calculate.h"
#include "frontend/runs/display.h"
#include "frontend/runs/fitting.h"

namespace orv::fe::app {

// The returned callback captures this, so it must not be used after this AppCommands is gone. It
// takes the window by reference and does not own it.
ShowGraphWindow AppCommands::showWindow() {
  return [this](CGraphWindow& w) { app_.showGraphWindow(w); };
}

// Settings.
void AppCommands::OnDirectory() { orv::fe::OnDirectory(c_); }
// The full qualification selects the free function that does the work. Without it the name would
// find the member itself, which takes no argument, and the call would not compile.
void AppCommands::OnIsotopeFe57() { orv::fe::OnIsotopeFe57(c_); }
void AppCommands::OnIsotopeSm149() { orv::fe::OnIsotopeSm149(c_); }
void AppCommands::OnIsotopeEu151() { orv::fe::OnIsotopeEu151(c_); }
void AppCommands::OnIsotopeSn119() { orv::fe::OnIsotopeSn119(c_); }
void AppCommands::OnCleanPreviousResult() { orv::fe::OnCleanPreviousResult(c_); }
void AppCommands::OnGetPreviousSettings() { orv::fe::OnGetPreviousSettings(c_); }
void AppCommands::OnStartFromZero() { orv::fe::OnStartFromZero(c_); }
void AppCommands::OnExecutableFiles() { orv::fe::OnExecutableFiles(c_); }

// Experiments and the model.
void AppCommands::OnLoadExper() { orv::fe::OnLoadExper(c_); }
// These handlers hold no state of their own: c_ refers to the one Context of the application, so
// what a command changes there is what the next command finds.
void AppCommands::OnCreateModel() { orv::fe::OnCreateModel(c_); }
void AppCommands::OnCreateModelQuery() { orv::fe::OnCreateModelQuery(c_); }
void AppCommands::OnModelFile() { orv::fe::OnModelFile(c_); }
void AppCommands::OnModel() { orv::fe::OnModel(c_); }
void AppCommands::OnNewM() { orv::fe::OnNewM(c_); }
void AppCommands::OnNewModel() { orv::fe::OnNewModel(c_); }
// Names must match the command table exactly, because app.h generates one override per entry. An
// entry without a definition here leaves the program unlinkable, and a definition without an entry
// does not compile.
void AppCommands::WriteModelFile() { orv::fe::WriteModelFile(c_); }
void AppCommands::OnSaveModelAs() { orv::fe::OnSaveModelAs(c_); }

// Options.
void AppCommands::OnSpectraFile() { orv::fe::OnSpectraFile(c_); }
void AppCommands::OnSpectraDialog() { orv::fe::OnSpectraDialog(c_); }
void AppCommands::OnReadSpectraInput() { orv::fe::OnReadSpectraInput(c_); }
void AppCommands::OnReflOptions() { orv::fe::OnReflOptions(c_); }
void AppCommands::OnCemsOptions() { orv::fe::OnCemsOptions(c_); }
void AppCommands::OnListPar() { orv::fe::OnListPar(c_); }

// Engine runs.
void AppCommands::OnCSpc() { orv::fe::OnCSpc(c_); }
void AppCommands::OnCNucl() { orv::fe::OnCNucl(c_); }
void AppCommands::OnCXray() { orv::fe::OnCXray(c_); }
void AppCommands::OnCCem() { orv::fe::OnCCem(c_); }
void AppCommands::OnCommand32832() { orv::fe::OnCommand32832(c_); }
void AppCommands::OnFitSpectra() { orv::fe::OnFitSpectra(c_); }
void AppCommands::OnFitXray() { orv::fe::OnFitXray(c_); }
void AppCommands::OnFitNuclXray() { orv::fe::OnFitNuclXray(c_); }
void AppCommands::OnStopCalculations() { orv::fe::OnStopCalculations(c_); }
void AppCommands::OnFitPar() { orv::fe::OnFitPar(c_); }
void AppCommands::OnCheckList() { orv::fe::OnCheckList(c_); }
void AppCommands::OnCommand32797() { orv::fe::OnCommand32797(c_); }
void AppCommands::OnJointFit() {
  // Lives from before the fit until the handler returns, so whatever the hook needs from it
  // remains available during the whole call.
  const JointFitStatus status;
  orv::fe::OnJointFit(c_, status.hook());
}
void AppCommands::OnAmoebaJointFit() {
  // A separate status for this run; nothing is carried over from OnJointFit.
  const JointFitStatus status;
  orv::fe::OnAmoebaJointFit(c_, status.hook());
}

// Results and graphs.
void AppCommands::OnGrSpc() { orv::fe::OnGrSpc(c_); }
void AppCommands::OnGrNucl() { orv::fe::OnGrNucl(c_); }
void AppCommands::OnGrXray() { orv::fe::OnGrXray(c_); }
void AppCommands::OnGrCem() { orv::fe::OnGrCem(c_); }
void AppCommands::OnSGr() { orv::fe::OnSGr(c_); }
void AppCommands::OnSAxis() { orv::fe::OnSAxis(c_); }
// Unlike the handlers above, the four graph window commands also receive the application's stored
// windows and a callback. Calling it leads through COrvaneApp::showGraphWindow, which adds the
// context, the print session and the main frame as parent.
void AppCommands::OnEnergyAbsorption() { orv::fe::OnEnergyAbsorption(c_, app_.graphWindows(), showWindow()); }
void AppCommands::OnEnergyReflectivity() { orv::fe::OnEnergyReflectivity(c_, app_.graphWindows(), showWindow()); }
void AppCommands::OnHfiGraph() { orv::fe::OnHfiGraph(c_, app_.graphWindows(), showWindow()); }
void AppCommands::OnElDensity() { orv::fe::OnElDensity(c_, app_.graphWindows(), showWindow()); }
// Printing goes to the application and not to a free function on c_, since the print session and
// the frame with the printable view belong to it. The frame must therefore exist.
void AppCommands::OnFilePrint() { app_.OnFilePrint(); }
void AppCommands::OnFilePrintPreview() { app_.OnFilePrintPreview(); }
void AppCommands::OnFilePrintSetup() { app_.OnFilePrintSetup(); }

// The shell's own.
void AppCommands::OnCommand32800() {}
// The empty body is still required, as the override is declared from the table.
void AppCommands::OnAppExit() {}  // the framework's Exit id sent to the view: closing the window ends the program
// Returns only after the dialog is closed, because COrvaneApp runs it with exec().
void AppCommands::OnAppAbout() { app_.OnAppAbout(); }

}  // namespace orv::fe::app
