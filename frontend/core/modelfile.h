// The model file as the front-end writes and reads it: the LAYSPC.INF layout
// the engines read (every value line begins with its values; the rest is
// comment).
//
// Written from the General description's header values, JMODEL and the
// tables: line 1 JMODEL; a title; NNN; N1N N2N; NRN; INORM; ISQ; HKMAX
// (YV[NNN+1][9]); NM; IBHF; the layer header and one line per layer
// (H1A, the two susceptibility parts, ZD1, ZD2, WIDTH; KIND1, KIND2, KSTEP).
// With JMODEL 2 or more the file ends there (11 + NNN lines). Otherwise the
// density block (V of 8 multiplets and BE GA RAND PLAN WID per layer), the
// S(K) row, the five hyperfine rows, the five angular rows, the KINDV block,
// the ZDV block and the five asymmetry rows follow: 34 + 4 NNN lines. Every
// multiplet row carries all 8 slots whatever NM is; row NNN+7 is not
// written. The file ends with a line end.
//
// Two texts: the view's, and Create MODEL's, which differs in the layer and
// density headers and writes the asymmetry block like the hyperfine rows,
// with labels. Both write what the tables hold; Create MODEL passes tables it
// has filled from its dialogs. Each value has the decimals and width of its
// field, but a value those decimals would change (-5.2305 in a field of 3
// decimals) is written in its shortest exact text instead (cformat.h), so
// rewriting a model never changes a value.
//
// Reading back: JMODEL from line 1 ("%2u": at most two digits; a line without
// a number, as the engines write LAYSPC.RES, gives 0), then the values in the
// order above; with JMODEL 2 or more only the header and the layers are read
// and the multiplet cells keep their values. A model whose NNN is outside
// 1..80 or NM outside 0..8 is not read: a message names the file, the line,
// the value and the limit, and the tables stay as they were. A file that ends
// early ends the program with "Invalid parameters file" or the variant of its
// place ("... gran1" at the density header, "... gran2" up to the S(K)
// header, and so on to "G10 ..." in the asymmetry rows).
#pragma once

#include <string>

#include "frontend/core/context.h"

namespace orv::fe {

enum class ModelText {
  View,         // WriteModelFile from the view's tables
  CreateModel,  // Create MODEL
};

std::string modelFileText(const CGeneralDescrDlg& h, int JMODEL, const ParamTable& YV, const LayerIntTable& IT,
                          ModelText text);

// Writes a model file from a header and tables, in either text. Refuses,
// with a message, an NNN the tables do not hold, and says when the file
// cannot be written.
bool writeModelFile(Context& c, const std::string& name, const CGeneralDescrDlg& h, int JMODEL, const ParamTable& YV,
                    const LayerIntTable& IT, ModelText text);

// Command 32822 (with the view's text): writes the model held in the view
// under m_dlgNewModel.m_name.
bool WriteModelFile(Context& c, ModelText text = ModelText::View);

// The New MODEL file dialog (148).
FormSpec newModelForm(CNewModelDlg& d);

// Command 32823: the New MODEL file dialog (cancelled, the command ends);
// before a file of that name with other content is replaced, the user is
// asked, and No ends the command with the dialog's record as it was. When
// its box is marked, the new name becomes the model file of the Model of the
// sample dialog; then the model is written under the new name.
void OnSaveModelAs(Context& c);

// What ReadModelFile took of a model file.
enum class ModelRead {
  Nothing,  // it cannot be opened, is empty, or its counts are beyond the tables (said)
  Part,     // it ends early (said): JMODEL and the lines before the end are taken
  Whole,
};

// Reads a model file into JMODEL, the General description's header values,
// YV and m_IT. A file that cannot be opened is said with "CAN NOT FIND
// theoretical model FILE" and the file; counts beyond the tables are said
// and nothing is taken; a file that ends early is said with the message of
// its place ("Invalid parameters file gran1" ...) and what stands before the
// end is taken, the rest keeping its values. `shown` is how the messages
// name the file ("film.inf (named in FILEM.INP, line 1)"); empty: its name.
ModelRead ReadModelFile(Context& c, const std::string& name, const std::string& shown = {});

}  // namespace orv::fe
