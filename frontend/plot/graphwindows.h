// The graph windows of the Energy graphs and MODEL graphs menus, each a modal
// window of its own with its own plotter and scale dialog:
//   CAbsorptionDlg   (133) the absorption at the first glancing angle,
//   CReflSpectraDlg  (134) the energy-domain reflectivity at up to four angles,
//   CElDensityDlg    (150) the electronic-susceptibility depth profile,
//   CHfiDistDlg      (137) the multiplet-density depth profiles.
// Each compares the curves kept from the first run (Gr-SPC, ReadElModel,
// ReadNuclModel: thin and dotted) with those of the latest run, which it
// reads from the engines' result files (thick).
//
// A window works in three steps:
//  - Refresh reads the result files into the window (and, in the multiplet
//    window, writes INMOD.RES). It runs when the window opens and after its
//    scale dialog, where a missing file is said once, and after every size
//    change, silently.
//  - Paint draws what the last refresh left, on any canvas; it reads the view
//    and changes nothing, and says nothing.
//  - A right click opens the scale dialog, then refreshes.
// The window objects live as long as the program, so a scale dialog opens
// with the values of its last use.
//
// Texts are black on the background the last plotter call left (plotter.h).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "frontend/core/context.h"
#include "frontend/core/dialogs.h"
#include "frontend/plot/canvas.h"
#include "frontend/plot/plotter.h"

namespace orv::fe {

inline constexpr Rgb kCurveRed{255, 0, 0};
inline constexpr Rgb kCurveBlue{0, 0, 255};
inline constexpr Rgb kOlive{100, 100, 0};
inline constexpr Rgb kDarkTeal{0, 100, 100};
inline constexpr Rgb kOrange{200, 100, 0};

// The client area a graph window opens with.
inline constexpr int kGraphWindowWidth = 600, kGraphWindowHeight = 440;

// INMOD.RES: the latest multiplet profiles as the multiplet window writes
// them.
inline constexpr const char* kInmodFile = "INMOD.RES";

class CGraphWindow {
 public:
  virtual ~CGraphWindow() = default;

  // The window's title, centred with leading blanks.
  virtual std::string caption() const = 0;

  // Reads the result files; `tell`: missing files are said.
  virtual void Refresh(Context& c, bool tell) = 0;
  virtual void Paint(const COrvaneView& v, Canvas& dc) const = 0;
  // The scale dialog, its values taken, then a refresh that tells.
  virtual void OnRButtonDown(Context& c) = 0;

  // A new client size: kept, and the files read again, silently.
  void OnSize(Context& c, int cx, int cy);

  int m_cx = kGraphWindowWidth, m_cy = kGraphWindowHeight;

 protected:
  CGraphPlotter m_plotter;
};

// "Absorption spectra": s red, p blue against the velocity, -Emodmax ..
// Emodmax by Emodstep, 0 .. 1 by 0.5, with a legend (DrawLegend: "s-polarization"
// red, "p-polarization" blue, from (cx - 100, 40)). After a spectra or
// nuclear run: the first run's g_AbsS, g_AbsP dotted, and the latest
// E_spcN.res (velocity, p, s) thick, divided by the first run's largest value
// g_fAbsMax (unscaled when that is 0) and limited to the first run's g_nAbs
// points: absorption relative to the first run. The latest curve keeps its
// own velocities.
class CAbsorptionDlg : public CGraphWindow {
 public:
  std::string caption() const override;
  void Refresh(Context& c, bool tell) override;
  void Paint(const COrvaneView& v, Canvas& dc) const override;
  // X-axis correction, filled with Emodmax and Emodstep, which take its values.
  void OnRButtonDown(Context& c) override;

  CXAxisDlg m_dlgXAxis;
  bool m_bLatest = false;  // E_spcN.res was read
  std::vector<float> m_V, m_S, m_P;
};

// "Reflectivity spectra": spectrum k = 1 .. g_nShown in the band k-1 from
// the top (Y 0 .. g_nShown by 1; g_nSpectra becomes g_nShown), s red and p
// blue: the first run's g_EnerRS, g_EnerRP dotted, the latest BUFFENk.RES
// thick. After a spectra or nuclear run each band has its angle label
// " %.2f mrad " of g_fAngle; a missing BUFFENk.RES leaves its band empty.
class CReflSpectraDlg : public CGraphWindow {
 public:
  std::string caption() const override;
  void Refresh(Context& c, bool tell) override;
  void Paint(const COrvaneView& v, Canvas& dc) const override;
  void OnRButtonDown(Context& c) override;

  CXAxisDlg m_dlgXAxis;
  struct Spectrum {
    bool found = false;
    std::vector<float> v, s, p;  // s and p lifted to their band
  };
  std::array<Spectrum, kSpectra> m_spectra;
};

// "Depth profile for electronic density and absorption": depth (nm) from the
// scale's initial to final value by its step, Y 0 .. amplitude by half of
// it. After any run the first run's g_ElRe olive and g_ElIm teal dotted; the
// latest EL_mod.RES (read also before any run) real red and imaginary blue
// thick, divided by the first run's g_fElMax; when that is 0 or not finite
// (no first-run profile was kept: before any run, or after a first run from
// the Fitting menu, which reads none) by the largest real part of the
// profile drawn, so the curve fits its axis (drawn as read when that is 0
// too).
//
// The scale: after Get previous settings (g_nSettingsMode 2) the dialog
// takes Xmodmin, Xmodmax, Xmodstep, Yhfi; before, those take the dialog's
// values (40, 100, 10, 1 until it is changed).
class CElDensityDlg : public CGraphWindow {
 public:
  std::string caption() const override;
  void Refresh(Context& c, bool tell) override;
  void Paint(const COrvaneView& v, Canvas& dc) const override;
  // Model graph scale; Xmodmin, Xmodmax, Xmodstep, Yhfi take its values.
  void OnRButtonDown(Context& c) override;

  CModelScaleDlg m_dlgModelScale;
  bool m_bLatest = false;
  std::vector<float> m_depth, m_re, m_im;
};

// "HFI depth distribution": the multiplet densities as stacked bands, one
// amplitude high: of B bands, multiplet k lies in band k from the top (lifted
// by B - k amplitudes), and the sum of a run's NM multiplets is lifted by
// B - NM, over its last multiplet; depth as in the electron-density window. After a spectra, nuclear or CEMS
// run: the first run's profiles (g_HfDens) olive and their sum orange,
// dotted; the latest MODELN.RES profiles red and their sum blue, thick, with
// the labels " No. k" of the bands. The number of bands is the larger of the
// first run's and the latest multiplet counts, and the Y axis spans them all.
//
// Each refresh that reads MODELN.RES rewrites INMOD.RES, one line per point,
// " %f %f %f %f %f \n": the depth (nm) and four columns: the densities of
// multiplets 1 .. NM, then their sum, then 0.000000; a model of four or more
// multiplets gives the first four densities and no sum.
class CHfiDistDlg : public CGraphWindow {
 public:
  std::string caption() const override;
  void Refresh(Context& c, bool tell) override;
  void Paint(const COrvaneView& v, Canvas& dc) const override;
  void OnRButtonDown(Context& c) override;

  CModelScaleDlg m_dlgModelScale;
  bool m_bLatest = false;
  int m_NM = 0;
  std::vector<float> m_depth;
  std::vector<std::array<float, kMaxMultiplets + 1>> m_dens;  // multiplet k at [k-1], the sum at [m_NM]
};

// The text of INMOD.RES for a multiplet profile.
std::string inmodText(const std::vector<float>& depth,
                      const std::vector<std::array<float, kMaxMultiplets + 1>>& dens, int nm);

// The four windows, as the program keeps them.
struct GraphWindows {
  CAbsorptionDlg m_dlgAbsorption;
  CReflSpectraDlg m_dlgReflSpectra;
  CElDensityDlg m_dlgElDensity;
  CHfiDistDlg m_dlgHfiDist;
};

// Shows a window modally until the user closes it (the shell's part).
using ShowGraphWindow = std::function<void(CGraphWindow&)>;

// Energy graphs > Absorption (32784) and Reflectivity (32785): the window
// refreshed, shown, then the view redrawn.
void OnEnergyAbsorption(Context& c, GraphWindows& w, const ShowGraphWindow& show);
void OnEnergyReflectivity(Context& c, GraphWindows& w, const ShowGraphWindow& show);
// MODEL graphs > El density (32813) and HFI graph (32795): the same, then
// AXISF.INP written, which keeps the depth scale.
void OnElDensity(Context& c, GraphWindows& w, const ShowGraphWindow& show);
void OnHfiGraph(Context& c, GraphWindows& w, const ShowGraphWindow& show);

}  // namespace orv::fe
