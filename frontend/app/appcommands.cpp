// The program's handler of every entry of the command table. A command that
// is not part of the program yet goes to notConnected.
#include <string>

#include "frontend/app/app.h"
#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"

namespace orv::fe::app {

void AppCommands::notConnected(std::string_view handler) {
  c_.ui.message(std::string(handler) + " is not connected yet.");
}

// Settings.
void AppCommands::OnDirectory() { notConnected("OnDirectory"); }
void AppCommands::OnIsotopeFe57() { notConnected("OnIsotopeFe57"); }
void AppCommands::OnIsotopeSm149() { notConnected("OnIsotopeSm149"); }
void AppCommands::OnIsotopeEu151() { notConnected("OnIsotopeEu151"); }
void AppCommands::OnIsotopeSn119() { notConnected("OnIsotopeSn119"); }
void AppCommands::OnCleanPreviousResult() { notConnected("OnCleanPreviousResult"); }
void AppCommands::OnGetPreviousSettings() { notConnected("OnGetPreviousSettings"); }
void AppCommands::OnStartFromZero() { notConnected("OnStartFromZero"); }
void AppCommands::OnExecutableFiles() { notConnected("OnExecutableFiles"); }

// Experiments and the model.
void AppCommands::OnLoadExper() { notConnected("OnLoadExper"); }
void AppCommands::OnCreateModel() { notConnected("OnCreateModel"); }
void AppCommands::OnCreateModelQuery() { notConnected("OnCreateModelQuery"); }
void AppCommands::OnModelFile() { notConnected("OnModelFile"); }
void AppCommands::OnModel() { notConnected("OnModel"); }
void AppCommands::OnNewM() { notConnected("OnNewM"); }
void AppCommands::OnNewModel() { notConnected("OnNewModel"); }
void AppCommands::WriteModelFile() { orv::fe::WriteModelFile(c_); }
void AppCommands::OnSaveModelAs() { orv::fe::OnSaveModelAs(c_); }

// Options.
void AppCommands::OnSpectraFile() { orv::fe::OnSpectraFile(c_); }
void AppCommands::OnSpectraDialog() { orv::fe::OnSpectraDialog(c_); }
void AppCommands::OnReadSpectraInput() { orv::fe::OnReadSpectraInput(c_); }
void AppCommands::OnReflOptions() { orv::fe::OnReflOptions(c_); }
void AppCommands::OnCemsOptions() { orv::fe::OnCemsOptions(c_); }
void AppCommands::OnListPar() { notConnected("OnListPar"); }

// Engine runs.
void AppCommands::OnCSpc() { notConnected("OnCSpc"); }
void AppCommands::OnCNucl() { notConnected("OnCNucl"); }
void AppCommands::OnCXray() { notConnected("OnCXray"); }
void AppCommands::OnCCem() { notConnected("OnCCem"); }
void AppCommands::OnCommand32832() { notConnected("OnCommand32832"); }
void AppCommands::OnFitSpectra() { notConnected("OnFitSpectra"); }
void AppCommands::OnFitXray() { notConnected("OnFitXray"); }
void AppCommands::OnFitNuclXray() { notConnected("OnFitNuclXray"); }
void AppCommands::OnStopCalculations() { notConnected("OnStopCalculations"); }
void AppCommands::OnFitPar() { notConnected("OnFitPar"); }
void AppCommands::OnCheckList() { notConnected("OnCheckList"); }
void AppCommands::OnCommand32797() { notConnected("OnCommand32797"); }
void AppCommands::OnJointFit() { notConnected("OnJointFit"); }
void AppCommands::OnAmoebaJointFit() { notConnected("OnAmoebaJointFit"); }

// Results and graphs.
void AppCommands::OnGrSpc() { notConnected("OnGrSpc"); }
void AppCommands::OnGrNucl() { notConnected("OnGrNucl"); }
void AppCommands::OnGrXray() { notConnected("OnGrXray"); }
void AppCommands::OnGrCem() { notConnected("OnGrCem"); }
void AppCommands::OnSGr() { notConnected("OnSGr"); }
void AppCommands::OnSAxis() { orv::fe::OnSAxis(c_); }
void AppCommands::OnEnergyAbsorption() { notConnected("OnEnergyAbsorption"); }
void AppCommands::OnEnergyReflectivity() { notConnected("OnEnergyReflectivity"); }
void AppCommands::OnHfiGraph() { notConnected("OnHfiGraph"); }
void AppCommands::OnElDensity() { notConnected("OnElDensity"); }
void AppCommands::OnFilePrint() { notConnected("OnFilePrint"); }
void AppCommands::OnFilePrintPreview() { notConnected("OnFilePrintPreview"); }
void AppCommands::OnFilePrintSetup() { notConnected("OnFilePrintSetup"); }

// The shell's own.
void AppCommands::OnCommand32800() {}
void AppCommands::OnAppExit() {}  // the framework's Exit id sent to the view: closing the window ends the program
void AppCommands::OnAppAbout() { app_.OnAppAbout(); }

}  // namespace orv::fe::app
