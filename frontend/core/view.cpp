#include "frontend/core/view.h"

#include <stdexcept>

namespace orv::fe {

SavedAxes& COrvaneView::savedAxes(int g) {
  switch (g) {
    case 1: return S1;
    case 2: return S2;
    case 3: return S3;
    case 4: return S4;
    default: throw std::out_of_range("no graph " + std::to_string(g));
  }
}

const std::string& COrvaneView::runFailure(int g) const {
  static const std::string none;
  switch (g) {
    case 1: return g_failedSpc;
    case 2: return g_failedNucl;
    case 3: return g_failedXray;
    case 4: return g_failedCems;
    default: return none;
  }
}

void COrvaneView::showGraph(int g) {
  const SavedAxes& s = savedAxes(g);
  m_nGraph = g;
  Acorr = {s.Xini, s.Xfin, s.Xstep, s.Yini, s.Yfin, s.Ystep, s.Lscale};
}

void COrvaneView::takeAxes() {
  const CAxesDlg& a = Acorr;
  if (m_nGraph >= 1 && m_nGraph <= 4) savedAxes(m_nGraph) = {a.Xini, a.Xfin, a.Xstep, a.Yini, a.Yfin, a.Ystep, a.m_Lscale};
}

void COrvaneView::OnInitialUpdate(const std::string& currentDir) {
  // The working directory.
  m_dlgDirectory.m_dir = currentDir;
  g_strWorkDir = currentDir;
  m_fileMarks.clear();

  // Counters, graph and model kind.
  g_nSettingsMode = 1;
  g_nSpcRuns = g_nNuclRuns = g_nXrayRuns = g_nCemsRuns = 0;
  m_nPressSpc = m_nPressNucl = m_nPressXray = 0;
  m_nGraph = 1;
  m_nMultSlots = 8;
  JMODEL = 0;

  // Saved axes: Xini, Xfin, Xstep, Yini, Yfin, Ystep, Lscale.
  S1 = {0, 10, 2, 0.0001f, 1.1f, 4000, 1};
  S2 = {0, 15, 2, 0.00001f, 1.1f, 4000, 2};
  S3 = {0, 15, 2, 0.0001f, 1.1f, 0.1f, 2};
  S4 = {-12, 12, 2, -0.2f, 1.1f, 0.2f, 1};

  // Model and energy graphs.
  Xmodmin = 0;
  Xmodmax = 100;
  Xmodstep = 20;
  Yhfi = 1.3f;
  Emodmax = 12;
  Emodstep = 6;

  // Reflectivity options.
  UT0p = 1.0f;
  Ustepp = 0.02f;
  Nstepp = 400;
  DIV = 0;
  ANGBEAM = 0.5f;
  JFITP = 11.0f;
  ACOMP1 = 2.0f;
  ACOMP2 = 8.0f;
  EPFINP = 0.001f;
  DcorrIniP = 0.2f;
  UT0 = 2.0f;
  Ustep = 0.5f;
  Nstep = 15;
  JFITD = 1.0f;
  ACOMP1D = 2.0f;
  ACOMP2D = 8.0f;
  EPFIND = 0.001f;
  DcorrIniD = 0.2f;
  FJEPP = 1.0f;
  FJEPD = 1.0f;
  EminI = -10;
  EmaxI = 10;
  EstepI = 0.1f;

  // CEMS options.
  GS = 0.06f;
  EMAX = 12;
  IMM = 512;
  JEXPC = 512;
  Hmms = 11.5f;
  Hchan = 320;
  chan0 = 260;
  E1lim = -7;
  E2lim = 7;
  JFITC = 1.0f;

  // Computation parameters.
  CCompParamsDlg& c = m_dlgCompParams;
  c.JFIT = 12;
  c.Jway = 1;
  c.AF = 0;
  c.EPFIN = 0.001f;
  c.ITEST = 2;
  c.SIG = 0;
  c.XEXP1 = -8;
  c.XEXP2 = 8;
  c.ICORR.fill(0);
  c.IMAN.fill(0);
  c.WEIGHT.fill(1.0f);
  c.ISTOP = 15;
  c.KP = 3;
  c.JAV1 = 10;
  c.SD = 0.1f;
  c.IDIST = 1;
  c.EMAXR = 12;
  c.IMMR = 256;
  c.GSR = 0.06f;

  // Multiplet slots: 33 T in all eight, everything else 0.
  for (auto& row : m_Mult) row.fill(0);
  m_Mult[0].fill(33.0f);

  // Experiment file names.
  m_dlgLoadExp.m_strExpFile1 = "xxx1.dat";
  m_dlgLoadExp.m_strExpFile2 = "xxx2.dat";
  m_dlgLoadExp.m_strExpFile3 = "xxx3.dat";
  m_dlgLoadExp.m_strExpFile4 = "xxx4.dat";
  m_dlgLoadExp.m_strCemsExpFile = "xxxC.dat";
  m_dlgLoadExp.m_strNuclExpFile = "xxxD.dat";
  m_dlgLoadExp.m_strXrayExpFile = "xxxD.dat";

  // Engines and files. The engine names stand without an extension: a bare
  // name is looked for in the working directory, beside the program and on
  // PATH (Platform::findEngine).
  g_strSpcExe = "Gostrin";
  g_strSpcInp = "Calcul.INP";
  g_strNuclExe = "Pellam";
  g_strReflInp = "Refl.INP";
  g_strXrayExe = "Tobrik";
  g_strCemsExe = "Varnel";
  g_strCemsInp = "CEMS.INP";
  g_strBuffSp1 = "BUFFsp1.RES";
  g_strBuffSp2 = "BUFFsp2.RES";
  g_strBuffSp3 = "BUFFsp3.RES";
  g_strBuffSp4 = "BUFFsp4.RES";
  g_strNuclRes = "N_Refl.res";
  g_strXrayRes = "PROMP2.res";
  g_strCemsRes = "CEMfit.res";
}

}  // namespace orv::fe
