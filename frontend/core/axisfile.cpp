/*
 * Turns the axes and scales held in the view into the text of AXISF.INP and back again.
 * axisFileText and readAxisFile walk the same groups in the same order, so a line added or moved
 * in one has to be added or moved in the other. Saving first brings the view up to date from the
 * screen and then builds the text; reading stores value after value straight into the view.
 */
#include "frontend/core/axisfile.h"

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

const char* const kAxisFile = "AXISF.INP";

std::string scaleLine(int Lscale, const char* graph) {
  return cfmt("%u               Acorr.m_Lscale    1 - norm Y-scale, 2 - log Y-scale for %s", static_cast<unsigned>(Lscale),
              graph);
}

// " %f" and the label after `blanks` blanks.
std::string floatLine(float v, int blanks, const std::string& label) {
  // The line end stands before the value, so the text has none after its last label. For Xini 0 of
  // graph 2 the result is a line end, a blank, "0.000000", 18 blanks and "XiniS2".
  return "\n " + fixedExact("%f", v) + std::string(static_cast<size_t>(blanks), ' ') + label;
}

std::string axesLines(const SavedAxes& a, int g) {
  const std::string n = std::to_string(g);
  return floatLine(a.Xini, 18, "XiniS" + n) + floatLine(a.Xfin, 18, "XfinS" + n) + floatLine(a.Xstep, 18, "XstepS" + n) +
         floatLine(a.Yini, 18, "YiniS" + n) + floatLine(a.Yfin, 18, "YfinS" + n) + floatLine(a.Ystep, 18, "YstepS" + n);
}

void readAxes(LineReader& in, SavedAxes& a, int g) {
  const std::string n = std::to_string(g);
  in.value(a.Xini, "XiniS" + n);
  in.value(a.Xfin, "XfinS" + n);
  in.value(a.Xstep, "XstepS" + n);
  in.value(a.Yini, "YiniS" + n);
  in.value(a.Yfin, "YfinS" + n);
  in.value(a.Ystep, "YstepS" + n);
}

}  // namespace

std::string axisFileText(const COrvaneView& v) {
  std::string t = scaleLine(v.S1.Lscale, "time spectra") + axesLines(v.S1, 1);
  t += "\n " + scaleLine(v.S2.Lscale, "delayed reflectivity") + axesLines(v.S2, 2);
  t += "\n " + scaleLine(v.S3.Lscale, "prompt reflectivity") + axesLines(v.S3, 3);
  t += floatLine(v.Xmodmin, 13, "Xmodmin") + floatLine(v.Xmodmax, 13, "Xmodmax") + floatLine(v.Xmodstep, 13, "Xmodstep") +
       floatLine(v.Yhfi, 13, "Yhfi") + floatLine(v.Emodmax, 13, "Emodmax") + floatLine(v.Emodstep, 13, "Emodstep");
  t += axesLines(v.S4, 4);
  return t;
}

void readAxisFile(LineReader& in, COrvaneView& v) {
  // The scale kinds are whole numbers that only the front-end writes: "1.5"
  // is no scale, and "-2" none either.
  in.refuseFractions();
  in.unsignedValue(v.S1.Lscale, "Acorr.m_Lscale for time spectra");
  readAxes(in, v.S1, 1);
  in.unsignedValue(v.S2.Lscale, "Acorr.m_Lscale for delayed reflectivity");
  readAxes(in, v.S2, 2);
  in.unsignedValue(v.S3.Lscale, "Acorr.m_Lscale for prompt reflectivity");
  readAxes(in, v.S3, 3);
  in.value(v.Xmodmin, "Xmodmin");
  in.value(v.Xmodmax, "Xmodmax");
  in.value(v.Xmodstep, "Xmodstep");
  in.value(v.Yhfi, "Yhfi");
  in.value(v.Emodmax, "Emodmax");
  in.value(v.Emodstep, "Emodstep");
  readAxes(in, v.S4, 4);
}

void OnSAxis(Context& c) {
  // The axes of the graph on screen as the Axes dialog left them, not as the
  // last paint saw them.
  c.view.takeAxes();
  // The text is built by the lambda inside the call, where values that are not finite are counted;
  // a string made beforehand would escape that count.
  writeHeldSettingsOrSay(c, kAxisFile, [&c] { return axisFileText(c.view); });
}

// A file that ended early gives true as well: the view then holds its values up to the end and the
// earlier ones after it.
bool ReadAxisFile(Context& c) {
  return readSettingsFile(c, kAxisFile, msg::kNoAxisf, [&c](LineReader& in) { readAxisFile(in, c.view); }) !=
         SettingsRead::Missing;
}

}  // namespace orv::fe
