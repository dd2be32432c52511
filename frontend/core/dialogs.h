// The records of the front-end's dialogs. The view owns one object of each
// for the whole run, so a dialog opens with the values of its last use; the
// constructor values below are the dialogs' own defaults (the view's initial
// update overrides some of them). Members keep the names of the settings
// files they stand in.
#pragma once

#include <array>
#include <string>

namespace orv::fe {

// "Model of the sample" (132): the model-file pointer and the glancing
// angles of FILEM.INP.
struct CModelDlg {
  std::string m_strModelFile = "m.inf";
  int m_nRefSpectra = 2;
  float m_fAngle1 = 3.0f, m_fAngle2 = 13.0f, m_fAngle3 = 20.0f, m_fAngle4 = 25.0f;
};

// "LOAD experiment" (130): the measured curves and their flags.
struct CLoadExpDlg {
  int m_nExpSpectra = 0;
  std::string m_strExpFile1 = "xxx1.dat", m_strExpFile2 = "xxx2.dat", m_strExpFile3 = "xxx3.dat",
              m_strExpFile4 = "xxx4.dat";
  int m_nXrayExp = 0;
  std::string m_strXrayExpFile;  // empty in the dialog object; the initial update sets it
  int m_nNuclExp = 0;
  std::string m_strNuclExpFile = "xxxD.dat";
  int m_nCemsExp = 0;
  std::string m_strCemsExpFile = "xxxC.dat";
};

// "Set up the directory name" (131): the working directory.
struct CDirectoryDlg {
  std::string m_dir;
};

// "Computation parameters" (136): the values of Calcul.INP. Pair k of the
// correlation list is ICORR[k-1], IMAN[k-1]; WEIGHT[k-1] weighs spectrum k.
struct CCompParamsDlg {
  int Jway = 1;
  int ITEST = 2;
  float XEXP1 = -8.0f, XEXP2 = 8.0f;
  float JFIT = 12.0f;  // a mode, kept as a float as the file writes it
  int ISTOP = 0;       // 15 after the initial update
  float EPFIN = 0.001f;
  float SIG = 0.0f;
  int KP = 0;  // 3 after the initial update
  float AF = 0.0f;
  std::array<float, 4> WEIGHT = {1.0f, 1.0f, 1.0f, 1.0f};
  std::array<int, 5> ICORR = {0, 0, 0, 0, 0};
  std::array<int, 5> IMAN = {0, 0, 0, 0, 0};
  int JAV1 = 10;
  float SD = 0.1f;
  int IDIST = 1;
  float EMAXR = 12.0f;
  int IMMR = 256;
  float GSR = 0.06f;
};

// "Axes" (139), the view's `Acorr`: the axes of the graph on screen.
struct CAxesDlg {
  float Xini = -12.0f, Xfin = 12.0f, Xstep = 6.0f;
  float Yini = 0.0f, Yfin = 1.0f, Ystep = 1.0f;
  int m_Lscale = 1;  // 1 linear, 2 logarithmic Y scale
};

// "General description" (140): the model's header values.
struct CGeneralDescrDlg {
  std::string m_strModelFile = "m.inf";  // the name Create MODEL writes
  int NNN = 1;
  int N1N = 1, N2N = 1, NRN = 1;
  int NM = 1;
  std::array<float, 8> S = {1.0f, 0, 0, 0, 0, 0, 0, 0};  // S(K), K = 1..8 at [K-1]
  int IBHF = 2;
  int INORM = 1;
  float HKMAX = 1.0f;
  int ISQ = 1;
};

// Multiplet parameters (141).
struct CMultipletDlg {
  float Bhf = 33.0f, dBhf = 0, IS = 0, EFG = 0, GRd = 0;
  float BE = 0, GA = 0, RAND = 0, PLAN = 0, WID = 0;
  float A_eta = 0, A_gal = 0, A_alfa = 0, A_beta = 0, A_gama = 0;
};

// "Layer parameters" (146). Multiplet k at [k-1].
struct CLayerParamsDlg {
  float H1A = 1000.0f;
  float ELDRE = -14.0f, ELDIM = 0.6f;
  float WIDTH = 0;
  int KSTEP = 0;
  int KIND1 = 1;
  float ZD1 = 0;
  int KIND2 = 1;
  float ZD2 = 0;
  float BE = 0, GA = 0, RAND = 0, PLAN = 0, WID = 0;
  std::array<float, 8> V = {1.0f, 0, 0, 0, 0, 0, 0, 0};
  std::array<int, 8> KINDV = {1, 1, 1, 1, 1, 1, 1, 1};
  std::array<float, 8> ZDV = {0, 0, 0, 0, 0, 0, 0, 0};
};

// "New MODEL file" (148): the name the model is written under, and whether
// the engines go on with it.
struct CNewModelDlg {
  std::string m_name;
  int m_continue = 0;
};

// The "F I T   ?" query (149).
struct CFitQueryDlg {
  int m_fit = 0;
};

// "Stop calculations" (135): the value written to STOP.INP.
struct CStopDlg {
  int m_go = 1;
};

// The create-model query (151).
struct CCreateModelQueryDlg {
  int m_create = 0;
};

// "X-axis correction" (152) of the energy graphs.
struct CXAxisDlg {
  float m_limit = 0, m_step = 0;
};

// "Model graph scale" (138) of the depth-profile graphs.
struct CModelScaleDlg {
  float m_fInitial = 40.0f, m_fFinal = 100.0f, m_fStep = 10.0f, m_fAmplitude = 1.0f;
};

}  // namespace orv::fe
