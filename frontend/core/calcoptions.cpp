/*
 * Carries the computation parameters between one record in the view, their text file and the
 * dialog. calcInputText and readCalcInput are mirror images and have to change together, line for
 * line. The dialog command edits the record and then writes the file; the file command goes the
 * other way, editing the file and then reading it into the record. Both use the file name held in
 * the view, and the checks on reading and overwriting are left to the shared settings helpers.
 */
#include "frontend/core/calcoptions.h"

#include <limits>

#include "frontend/core/cformat.h"
#include "frontend/core/execfile.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

// A float value in its line's format, exact when the format would change it.
std::string fx(const char* format, float v) { return fixedExact(format, v); }

}  // namespace

// The order of the appended lines is the file format, as the reader goes by position and not by
// the labels. Floats pass through fx and are put in with %s, because their text may be longer than
// the format alone would give.
std::string calcInputText(const CCompParamsDlg& c) {
  std::string t;
  t += cfmt("\t %u \t  Jway   -   The way of computation: 1  -  matrix, 2  -  Parratt \n", static_cast<unsigned>(c.Jway));
  t += "\n";
  t += cfmt("\t %s \t EMAXR -Max energy in calculated spectrum +,-  in mm/s \n", fx("%f", c.EMAXR).c_str());
  t += cfmt("\t %d \t IMMR - number of points in ener.specrum of refl. \n", c.IMMR);
  t += cfmt("\t %s \t GSR - halfwidth of the source line for convolution in mm/s \n", fx("%f", c.GSR).c_str());
  t += "\n";
  t += cfmt("\t %d \t   JAV1  number of points for field half-distribution   (max 50!)) \n", c.JAV1);
  t += cfmt("\t %s \t SD step in distribution function (norm to 1.)\n", fx("%.1f", c.SD).c_str());
  t += cfmt("\t %d \t IDIST - Type of function: 1- Gauss, 2 - Lorentz 3 - extern determ \n", c.IDIST);
  t += cfmt("\t %s \t SIG - width (A) of the Gauss regularization of  HFI distrib \n", fx("%.1f", c.SIG).c_str());
  t += cfmt("\t %d \t KP - number of steps in smoothing \n", c.KP);
  t += "\n";
  t += cfmt("\t %s \t JFIT - the way for comparison of the theory and experiment \n", fx("%.1f", c.JFIT).c_str());
  t += cfmt("\t %s \t XEXP1  -  initial value for comparison of the theory and experiment \n",
            fx("%.1f", c.XEXP1).c_str());
  t += cfmt("\t %s \t XEXP2  -  final value for comparison of the theory and experiment \n",
            fx("%.1f", c.XEXP2).c_str());
  t += " \t          The weight of the merit function for each spectrum\n";
  t += cfmt("\t %s \t %s \t %s \t %s \n", fx("%.1f", c.WEIGHT[0]).c_str(), fx("%.1f", c.WEIGHT[1]).c_str(),
            fx("%.1f", c.WEIGHT[2]).c_str(), fx("%.1f", c.WEIGHT[3]).c_str());
  t += cfmt("\t %s \t EPFIN  -  limit for iterations of EPSSS and ADJUST \n", fx("%.5f", c.EPFIN).c_str());
  t += cfmt("\t %s \t AF  -  Initial background : 1,2,3.., if 0 do not take into account \n", fx("%.1f", c.AF).c_str());
  t += cfmt("\t %u \t ITEST  -  1  -  one step check, 2  -  try to choose the best value \n",
            static_cast<unsigned>(c.ITEST));
  t += cfmt("\t %d \t ISTOP - number of testing steps for each parameter\n", c.ISTOP);
  t += "\n";
  t += "\t \t \t Parameter correlations : \n";
  // k is the number shown in the label and counts from 1, while the arrays count from 0.
  auto pair = [&t](int k, int icorr, int iman) {
    t += cfmt("\t %d \t ICORR%d  -  the number of column ip1 if negative  - number of line in1 \n", icorr, k);
    t += cfmt("\t %d \t IMAN%d  -  the way of correlation for this column \n", iman, k);
  };
  // The first pair is written even when its ICORR is 0, since the reader takes at least one pair
  // and needs a 0 to stop on.
  pair(1, c.ICORR[0], c.IMAN[0]);
  // Pair k sits at index k - 1 and the pair before it at k - 2. With ICORR 3, -2, 0, 0, 0 the
  // pairs 1, 2 and 3 are written: the third carries the 0 that stops the reader, and the file has
  // 23 + 6 = 29 lines.
  for (int k = 2; k <= 5; ++k)
    if (c.ICORR[static_cast<size_t>(k - 2)] != 0) pair(k, c.ICORR[static_cast<size_t>(k - 1)], c.IMAN[static_cast<size_t>(k - 1)]);
  // When the fifth pair is in use there is no 0 after it to end the list, so a pair of zeros is
  // added that belongs to no member.
  if (c.ICORR[4] != 0) pair(6, 0, 0);
  return t;
}

// The skip calls keep the reader in step with the blank and title lines of calcInputText. Members
// are filled one by one, without a copy to fall back on, so an early end leaves a mixture of new
// and old values.
void readCalcInput(LineReader& in, CCompParamsDlg& c) {
  in.unsignedValue(c.Jway, "Jway");
  in.skip("the blank line 2");
  in.value(c.EMAXR, "EMAXR");
  in.value(c.IMMR, "IMMR");
  in.value(c.GSR, "GSR");
  in.skip("the blank line 6");
  in.value(c.JAV1, "JAV1");
  in.value(c.SD, "SD");
  in.value(c.IDIST, "IDIST");
  in.value(c.SIG, "SIG");
  in.value(c.KP, "KP");
  in.skip("the blank line 12");
  in.value(c.JFIT, "JFIT");
  in.value(c.XEXP1, "XEXP1");
  in.value(c.XEXP2, "XEXP2");
  in.skip("the title of the weights");
  in.row(c.WEIGHT.data(), 4, "the line of weights");
  in.value(c.EPFIN, "EPFIN");
  in.value(c.AF, "AF");
  in.unsignedValue(c.ITEST, "ITEST");
  in.value(c.ISTOP, "ISTOP");
  in.skip("the blank line 22");
  in.skip("the title of the parameter correlations");
  // Pairs while the ICORR just read is not 0; after a fifth one in use, the
  // closing pair is read and dropped. A refused ICORR ends the list there:
  // whether more pairs follow is not known.
  for (size_t k = 0; k < 5; ++k) {
    if (!in.value(c.ICORR[k], cfmt("ICORR%d", static_cast<int>(k + 1)))) {
      in.leaveUnread();  // the pairs after it are not read
      return;
    }
    // IMAN is taken before the test for 0, because the closing pair has both of its lines in the
    // file too.
    in.value(c.IMAN[k], cfmt("IMAN%d", static_cast<int>(k + 1)));
    if (c.ICORR[k] == 0) return;
  }
  // Reached when none of the five ICORR values was 0. Reading the closing pair, though its values
  // are dropped, lets a file cut off just before it be reported as ended early.
  int dropped[2] = {0, 0};
  in.value(dropped[0], "ICORR6");
  in.value(dropped[1], "IMAN6");
}

// The controls work on the members of c themselves, which is why nothing is copied back after OK;
// c has to outlive the form.
FormSpec compParamsForm(CCompParamsDlg& c) {
  FormSpec f;
  f.dialogId = 136;
  f.caption = "Computation parameters";
  // Jway and ITEST get a lower bound of 0 because the file holds them under %u: a -1 would be
  // written as 4294967295, which is beyond an int.
  f.row().integer(1000, c.Jway, 0, std::numeric_limits<int>::max(), "Jway - the way of computation: 1  -  matrix, 2  -  Parratt");
  f.row().integer(1003, c.ITEST, 0, std::numeric_limits<int>::max(), "ITEST: 1  -  one step check, 2  -  try to choose the best value");
  f.row().text("Limits  (ns)  for comparison of the theory and experiment").real(1004, c.XEXP1).real(1011, c.XEXP2);
  f.row().real(1029, c.JFIT, "JFIT - the way for comparison of the theory and experiment");
  f.row().integer(1001, c.ISTOP, "ISTOP - maximum number of variations for one paramter");
  f.row().real(1009, c.EPFIN, " EPFIN - limits for iterations of EPSSS and  ADJUST");
  f.row().real(1014, c.SIG, "SIG - width (A) of the Gauss regularization of  HFI distrib");
  f.row().integer(1002, c.KP, "KP - number of steps in smoothing");
  f.row().real(1008, c.AF, "Initial background : 1,2,3.., if 0 it is not taken into account");
  f.row().text("The weight of the merit function for each spectrum");
  const int weightIds[4] = {1025, 1026, 1027, 1028};
  for (size_t k = 0; k < 4; ++k) f.real(weightIds[k], c.WEIGHT[k]);
  f.row().group("Parameter correlations");
  const int icorrIds[5] = {1015, 1017, 1019, 1021, 1023};
  const int imanIds[5] = {1016, 1018, 1020, 1022, 1024};
  f.row().text("The number of column, if negative  - number of line");
  for (size_t k = 0; k < 5; ++k) f.integer(icorrIds[k], c.ICORR[k]);
  f.row().text("The way of correlation in it (1,2 or 3)");
  for (size_t k = 0; k < 5; ++k) f.integer(imanIds[k], c.IMAN[k]);
  f.row().group("FIELD   DISTRIBUTION");
  f.row().integer(1006, c.JAV1, "Number of points for field half-distribution   (max 50!)");
  f.row().real(1007, c.SD, "Step in distribution function (norm to 1.)");
  f.row().integer(1010, c.IDIST, "Type of Function  IDIST: 1- Gauss, 2 - Lorentz, 3 - extern determ");
  f.row().group("ENERGY SPECTRUM");
  f.row().real(1012, c.EMAXR, "Max energy:  EMAX");
  f.row().integer(1013, c.IMMR, "IMM - Number of points for calculations");
  f.row().real(1030, c.GSR, "Source halfwidth for convolution: GS");
  return f;
}

// A value that is not finite, or a No to the question about overwriting, ends this with the file
// as it was.
void WriteCalcInput(Context& c) {
  writeHeldSettingsOrSay(c, c.view.g_strSpcInp, [&c] { return calcInputText(c.view.m_dlgCompParams); });
}

// The result of the reading is not needed here: a missing file or an early end has already been
// said, and the members keep whatever was not read.
void OnReadSpectraInput(Context& c) {
  readSettingsFile(c, c.view.g_strSpcInp, optionFileMissing(c, msg::kNoTimInp, c.view.g_strSpcInp, kSpcInpLine),
                   [&c](LineReader& in) { readCalcInput(in, c.view.m_dlgCompParams); });
}

void OnSpectraDialog(Context& c) {
  // OK changes the members before the file is written. If the user then declines to overwrite the
  // file, the new values stay in the members while the file keeps its old ones.
  FormSpec form = compParamsForm(c.view.m_dlgCompParams);
  if (!c.ui.showDialog(form)) return;  // cancelled: the members as they were, the file untouched
  WriteCalcInput(c);
}

// The reading has to come after the editor is closed, so that the members get the text as it was
// saved.
void OnSpectraFile(Context& c) {
  EditFileAndWait(c, c.view.g_strSpcInp);
  OnReadSpectraInput(c);
}

}  // namespace orv::fe
