#include "frontend/plot/graphdialogs.h"

namespace orv::fe {

FormSpec axesForm(CAxesDlg& a) {
  FormSpec f;
  f.dialogId = 139;
  f.caption = std::string(29, ' ') + "Axes";
  f.row().text("Xini").text("Xfin").text("Xstep");
  f.row().real(1000, a.Xini).named("Xini").real(1001, a.Xfin).named("Xfin").real(1002, a.Xstep).named("Xstep");
  f.row().text("Yini").text("Yfin for each graph").text("Ystep");
  f.row().real(1003, a.Yini).named("Yini").real(1004, a.Yfin).named("Yfin for each graph").real(1005, a.Ystep).named("Ystep");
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
  f.row().text("X-axis (nm)");
  f.row().text("Initial                    Final                       Step");
  f.row()
      .real(1000, d.m_fInitial)
      .named("X-axis (nm) Initial")
      .real(1002, d.m_fFinal)
      .named("X-axis (nm) Final")
      .real(1001, d.m_fStep)
      .named("X-axis (nm) Step");
  f.row().text("Y-amplitude for single HFI").real(1003, d.m_fAmplitude);
  return f;
}

}  // namespace orv::fe
