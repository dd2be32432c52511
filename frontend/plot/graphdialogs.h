// The scale dialogs of the graphs, as data (form.h).
#pragma once

#include "frontend/core/dialogs.h"
#include "frontend/core/form.h"

namespace orv::fe {

// "Axes" (139), the view's Acorr: the axes of the main graph. "Normal" and
// "Log scale" set m_Lscale to 1 and 2 at once, so a cancelled dialog keeps
// the choice; the six fields are taken only by OK. Any number is accepted:
// axes that cannot be drawn show an empty box.
FormSpec axesForm(CAxesDlg& a);

// "X-axis correction" (152): the velocity half-range and tick step of the
// energy graphs.
FormSpec xAxisForm(CXAxisDlg& d);

// "Model graph scale" (138): the depth axis (nm) of the depth-profile graphs
// and the height of one profile band.
FormSpec modelScaleForm(CModelScaleDlg& d);

}  // namespace orv::fe
