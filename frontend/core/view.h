// COrvaneView: the one store of the front-end's state. It holds the dialog
// records, the measured and computed curves of the four graphs, the
// parameter tables of the model, the reflectivity and CEMS options, the axes
// of every graph, the merits and model names the graphs print, and, in the
// same object, what the program keeps beside the view (the g_ names: engine
// and file names, run counters, the energy and depth-profile curves).
//
// Capacities are fixed: curves and tables never grow, and every reader that
// fills them checks its counts against them. The object is large (about
// 0.6 MB): make it with std::make_unique.
//
// Parameter tables. YV and YVS hold the model values in the cells of the
// engines' parameter table, rows 1..97 and columns 1..27 counted from 1, as
// YV[in1][ip1]; they are stored [98][28], so row and column 0 are never used
// and no cell shares storage with another. With NNN layers (substrate
// included):
//   rows 1..NNN        the layers: 1 H1A, 2 and 3 the real and imaginary
//                      electronic susceptibility (1e-6), 4..11 the densities
//                      V of multiplets 1..8, 12..16 BE GA RAND PLAN WID,
//                      17 ZD1, 18 ZD2, 19 WIDTH, 20..27 ZDV of multiplets 1..8
//   row NNN+1          1..8 S(K), 9 HKMAX, 10..13 the four glancing angles
//   rows NNN+2..NNN+6  Bhf dBhf IS EFG GRd, one column per multiplet
//   row NNN+7          not used
//   rows NNN+8..NNN+12 BE GA RAND PLAN WID per multiplet
//   rows NNN+13..+17   A_eta A_gal A_alfa A_beta A_gama per multiplet
// m_IT holds the integer columns of the layer rows 1..80: 1 KIND1, 2 KIND2,
// 3 KSTEP, 4..11 KINDV of multiplets 1..8.
#pragma once

#include <array>
#include <filesystem>
#include <limits>
#include <string>

#include "frontend/core/dialogs.h"
#include "frontend/core/filemarks.h"
#include "frontend/platform/process.h"

namespace orv::fe {

inline constexpr int kMaxLayers = 80;      // NNN
inline constexpr int kMaxMultiplets = 8;   // NM
inline constexpr int kTableRows = 97;      // in1
inline constexpr int kTableColumns = 27;   // ip1
inline constexpr int kSpcPoints = 2048;    // measured and computed spectra
inline constexpr int kSpcCompared = 1024;  // points of a measured spectrum the engines compare
inline constexpr int kSpectra = 4;         // spectra, one per glancing angle
inline constexpr int kXrayPoints = 3500;   // X-ray reflectivity curves
inline constexpr int kNuclPoints = 900;    // nuclear reflectivity curves
inline constexpr int kCemsPoints = 1024;   // CEMS spectra
inline constexpr int kEnerPoints = 1024;   // energy-domain spectra and absorption (the engines' grid, IMMR)
inline constexpr int kProfilePoints = 2500;  // depth profiles
inline constexpr float kNoMerit = std::numeric_limits<float>::quiet_NaN();  // a merit not shown

template <class T, size_t R, size_t C>
using Table = std::array<std::array<T, C>, R>;

using ParamTable = Table<float, kTableRows + 1, kTableColumns + 1>;
using LayerIntTable = Table<int, kMaxLayers + 1, 13>;

// Saved axes of one graph.
struct SavedAxes {
  float Xini = 0, Xfin = 0, Xstep = 0, Yini = 0, Yfin = 0, Ystep = 0;
  int Lscale = 1;
};

class COrvaneView {
 public:
  COrvaneView() = default;

  // Called once the view is attached to its document: at start, and again
  // whenever the document is renewed (New, Open). `currentDir` is the
  // process's current directory, which becomes the working directory.
  // Restores the defaults; the run counters become 0; the curves, counts,
  // merits, model names and the dialogs' other fields stay.
  void OnInitialUpdate(const std::string& currentDir);

  // A file of the working directory (a name that is already a whole path
  // stays as it is).
  std::filesystem::path file(const std::string& name) const {
    return std::filesystem::path(m_dlgDirectory.m_dir) / name;
  }

  // The saved axes of graph g, 1..4: S1 ... S4.
  SavedAxes& savedAxes(int g);
  // Puts graph g (1..4) on screen with its saved axes (into Acorr).
  void showGraph(int g);
  // The saved axes of the graph on screen (m_nGraph 1..4) take Acorr's.
  void takeAxes();
  // The first line of the failure of the latest run that feeds graph g (1
  // to 4, g_failedSpc ...); empty when it did not fail.
  const std::string& runFailure(int g) const;

  // Dialogs.
  struct Point {
    int x = 0, y = 0;
  } m_point;
  CModelDlg m_dlgModel;
  CLoadExpDlg m_dlgLoadExp;
  CDirectoryDlg m_dlgDirectory;
  CStopDlg m_dlgStop;
  CCompParamsDlg m_dlgCompParams;
  CModelScaleDlg m_dlgModelScale;
  CXAxisDlg m_dlgXAxis;
  CAxesDlg Acorr;
  CGeneralDescrDlg m_dlgGeneralDescr;
  CMultipletDlg m_dlgMultiplet;
  CLayerParamsDlg m_dlgLayerParams;
  CNewModelDlg m_dlgNewModel;
  CFitQueryDlg m_dlgFitQuery;
  CCreateModelQueryDlg m_dlgCreateModelQuery;

  // Curves of the main graph, [point] or [point][spectrum or multiplet].
  // Measured spectrum k (1..4) is m_SpcExpX/m_SpcExpY[i][k-1] for the points
  // i = 0 .. m_nSpcExp[k-1]-1, each spectrum with its own count; the rows
  // after its count hold what an earlier spectrum left. The computed spectra
  // likewise: m_SpcThX (the velocities of the latest run, shared by the
  // initial curves), m_SpcTh0Y with m_nSpcTh0[k-1] points, m_SpcThY and
  // m_SpcReadX (the velocities as read) with m_nSpcTh[k-1].
  std::array<float, kSpcPoints> m_WorkX{};
  Table<float, kSpcPoints, kSpectra> m_SpcExpX{};
  Table<float, kSpcPoints, kSpectra> m_SpcThX{};
  Table<float, kSpcPoints, kSpectra> m_SpcReadX{};
  std::array<float, kSpcPoints> m_WorkY1{};
  std::array<float, kSpcPoints> m_WorkY2{};
  Table<float, kSpcPoints, kSpectra> m_SpcExpY{};
  Table<float, kSpcPoints, kSpectra> m_SpcTh0Y{};
  Table<float, kSpcPoints, kSpectra> m_SpcThY{};
  std::array<float, kXrayPoints> m_XrExpX{}, m_NuExpX{}, m_NuTh0X{}, m_XrTh0X{}, m_XrThX{}, m_NuThX{};
  std::array<float, kNuclPoints> m_NuExpY{}, m_NuTh0Y{}, m_NuThY{};
  std::array<float, kXrayPoints> m_XrExpY{}, m_XrTh0Y{}, m_XrThY{};
  std::array<float, kCemsPoints> m_CemX{}, m_CemX0{}, m_CemExp{}, m_CemFit0{};
  Table<float, kCemsPoints, kMaxMultiplets + 1> m_CemPart0{};  // multiplet k at [.][k]
  std::array<float, kCemsPoints> m_CemFit{};
  Table<float, kCemsPoints, kMaxMultiplets + 1> m_CemPart{};

  // The model.
  ParamTable YV{};
  ParamTable YVS{};
  LayerIntTable m_IT{};
  int m_nMultSlots = 8;
  int JMODEL = 0;  // 0 or 1 a full model, 2 or more the layer table only
  // Multiplet slots 0..7, rows Bhf dBhf IS EFG GRd BE GA RAND PLAN WID A_eta
  // A_gal A_alfa A_beta A_gama.
  Table<float, 15, kMaxMultiplets> m_Mult{};

  // Maxima of the reflectivity curves, kept from the first run and of the
  // latest.
  float m_fXrExpMax0 = 0, m_fXrThMax0 = 0, m_fXrExpMax = 0, m_fXrThMax = 0;
  float m_fNuExpMax0 = 0, m_fNuThMax0 = 0, m_fNuExpMax = 0, m_fNuThMax = 0;

  // Reflectivity options (Refl.INP); angles in mrad.
  float ACOMP1 = 0, ACOMP2 = 0;    // X-ray comparison window
  float ACOMP1D = 0, ACOMP2D = 0;  // nuclear comparison window
  float DcorrIniP = 0, DcorrIniD = 0;
  float EmaxI = 0, EstepI = 0;
  float UT0p = 0, Ustepp = 0;  // X-ray curve
  float UT0 = 0, Ustep = 0;    // nuclear curve
  float EminI = 0;
  float FJEPP = 0, FJEPD = 0;
  int Nstep = 0, Nstepp = 0;
  float DIV = 0, ANGBEAM = 0;
  float EPFINP = 0, EPFIND = 0;
  float JFITP = 0, JFITD = 0;
  int IntexpP = 0;  // X-ray (prompt) experiment flag
  int IntexpD = 0;  // nuclear (delayed) experiment flag
  std::string m_strXrExp = "xxxD.dat";
  std::string m_strNuExp = "xxxD.dat";

  // CEMS options (CEMS.INP); mm/s.
  float E1lim = 0, E2lim = 0;
  float JFITC = 0;
  float GS = 0, EMAX = 0;
  float Hmms = 0, Hchan = 0, chan0 = 0;
  int IMM = 0, JEXPC = 0;

  // Point counts; spectrum k (1..4) at [k-1].
  std::array<int, kSpectra> m_nSpcTh{}, m_nSpcTh0{};
  int m_nNuTh0 = 0, m_nNuTh = 0;
  int m_nXrTh0 = 0, m_nXrTh = 0;
  std::array<int, kSpectra> m_nSpcExp{};  // points of measured spectrum k at [k-1]
  int m_nXrExp = 0, m_nNuExp = 0;
  int m_nCem = 0;

  // Saved axes of graphs 1 (spectra), 2 (nuclear and X-ray reflectivity),
  // 3 (X-ray reflectivity) and 4 (CEMS): XiniSg ... YstepSg and LscaleSg are
  // Sg.Xini ... Sg.Ystep and Sg.Lscale.
  SavedAxes S1, S2, S3, S4;

  // Graph state.
  int m_nPressSpc = 0, m_nPressNucl = 0, m_nPressXray = 0;
  int m_nGraph = 1;  // 1 spectra, 2 nuclear and X-ray, 3 X-ray, 4 CEMS
  int m_cx = 0, m_cy = 0;
  float m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0, m_xstep = 0, m_ystep = 0;

  // Merits and model names the graphs print (a merit that could not be read
  // is NaN and not printed; so is one no run has given yet).
  float eps0 = kNoMerit, epsn = kNoMerit;
  float eps0i = kNoMerit, epsni = kNoMerit;
  float eps0p = kNoMerit, epsnp = kNoMerit;
  float EpsCEM = kNoMerit, EpsCEMn = kNoMerit;
  std::array<std::string, kSpectra> m_strBuffSp;
  std::string m_strFitPar;
  std::array<std::string, kSpectra> m_strSpcExp;
  std::string m_strSpcModel0, m_strSpcModel;
  std::string m_strCemModel0, m_strCemModel;
  std::string m_strNuModel0, m_strNuModel;
  std::string m_strXrModel0, m_strXrModel;

  // Beside the view: names (EXEC.INP lines 2 to 8, and the result files).
  std::string g_strWorkDir;
  std::string g_strSpcExe, g_strSpcInp, g_strNuclExe, g_strReflInp, g_strXrayExe, g_strCemsExe, g_strCemsInp;
  std::string g_strBuffSp1, g_strBuffSp2, g_strBuffSp3, g_strBuffSp4;
  std::string g_strNuclRes, g_strXrayRes, g_strCemsRes;
  std::string g_strScratch;

  // Run counters: 0 no run since the experiments were loaded, 1 the first
  // run (its curves are the initial ones), 2 or more later runs.
  int g_nSpcRuns = 0, g_nNuclRuns = 0, g_nXrayRuns = 0, g_nCemsRuns = 0;
  int g_nShown = 0;    // spectra shown in graph 1
  int g_nSpectra = 0;  // spectra of the model as last written to FILEM.INP
  std::array<float, kSpectra> g_fAngle{};
  int g_nSettingsMode = 1;  // 2 once the settings have been read back
  float Xmodmin = 0, Xmodmax = 0, Xmodstep = 0, Yhfi = 0;  // depth graphs (nm)
  float Emodmax = 0, Emodstep = 0;                         // energy graphs (mm/s)

  // Curves of the first spectra run (energy domain, absorption) and of the
  // initial model's depth profiles.
  std::array<float, kEnerPoints> g_EnerV{};
  Table<float, kEnerPoints, kSpectra> g_EnerRS{}, g_EnerRP{};
  int g_nEner = 0;
  std::array<float, kEnerPoints> g_AbsV{}, g_AbsS{}, g_AbsP{};
  float g_fAbsMax = 0;
  int g_nAbs = 0;
  float g_ElZ1 = 0, g_ElZ2 = 0;
  std::array<float, kProfilePoints> g_ElDepth{}, g_ElRe{}, g_ElIm{};
  float g_fElMax = 0;
  int g_nEl = 0;
  std::array<float, kProfilePoints> g_HfDepth{};
  Table<float, kProfilePoints, kMaxMultiplets + 1> g_HfDens{};  // the sum of the NM profiles at [.][NM]
  int g_nHf = 0, g_nHfMult = 0;

  // The engine started last from the Fitting menu; while it runs, no other
  // engine is started, NEXT.INP is not written and no result is loaded.
  DetachedEngine g_fitEngine;
  std::string g_strFitEngine;  // its name as EXEC.INP gives it
  // For each kind of Fitting-menu run, the main result file as it stood when
  // the run was started: its display command loads no file that the run has
  // not written since (BUFFsp1.RES, N_Refl.res, PROMP2.res).
  struct FitStart {
    bool started = false;  // a run of this kind was started
    bool existed = false;  // the file was there at the start
    std::filesystem::file_time_type time{};  // its time then
  };
  FitStart g_fitSpc, g_fitNucl, g_fitXray;
  // For each graph its merit file (RESULT.res, RESULTI.res, EpsCEM.res) as it
  // stood when the run the graph follows was started (a calculate command or
  // a Fitting-menu start of its engine; a nuclear run feeds the X-ray graph
  // too): a merit is shown only from a file that run has written. RESULTI.res
  // is never deleted before a run, and an engine that compares no curve
  // writes none.
  struct MeritStart {
    bool taken = false;                      // a run was started
    std::filesystem::file_time_type started{};  // when
    bool existed = false;                    // the file was there then
    std::filesystem::file_time_type time{};  // its time then
    std::string bytes;                       // and its content
  };
  MeritStart g_meritSpc, g_meritNucl, g_meritXray, g_meritCems;
  // For each graph, when the latest run that feeds it failed, the first line
  // of how (noteRunFailure, frontend/runs/enginerun.h; runFailure); empty after a run
  // that succeeded or was started from the Fitting menu. The graph then
  // draws no curve and no merit of its latest run.
  std::string g_failedSpc, g_failedNucl, g_failedXray, g_failedCems;
  // What the last display command of a graph could not read, so that no
  // curve or label of an earlier run stands in its place: the CEMS fit and
  // partial spectra of the latest run and of the first (CEMfit.res), and the
  // label of spectrum k (its angle, from ANGLE.RES, with its curve file).
  bool g_cemFitRead = true, g_cemFit0Read = true;
  std::array<bool, kSpectra> g_spcLabel{true, true, true, true};

  // Which settings files and model files the window holds the values of
  // (filemarks.h); emptied by OnInitialUpdate, whose defaults are no file's.
  FileMarks m_fileMarks;
};

}  // namespace orv::fe
