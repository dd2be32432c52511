/*
 * Turns a model held in header values and two tables into the text of a model file, and parses
 * such a file back into them. Writing passes through writeModelFile, which checks the layer count
 * before modelFileText uses it as an index. Reading fills local copies in ReadModelFile and stores
 * them in the view after the last line it could take. Both directions walk the same lines and
 * cells: row N holds layer N, and the rows after NNN hold values per multiplet, so a change to the
 * layout on one side needs its match on the other.
 */
#include "frontend/core/modelfile.h"

#include <optional>
#include <span>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

// Counts are written unsigned, as they always were: nothing is checked here.
unsigned u(int v) { return static_cast<unsigned>(v); }

// A value in its field: right-aligned in `width` characters with the
// decimals of `format` ("%.3f"), or exactly where they would change it.
std::string x(float v, const char* format, int width) { return fixedExact(format, v, width); }

// A multiplet row of the hyperfine kind: " \n %3u ", 8 values, each a blank
// and the value in 8 characters, the label.
void labelledRow(std::string& t, int r, const std::array<float, kTableColumns + 1>& cells, const char* value,
                 const char* label) {
  t += cfmt(" \n %3u ", u(r));
  // Columns count from 1, so cell 0 of the row is passed over.
  for (int k = 1; k <= kMaxMultiplets; ++k) t += " " + x(cells[static_cast<size_t>(k)], value, 8);
  t += label;
}

// A row of eight values of 3 decimals after the number, in 9 characters for
// the first and 8 for the others.
void eightRow(std::string& t, int r, const float* v) {
  // Here v points at the first value itself, not at cell 0 of a row: column 20 for ZDV, column 1
  // for the asymmetry rows. Eight cells must follow from there.
  t += cfmt("\n %3u  ", u(r)) + x(v[0], "%.3f", 9);
  for (int k = 1; k < 8; ++k) t += " " + x(v[k], "%.3f", 8);
}

}  // namespace

// Builds the whole text in memory, each line opening with its own line break. NNN is not checked
// here, so the caller must have done it: the long form reads up to row NNN+17, which for 80 layers
// is row 97.
std::string modelFileText(const CGeneralDescrDlg& h, int JMODEL, const ParamTable& YV, const LayerIntTable& IT,
                          ModelText text) {
  const bool create = text == ModelText::CreateModel;
  const int NNN = h.NNN;
  // The return type is spelled out to keep this a reference; a deduced one would copy a whole
  // table row at each call.
  auto row = [&YV](int r) -> const std::array<float, kTableColumns + 1>& { return YV.at(static_cast<size_t>(r)); };
  std::string t;
  t += cfmt(" %1u                    LAYSPC.INF", u(JMODEL));
  t += "\n                        PARAMETERS OF SUBLAYERS";
  t += cfmt("\n %u                  NNN - number of sublayers (max N24=80, including substrate)   ", u(NNN));
  t += cfmt("\n %u %u           N1N,N2N - limits of repeated layers (from - to, including)       ", u(h.N1N), u(h.N2N));
  t += cfmt("\n %u                  NRN - number of repetitions", u(h.NRN));
  t += cfmt("\n %u                  INORM=1 V is normalized,=3 - not ; =2, norm.from top,=4 one larger layer",
            u(h.INORM));
  t += cfmt("\n %u                  ISQ  =0 V is recalculated,=1 S((K) are recalcul.,=2 keep HK  ", u(h.ISQ));
  // HKMAX shares its row with the S(K) ratios: with 3 layers it is cell 9 of row 4, and the ratios
  // are cells 1 to 8.
  t += "\n " + x(row(NNN + 1)[kMaxMultiplets + 1], "%.5f", 8) +
       "                  HKMAX - max value of nuclear density (1.for pure a-57Fe)   ";
  t += cfmt("\n %u                  NM - number of multiplets (max 8)", u(h.NM));
  t += cfmt("\n %u                  IBHF=1: Bhf-EFG we read from here; IBHF=2: BE-WID refer to each multiplet",
            u(h.IBHF));
  t += create ? "\n       H1A           EL.DENS.        ZD1      ZD2     WIDTH  KIND1  KIND2  KSTEP"
              : "\n        H1A            EL.DENS.        ZD1      ZD2     WIDTH  KIND1  KIND2  KSTEP";
  for (int N = 1; N <= NNN; ++N) {
    const auto& y = row(N);
    const auto& k = IT.at(static_cast<size_t>(N));
    // The columns are not in table order: cells 4 to 16 belong to the density block, so the line
    // goes from cell 3 straight to cell 17.
    t += cfmt("\n %u ", u(N)) + x(y[1], "%.4f", 10) + " " + x(y[2], "%.3f", 9) + " " + x(y[3], "%.3f", 8) + " " +
         x(y[17], "%.3f", 10) + " " + x(y[18], "%.3f", 8) + " " + x(y[19], "%.3f", 8) +
         cfmt("  %5u %5u %5u", u(k[1]), u(k[2]), u(k[3]));
  }
  // The closing line break is added here because lines carry theirs in front. With 3 layers the
  // text ends after 11 + 3 = 14 lines.
  if (JMODEL >= 2) return t + "\n";

  t += create ? "\n                        V[N,K]   MULTIPLET DENSITIS                 and if IBHF=1: BE     GA    Rand   "
                "Plane   WID"
              : "\n                           V[N,K]   MULTIPLET DENSITIS              and if IBHF=1: BE     GA    Rand   "
                "Plane   WID";
  for (int N = 1; N <= NNN; ++N) {
    const auto& y = row(N);
    // Cells 4 to 11 are the densities and 12 to 16 the angular values; ReadModelFile takes them
    // back as one run of 13 numbers.
    t += cfmt("\n %3u ", u(N)) + x(y[4], "%.5f", 9);
    for (int c = 5; c <= 11; ++c) t += " " + x(y[c], "%.5f", 8);
    t += " " + x(y[12], "%.1f", 8) + " " + x(y[13], "%.1f", 6) + " " + x(y[14], "%.3f", 6) + " " +
         x(y[15], "%.3f", 6) + " " + x(y[16], "%.1f", 6);
  }
  t += "\n                Corrected S(K)-ratio of partial spectra areas";
  {
    const auto& s = row(NNN + 1);
    t += cfmt("\n %3u ", u(NNN + 1)) + x(s[1], "%.5f", 9);
    for (int k = 2; k <= 8; ++k) t += " " + x(s[k], "%.5f", 8);
  }
  t += "\n                   Hyperfine parameters for each multiplet";
  const char* hyperfine[5] = {"  Bhf(T)", " dBhf(T)", "  IS(mm/s)", "  EFG(mm/s)", "  GRd(mm/s)"};
  for (int j = 0; j < 5; ++j) labelledRow(t, NNN + 2 + j, row(NNN + 2 + j), "%.4f", hyperfine[j]);
  t += " \n              Angular parameters for each multiplet (if IBHF=2)";
  const char* angularValue[5] = {"%.1f", "%.1f", "%.3f", "%.3f", "%.1f"};
  const char* angular[5] = {"  Beta", "  Gamma", "  Random", "  Plane", "  Wid"};
  // Starts at NNN+8, leaving a gap after the hyperfine rows: with 3 layers those are rows 5 to 9,
  // and these are 11 to 15.
  for (int j = 0; j < 5; ++j) labelledRow(t, NNN + 8 + j, row(NNN + 8 + j), angularValue[j], angular[j]);
  t += " \n  Kind of interface function for each multiplet in each layer KINDV(N,K),N=1,NNN,K=1,N6";
  for (int N = 1; N <= NNN; ++N) {
    const auto& k = IT.at(static_cast<size_t>(N));
    // The kinds start at cell 4, since cells 1 to 3 of the same row are KIND1, KIND2 and KSTEP of
    // the layer table.
    t += cfmt("\n %3u %8u %8u %8u %8u %8u %8u %8u %8u", u(N), u(k[4]), u(k[5]), u(k[6]), u(k[7]), u(k[8]), u(k[9]),
              u(k[10]), u(k[11]));
  }
  t += " \n     Parameter of interface function for each multiplet in each layer ZDV[N,K]";
  for (int N = 1; N <= NNN; ++N) eightRow(t, N, &row(N)[20]);
  if (create) {
    t += " \n     HFI asymmetry parameters for each multiplet";
    const char* asym[5] = {" A_eta[k]", " A_gal[k]", " A_alfa[k]", " A_beta[k]", " A_gama[k]"};
    for (int j = 0; j < 5; ++j) labelledRow(t, NNN + 13 + j, row(NNN + 13 + j), "%.4f", asym[j]);
  } else {
    t += " \n                HFI asymmetry parameters for each multiplet";
    // Same rows as in the other branch, but without labels and with 3 decimals as the usual form.
    for (int j = 0; j < 5; ++j) eightRow(t, NNN + 13 + j, &row(NNN + 13 + j)[1]);
  }
  return t + "\n";
}

bool writeModelFile(Context& c, const std::string& name, const CGeneralDescrDlg& h, int JMODEL, const ParamTable& YV,
                    const LayerIntTable& IT, ModelText text) {
  // Must stand before the text is built, because modelFileText finds its rows from NNN.
  if (h.NNN < 1 || h.NNN > kMaxLayers) {
    c.ui.message(cfmt(msg::kModelNotWritten.data(), h.NNN, 1, kMaxLayers));
    return false;
  }
  // The text is handed over as a function, so it is built when the call asks for it.
  return writeHeldSettingsOrSay(c, name, [&] { return modelFileText(h, JMODEL, YV, IT, text); });
}

bool WriteModelFile(Context& c, ModelText text) {
  const COrvaneView& v = c.view;
  return writeModelFile(c, v.m_dlgNewModel.m_name, v.m_dlgGeneralDescr, v.JMODEL, v.YV, v.m_IT, text);
}

// The fields work on the members of d, where OnSaveModelAs then reads the answers, so d must
// outlive the form.
FormSpec newModelForm(CNewModelDlg& d) {
  FormSpec form;
  form.dialogId = 148;
  form.caption = "New MODEL file";
  form.row().string(1000, d.m_name, "Save this new MODEL file under the name :", kNameLength);
  form.row().check(1034, d.m_continue, "Mark this box if you want to continue the calculations with this new MODEL file");
  return form;
}

void OnSaveModelAs(Context& c) {
  COrvaneView& v = c.view;
  CNewModelDlg& n = v.m_dlgNewModel;
  // Taken before the dialog runs, since the form writes into n itself.
  const CNewModelDlg before = n;
  FormSpec form = newModelForm(n);
  if (!c.ui.showDialog(form)) return;  // cancelled: nothing written
  const CGeneralDescrDlg& h = v.m_dlgGeneralDescr;
  // The range test comes first because modelFileText needs a valid NNN. With a count outside it no
  // question is asked, and WriteModelFile below refuses with its message.
  if (h.NNN >= 1 && h.NNN <= kMaxLayers &&
      !mayReplace(c, n.m_name, modelFileText(h, v.JMODEL, v.YV, v.m_IT, ModelText::View))) {
    n = before;  // the file is kept, and the command changes nothing
    return;
  }
  if (n.m_continue == 1) v.m_dlgModel.m_strModelFile = n.m_name;
  // Has to be a named variable: it must still exist while WriteModelFile runs, and a temporary
  // would be gone by then.
  const Consent asked(c, {n.m_name});  // the user has answered for this file
  WriteModelFile(c);
}

// There are three ways out of the reading: a refused count returns with the view's model
// untouched, an early end stores what was read up to there, and a full reading stores everything.
ModelRead ReadModelFile(Context& c, const std::string& name, const std::string& shown) {
  COrvaneView& v = c.view;
  const std::string as = shown.empty() ? name : shown;
  LineReader in;
  if (!in.open(c.file(name))) {
    c.ui.message(std::string(msg::kNoModelFile) + "\n" + notOpenedText(c, name, as));
    markUnread(c, name, 0, {});
    return ModelRead::Nothing;
  }
  in.nameAs(as);
  // Read into copies: a model refused at its limits leaves the tables.
  CGeneralDescrDlg h = v.m_dlgGeneralDescr;
  ParamTable YV = v.YV;
  LayerIntTable IT = v.m_IT;
  int JMODEL = v.JMODEL;
  // Tells an end before JMODEL from a later one: the first gives Nothing, the second Part.
  bool kindRead = false;
  struct Refused {
    bool said = true;  // the refusal is said (a count outside the tables); else the reader noted it
  };
  // Kept outside the exception because the same text is shown at once and later passed to
  // markUnread.
  std::string refusedCount;  // the message of a count outside the tables
  // Both bounds are allowed values: with 1 to 80, a count of 80 passes and 81 is reported and
  // thrown.
  auto limit = [&](const char* what, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return;
    refusedCount = cfmt(msg::kModelLimit.data(), as.c_str(), in.linesRead(), what, value, lo, hi);
    c.ui.message(refusedCount);
    throw Refused{};
  };
  auto cells = [&YV](int r) { return YV.at(static_cast<size_t>(r)).data(); };
  // The whole numbers of the file are written back with "%u": counts, flags
  // and kinds, none below 0.
  using Slot = LineReader::Slot;
  auto layer = [](const char* what, int N) { return cfmt("%s of layer %d", what, N); };
  // Holds an early end beyond its handler, so that the code after the try block can report it and
  // still store the lines taken.
  std::optional<SettingsEnd> end;
  try {
    JMODEL = in.twoDigits("JMODEL");
    kindRead = true;
    in.skip("the title PARAMETERS OF SUBLAYERS");
    // NNN says how many lines each table holds: a refused NNN leaves the
    // model unread.
    if (!in.value(h.NNN, "NNN")) throw Refused{false};
    // Comes before NNN is first used as an index, which happens as early as HKMAX, stored in row
    // NNN+1.
    limit("NNN", h.NNN, 1, kMaxLayers);
    const int NNN = h.NNN;
    in.row({Slot::unsignedInt(h.N1N), Slot::unsignedInt(h.N2N)}, "N1N,N2N");
    in.unsignedValue(h.NRN, "NRN");
    in.unsignedValue(h.INORM, "INORM");
    in.unsignedValue(h.ISQ, "ISQ");
    in.value(cells(NNN + 1)[v.m_nMultSlots + 1], "HKMAX");
    in.value(h.NM, "NM");
    // multipletRow adds 1 to NM to get a number of slots; a negative NM would turn into a huge
    // unsigned count there, and one above 8 would ask for more slots than the row has.
    limit("NM", h.NM, 0, kMaxMultiplets);
    in.unsignedValue(h.IBHF, "IBHF");
    in.skip("the title of the layer table");
    if (JMODEL <= 1) in.onEnd(std::string(msg::kInvalidGran1));
    for (int N = 1; N <= NNN; ++N) {
      float* y = cells(N);
      int* k = IT.at(static_cast<size_t>(N)).data();
      // The leading number is read without being stored: the position of the line, not the number
      // printed on it, decides which layer it fills.
      in.row({Slot::number(), y[1], y[2], y[3], y[17], y[18], y[19], Slot::unsignedInt(k[1]),
              Slot::unsignedInt(k[2]), Slot::unsignedInt(k[3])},
             layer("the line (H1A to KSTEP)", N));
    }
    if (JMODEL <= 1) {
      // Each place reports a file that ends before the check that follows it.
      in.skip("the title of the multiplet densities");
      in.onEnd(std::string(msg::kInvalidGran2));
      // Thirteen values from cell 4 reach cell 16, just short of the layer table's cells 17 to 19.
      for (int N = 1; N <= NNN; ++N) in.numberedRow(cells(N) + 4, 13, layer("the densities and angles", N));
      in.skip("the title of the S(K) ratios");
      in.onEnd(std::string(msg::kInvalidGran3));
      // The weights and the hyperfine lines hold NM values for the engines,
      // and may end in their label after them.
      auto multipletRow = [&](int r, const std::string& what) {
        std::vector<Slot> slots{Slot::number()};
        for (float& x : std::span(cells(r) + 1, kMaxMultiplets)) slots.emplace_back(x);
        in.row(slots, what, 1 + static_cast<size_t>(h.NM));
      };
      multipletRow(NNN + 1, "the S(K) ratios");
      in.onEnd(std::string(msg::kInvalidGran4));
      in.skip("the title of the hyperfine parameters");
      in.onEnd(std::string(msg::kInvalidGran5));
      const char* hyperfine[5] = {"Bhf(T)", "dBhf(T)", "IS(mm/s)", "EFG(mm/s)", "GRd(mm/s)"};
      for (int r = NNN + 2; r <= NNN + 6; ++r)
        multipletRow(r, cfmt("the line %s", hyperfine[r - NNN - 2]));
      in.onEnd(std::string(msg::kInvalidGran6));
      in.skip("the title of the angular parameters");
      in.onEnd(std::string(msg::kInvalidGran7));
      const char* angular[5] = {"Beta", "Gamma", "Random", "Plane", "Wid"};
      // Row NNN+7 is not in the file and keeps the view's values, since YV began as a copy. Unlike
      // the rows above, these are asked for all eight values whatever NM is.
      for (int r = NNN + 8; r <= NNN + 12; ++r)
        in.numberedRow(cells(r) + 1, kMaxMultiplets, cfmt("the line %s", angular[r - NNN - 8]));
      in.onEnd(std::string(msg::kInvalidParametersFile));
      in.skip("the title of the interface kinds KINDV");
      in.onEnd(std::string(msg::kInvalidG8));
      for (int N = 1; N <= NNN; ++N) {
        std::vector<Slot> kinds{Slot::number()};
        for (int& k : std::span(IT.at(static_cast<size_t>(N)).data() + 4, kMaxMultiplets))
          kinds.push_back(Slot::unsignedInt(k));
        in.row(kinds, layer("KINDV", N));
      }
      in.onEnd(std::string(msg::kInvalidG9));
      in.skip("the title of the interface parameters ZDV");
      in.onEnd(std::string(msg::kInvalidG10));
      for (int N = 1; N <= NNN; ++N) in.numberedRow(cells(N) + 20, kMaxMultiplets, layer("ZDV", N));
      in.onEnd(std::string(msg::kInvalidG9));
      in.skip("the title of the asymmetry parameters");
      in.onEnd(std::string(msg::kInvalidG10));
      const char* asymmetry[5] = {"A_eta", "A_gal", "A_alfa", "A_beta", "A_gama"};
      // Serves both texts of this block, since the eight values come before the label where there
      // is one.
      for (int r = NNN + 13; r <= NNN + 17; ++r)
        in.numberedRow(cells(r) + 1, kMaxMultiplets, cfmt("the line %s", asymmetry[r - NNN - 13]));
    }
  } catch (const Refused& r) {
    if (r.said)
      sayReading(c, in, nullptr);
    else  // NNN, the first value of the file
      c.ui.message(in.refusals().back() + " " + std::string(msg::kModelNotRead));
    // The model after the refused count is not read.
    markUnread(c, name, in.linesRead(), r.said ? refusedCount : in.refusals().back() + " " + std::string(msg::kModelNotRead));
    // Returns before the copies are stored, so the JMODEL and header values already read are
    // dropped with them.
    return ModelRead::Nothing;
  } catch (const SettingsEnd& e) {
    // Copied because e ends with this handler. An early end is no refusal: control goes on to the
    // storing below.
    end = e;
  }
  sayReading(c, in, end ? &*end : nullptr);
  markReading(c, name, in, end ? &*end : nullptr);
  if (!kindRead) return ModelRead::Nothing;
  v.JMODEL = JMODEL;
  // HKMAX is missing from these fields because it travels inside YV.
  v.m_dlgGeneralDescr.NNN = h.NNN;
  v.m_dlgGeneralDescr.N1N = h.N1N;
  v.m_dlgGeneralDescr.N2N = h.N2N;
  v.m_dlgGeneralDescr.NRN = h.NRN;
  v.m_dlgGeneralDescr.INORM = h.INORM;
  v.m_dlgGeneralDescr.ISQ = h.ISQ;
  v.m_dlgGeneralDescr.NM = h.NM;
  v.m_dlgGeneralDescr.IBHF = h.IBHF;
  v.YV = YV;
  v.m_IT = IT;
  // After Part, the cells beyond the end hold what the view had before, as the copies started from
  // it.
  return end ? ModelRead::Part : ModelRead::Whole;
}

}  // namespace orv::fe
