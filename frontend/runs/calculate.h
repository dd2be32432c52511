// The calculate commands of the toolbar: each runs one engine in the working
// directory, waits for its end and shows its results.
//
//   C-SPC  (32771)  g_strSpcExe   results BUFFsp1.RES..BUFFsp4.RES, RESULT.res  Gr-SPC
//   C-Nucl (32798)  g_strNuclExe  result N_Refl.res                             Gr-Nucl
//   C-Xray (32811)  g_strXrayExe  result PROMP2.res                             Gr-Xray
//   C-CEM  (32828)  g_strCemsExe  result CEMfit.res                             Gr-CEM
//
// The protocol, in this order:
//  1. Refused while an engine started from the Fitting menu runs.
//  2. C-Nucl and C-Xray look for the measured X-ray curve, C-Nucl also for
//     the nuclear one, when their flags are set. Those missing are said in
//     one message naming each file and the line of Refl.INP that names it,
//     and the command ends: the engine would end at the missing file.
//  3. The engine is looked for (Platform::findEngine) before anything is
//     written or deleted: when it is missing, "can not find file: " with the
//     name EXEC.INP gives, a second line with the name, the line of EXEC.INP
//     that names it and the places looked in, and the command ends with the
//     old results on screen.
//  4. NEXT.INP is read as the engines read it. When its first set names a
//     parameter (in1 not 0) the "F I T   ?" query is shown; its answer
//     (m_fit) holds for every later calculate command until it is given
//     again. A missing NEXT.INP is said ("can not find file: NEXT.inp" for
//     C-SPC, "CAN NOT FIND FILE: NEXT.inp" for the others) and counts as a
//     list without a parameter.
//  5. m_fit 1: a fit with NEXT.INP as it is. Otherwise a plain calculation:
//     NEXT.INP is copied to NEXTs.RES (when that fails the command ends
//     before NEXT.INP is touched) and replaced by the plain list; the copy
//     comes back on every path after the run, so NEXT.INP ends byte for byte
//     as it began. Without a NEXT.INP, NEXTs.RES is removed and the plain
//     list stays.
//  6. C-CEM looks for its measured spectrum when its flag is set ("CAN NOT
//     FIND FILE: CEMS_exp_dat", then the file with the line of the CEMS
//     options file that names it: missingCemsExperiment, optionfiles.h).
//  7. The result files are deleted (RESULTI.res and EpsCEM.res never are),
//     STOP.INP gets 1 (a 0 left from an earlier stop would end the fit at
//     its first check), and the engine runs: no arguments, the working directory as its
//     current directory, standard input at end of file, no shell.
//  8. A run failed when the engine could not be started, ended by a signal,
//     ended with a status other than 0, or left its main result file
//     (BUFFsp1.RES, N_Refl.res, PROMP2.res, CEMfit.res) missing. Then one
//     message names the engine, its status, signal or the missing file, and
//     gives its last lines of output; nothing else changes (NEXT.INP is put
//     back).
//  9. After a run that succeeded: the model names of the run take the model
//     file's name (m_strModelFile), or "LAYSPC.RES" after a fit. The first
//     run of any engine since the experiments were loaded makes the depth
//     profiles the initial model's (ReadElModel; ReadNuclModel too, unless
//     it is the X-ray engine's and no other engine has run). At the first
//     run of its kind the run's model
//     names become the first-run names (C-CEM: by Gr-CEM). The run counters
//     rise: C-SPC g_nSpcRuns, C-Nucl g_nNuclRuns and g_nXrayRuns, C-Xray
//     g_nXrayRuns, C-CEM g_nCemsRuns. NEXT.INP is put back, and the display
//     command loads the results (Gr-SPC reads ANGLE.RES into the angles and
//     labels the spectra with them). When STOP.INP holds 0 after the run, the
//     user stopped it: "<engine>: stopped by the user after N evaluations"
//     (N from the engine's protocol, protocol.h; without one "...: stopped
//     by the user").
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

void OnCSpc(Context& c);
void OnCNucl(Context& c);
void OnCXray(Context& c);
void OnCCem(Context& c);

// Command 32832 (in the command table, sent by no menu item or button):
// C-CEM.
void OnCommand32832(Context& c);

}  // namespace orv::fe
