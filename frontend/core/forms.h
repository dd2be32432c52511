// The dialogs of the experiments, the model-file pointer, the working
// directory and model creation, as data (form.h). The records are in
// dialogs.h; the New MODEL file dialog is in modelfile.h.
//
// Limits the dialogs hold the user to, with the platform's messages:
//  - names that reach an engine (experiment files, model files) at most 32
//    characters, since the engines read only 32; blanks are allowed;
//  - m_nExpSpectra 0..4, m_nRefSpectra 1..4, NNN 1..80, NM 0..8.
// The labels keep the program's own texts ("max 50" layers included).
//
// The File and Browser buttons ask the user through `pick`, which the
// commands give (the file dialogs open in the working directory, and only
// the picked name without its folder fills the field).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frontend/core/dialogs.h"
#include "frontend/core/form.h"

namespace orv::fe {

// Filters of the file buttons: data files, and model files.
inline constexpr const char* kDataFilter = " Hi (*.dat)|*.dat| Inf (*.txt)|*.txt|All(*.*)|*.*||";
inline constexpr const char* kModelFilter = " Hi (*.inf)|*.inf| Inf (*.txt)|*.txt|All(*.*)|*.*||";

// Asks for a file with a filter; the text for the field, nothing when
// cancelled.
using FilePick = std::function<std::optional<std::string>(const std::string& filter)>;

// "LOAD experiment" (130).
FormSpec loadExpForm(CLoadExpDlg& d, const FilePick& pick = {});
// "Model of the sample" (132).
FormSpec modelForm(CModelDlg& d, const FilePick& pick = {});
// "Set up the directory name" (131); `browse` asks for a folder.
FormSpec directoryForm(CDirectoryDlg& d, std::function<std::optional<std::string>()> browse = {});
// The create-model query (151).
FormSpec createModelQueryForm(CCreateModelQueryDlg& d);
// "General description" (140).
FormSpec generalDescrForm(CGeneralDescrDlg& d);
// Multiplet parameters (141).
FormSpec multipletForm(CMultipletDlg& d);
// "Layer parameters" (146).
FormSpec layerParamsForm(CLayerParamsDlg& d);
// The "F I T   ?" query (149) of the calculate commands; its OK button reads
// "Run".
FormSpec fitQueryForm(CFitQueryDlg& d);
// "Stop calculations" (135): the value for STOP.INP, 0 or above (it is
// written as an unsigned number, and the engines read it as an integer).
FormSpec stopForm(CStopDlg& d);

}  // namespace orv::fe
