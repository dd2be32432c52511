#include "frontend/plot/graphdialogs.h"

namespace orv::fe {

FormSpec axesForm(CAxesDlg& a) {
  FormSpec f;
  f.dialogId = 139;
  f.caption = std::string(29, ' ') + "Axes";
  // Each label over its own field.
  f.row().real(1000, a.Xini, "Xini").above().real(1001, a.Xfin, "Xfin").above().real(1002, a.Xstep, "Xstep").above();
  f.row()
      .real(1003, a.Yini, "Yini")
      .above()
      .real(1004, a.Yfin, "Yfin for each graph")
      .above()
      .real(1005, a.Ystep, "Ystep")
      .above();
  f.row().button(1030, "Normal", [&a] { a.m_Lscale = 1; }).button(1031, "Log scale", [&a] { a.m_Lscale = 2; });
  return f;
}

FormSpec xAxisForm(CXAxisDlg& d) {
  FormSpec f;
  f.dialogId = 152;
  f.caption = "X-axis correction";
  f.row().text("Moessbauer spectrum limits and step");
  f.row().real(1000, d.m_limit).real(1002, d.m_step);
  return f;
}

FormSpec modelScaleForm(CModelScaleDlg& d) {
  FormSpec f;
  f.dialogId = 138;
  f.caption = "Model graph scale";
  // The depth axis: initial, final and step from left to right, each under
  // its own label, the amplitude's field under the initial value's.
  f.row()
      .text("X-axis (nm)")
      .real(1000, d.m_fInitial, "Initial")
      .above()
      .named("X-axis (nm) Initial")
      .real(1002, d.m_fFinal, "Final")
      .above()
      .named("X-axis (nm) Final")
      .real(1001, d.m_fStep, "Step")
      .above()
      .named("X-axis (nm) Step");
  f.row().text("Y-amplitude for single HFI").real(1003, d.m_fAmplitude);
  return f;
}

}  // namespace orv::fe
