// The view's main graph: one of four graphs, chosen by m_nGraph (1 the
// reflectivity spectra against velocity, stacked per glancing angle; 2 the
// nuclear and X-ray reflectivity against the glancing angle; 3 the X-ray
// reflectivity; 4 the CEMS spectrum and its partial spectra), with the
// measured curve, the curves of the initial model and of the latest run, the
// comparison window, the merits and the model files, on the axes of Acorr.
// Also the view's mouse and size handling and the status-bar panes.
//
// A paint is two steps. The layout step is the only one that writes to the
// view: the number of spectra shown (graph 1), the copy of Acorr into the
// saved axes of the graph on screen, and the axes as drawn (m_xmin ...
// m_ystep, logarithms on a logarithmic axis). The paint step draws what is
// in memory and changes nothing: values at or below 0 are raised for the
// display (to 0 on a linear axis; on a logarithmic one to 0.5, 1e-5 or 1e-6
// in graphs 1, 2 and 3) in work copies only, so a linear graph drawn after
// a logarithmic one still shows the zeros.
//
// A logarithmic axis needs Yfin > 0, Ystep > 0 and Yini >= 0 (Yini 0 stands
// for 0.1 in graph 1 and 0.01 in the others). Axes without a mapping (these,
// or max = min, or a client area under 66 x 61 pixels) are laid out as NaN
// and drawn as the background and the empty box; the status panes are then
// empty.
#pragma once

#include <string>

#include "frontend/core/context.h"
#include "frontend/core/view.h"
#include "frontend/plot/canvas.h"

namespace orv::fe {

// The layout step: g_nShown (graph 1), the saved axes of graph m_nGraph,
// m_xmin ... m_ystep.
void LayoutGraph(COrvaneView& v);
// The paint step, on the layout as it stands.
void PaintGraph(const COrvaneView& v, Canvas& dc);
// A paint of the view: the layout step, then the paint step.
void OnDraw(COrvaneView& v, Canvas& dc);

// The client area's new size; the shell repaints the view after it.
void OnSize(COrvaneView& v, int cx, int cy);

// A left button press at (x, y) of the client area: the point the status
// panes show.
void OnLButtonDown(COrvaneView& v, int x, int y);
// "x = %.2f" and "y = %.2f": the clicked point in the axes of the graph as
// last drawn, in plotted units (the logarithm on a logarithmic axis, the
// stack offset included in graph 1); empty when those axes have no mapping.
std::string OnUpdateXPane(const COrvaneView& v);
std::string OnUpdateYPane(const COrvaneView& v);

// A right button press: the Axes dialog (its Normal and Log scale buttons act
// at once, whatever closes it); on OK the fields are taken and AXISF.INP is
// written; the view is invalidated. Cancelled, AXISF.INP is not touched.
void OnRButtonDown(Context& c);

}  // namespace orv::fe
