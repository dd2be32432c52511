// The computation-options file (Calcul.INP, the name on EXEC.INP line 3,
// g_strSpcInp; "TIMinp" in messages) and its dialog, "Computation
// parameters" (136).
//
// Layout, one value per line with its comment, LF line ends:
//    1 Jway             %u         13 JFIT            %.1f
//    2 (blank)                     14 XEXP1           %.1f
//    3 EMAXR            %f         15 XEXP2           %.1f
//    4 IMMR             %d         16 (title)
//    5 GSR              %f         17 WEIGHT 1..4     %.1f each
//    6 (blank)                     18 EPFIN           %.5f
//    7 JAV1             %d         19 AF              %.1f
//    8 SD               %.1f       20 ITEST           %u
//    9 IDIST            %d         21 ISTOP           %d
//   10 SIG              %.1f       22 (blank)
//   11 KP               %d         23 (title)
//   12 (blank)                     24, 25 ICORR 1, IMAN 1
// then the pairs k = 2..5 whose previous ICORR is not 0 (the test looks at
// pair k-1 only), and the closing pair 6 = 0 0 when ICORR 5 is not 0. The
// defaults make 25 lines. A float the format would change (SD 0.04 under
// "%.1f") is written as its shortest exact text instead (cformat.h).
//
// Reading back takes pair after pair while the ICORR just read is not 0, up
// to pair 5 (then pair 6 is read and dropped); an ICORR that is refused (a
// word, a number beyond an integer) ends the list there. Pairs not read keep
// their values. A file that ends early is said with "Invalid parameters
// file" and what stands before the end is taken (readSettingsFile).
#pragma once

#include <string>

#include "frontend/core/context.h"
#include "frontend/core/dialogs.h"
#include "frontend/core/form.h"

namespace orv::fe {

class LineReader;

std::string calcInputText(const CCompParamsDlg& c);
// Reads the file into the record (throws SettingsEnd at an early end: the
// members read before it hold what was read, the others their values).
void readCalcInput(LineReader& in, CCompParamsDlg& c);

// The dialog, its controls in layout order.
FormSpec compParamsForm(CCompParamsDlg& c);

// Writes the file from the dialog's members under g_strSpcInp.
void WriteCalcInput(Context& c);
// Reads it back into the dialog's members; "CAN NOT FIND FILE:  TIMinp" when
// it is missing (members unchanged). A file that ends early is said and its
// lines before the end are taken. Command 32789.
void OnReadSpectraInput(Context& c);
// Calc. options > Energy spectra > Dialog (32787): the dialog; OK writes the
// file. Cancelled, the members stay and the file is not touched.
void OnSpectraDialog(Context& c);
// Calc. options > Energy spectra > File (32786): the file in the editor,
// then read back.
void OnSpectraFile(Context& c);

}  // namespace orv::fe
