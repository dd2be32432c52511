// The Fitting menu's engine starts, Stop calculations, the parameter list in
// the editor, and the small commands around the runs.
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

// FIT options > Fitting > Spectra of Reflectivity (32818), X-ray
// Reflectivity (32819), Nuclear+X-ray Reflectivities (32820): start the
// spectra, X-ray or nuclear engine without waiting, with NEXT.INP as it is
// (a fit); nothing is deleted and nothing loaded. The engine runs beside the
// front-end, detached, with its output in <program>.out of the working
// directory; the user stops it with Stop calculations and then loads its
// results with the display command the graph names.
//
// Refused while the engine of an earlier start still runs. STOP.INP gets 1
// just before the start (a 0 left from an earlier stop would end the fit at
// its first check). The X-ray start
// looks for the measured X-ray curve, the nuclear start for both curves
// (when their flags are set): one message names those missing and the lines
// of Refl.INP that name them, and nothing starts. Both say when NEXT.INP is
// missing ("CAN NOT FIND FILE: NEXT.inp"). An engine that cannot be found is
// said with the name EXEC.INP gives ("can not find file: GostrinSx"; "CAN
// NOT FIND FILE: PellamSx" for the nuclear start), the line of EXEC.INP that
// names it and the places looked in,
// one that cannot be started with the reason; then nothing changes. Once it runs: its model
// name becomes "LAYSPC.RES" (m_strSpcModel, m_strXrModel, m_strNuModel; at
// the first run of its kind the first-run name too), its
// graph's press flag 1 (m_nPressSpc, m_nPressXray, m_nPressNucl), the time of
// its main result file is noted (the display command loads nothing the run
// has not rewritten), and the counters rise: g_nSpcRuns; g_nXrayRuns;
// g_nNuclRuns and g_nXrayRuns.
void OnFitSpectra(Context& c);
void OnFitXray(Context& c);
void OnFitNuclXray(Context& c);

// FIT options > Stop calculations (32788): the stop dialog; on OK STOP.INP
// gets its value, " %u \n": 0 stops a running fit, which finishes with the
// best parameters found so far. Cancelled, STOP.INP is not touched.
void OnStopCalculations(Context& c);

// "Fit_par" (32796) and FIT options > Check list (32815): NEXT.INP in the
// editor, not waited for and not read back (the engines read it when they
// start); m_strFitPar becomes "NEXT.INP"; the working directory is made
// current again.
void OnFitPar(Context& c);
void OnCheckList(Context& c);

// Settings > Clean previous result (32791): deletes BUFFsp1.RES..BUFFsp4.RES,
// CEMfit.res, N_Refl.res and PROMP2.res; a file that is not there is passed
// over silently. The latest computed curves, read from those files, are no
// longer drawn; the initial curves, the merits and the counters stay.
void OnCleanPreviousResult(Context& c);

// Command 32797 (in the command table, sent by no menu item or button):
// "Orvane5" in a message box.
void OnCommand32797(Context& c);

}  // namespace orv::fe
