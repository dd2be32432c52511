// The files that tell the engines what to compare with and which model to
// compute, and the measured spectra the front-end draws.
//
// FIL_exp.INP, the list of measured spectrum files of the spectra engines:
//    1          the number of files, "\t %u \n" (0: no measured spectra)
//    2..n+1     one file name per line, as it is, then the line end
// The engines take the first 32 characters of a name line and read nothing
// after the counted names. The lines there are the user's (a name parked for
// later, a note): a rewrite keeps them as they stood, and names that a
// smaller count no longer counts stay on the lines after the counted ones.
//
// FILEM.INP, the model-file pointer and the glancing angles:
//    1          the model-file name (m_dlgModel.m_strModelFile), then the line end
//    2          " \t %u \n", the number of reflectivity spectra m_nRefSpectra
//    3..6       the four angles m_fAngle1..4 in mrad, "\t %f \n" each, whatever
//               the number (exact where six decimals would change them)
// Every engine takes the first 32 characters of line 1 as the model file; the
// spectra engines read as many angles as they compute spectra.
//
// A measured spectrum file is the user's: one point per line, the velocity
// (mm/s) and the counts. Blanks, tabs and line ends all separate numbers, a
// last point without a line end counts, and the reading stops at the first
// text that is not a number or after 2048 points. The counts are normalised
// to 0..1 for the graph: (count - smallest) / (largest - smallest), with the
// largest taken from 0 up and the smallest from 1e8 down; Load exper passes
// over counts of 0 for the smallest, the settings reload does not. A spectrum
// whose largest count is 0, or equals the smallest, is left as read.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/context.h"

namespace orv::fe {

inline constexpr const char* kExpListFile = "FIL_exp.INP";
inline constexpr const char* kFilemFile = "FILEM.INP";
inline constexpr const char* kAngleFile = "ANGLE.RES";  // the glancing angles after a spectra run

// The list with `count` names of `names`. Given the text the file holds
// (`old`), every line after its first count+1 lines (blank lines before its
// count belong to the count's line) follows as it stood; with
// FilExpNames::AsTheyStand the name lines that `old` holds are written as they
// stand too, the names of `names` only where it holds none.
enum class FilExpNames { Given, AsTheyStand };
std::string filExpText(int count, const std::array<std::string, kSpectra>& names, std::string_view old = {},
                       FilExpNames kept = FilExpNames::Given);
std::string filemText(const CModelDlg& d);

// FIL_exp.INP with `count` (0..4) names of m_strSpcExp; the lines the file
// holds after them are kept (filExpText).
bool WriteFilExp(Context& c, int count, FilExpNames kept = FilExpNames::Given);

// FILEM.INP from the Model of the sample dialog; the model's number of
// spectra and angles (g_nSpectra, g_fAngle) follow the dialog.
bool WriteFilem(Context& c);

// ANGLE.RES into the Model of the sample dialog's angles: the first, and one
// more for each further spectrum shown (g_nShown), at most four; an angle the
// file does not hold stays. False when it is missing, said ("CAN NOT FIND
// FILE: ANGLE.res"); so is an angle beyond the range of a float, which stays
// too.
bool ReadAngleFile(Context& c);
// The same for a display command, which says what it could not read with
// its other losses: nothing is said here, the refusals are added to
// `refused`.
bool ReadAngleFile(Context& c, std::vector<std::string>& refused);

struct MeasuredSpectrum {
  std::vector<float> x, y;  // velocity (mm/s), counts
  struct {
    int line = 0;  // 0: none
    std::string text;
  } refused;  // a number beyond the range of a float, which ends the points
  struct {
    int lines = 0;      // lines passed over
    int firstLine = 0;  // the first of them, counted from 1
    std::string firstText;
  } damaged;  // lines of one number alone in a file of one point per line
};

// The points of a spectrum file (two numbers each, one word after another),
// at most kSpcPoints, up to the first word that is not a number or a number
// beyond the range of a float; nothing when the file cannot be opened. A
// byte-order mark at its start is passed over. A file whose lines mostly
// hold one point each (two numbers) is read one point per line: a line of
// one number alone, a point cut short, is passed over and counted
// (`damaged`), so that the points after it keep velocity and count apart.
std::optional<MeasuredSpectrum> readMeasuredSpectrum(const std::filesystem::path& p);

enum class SmallestCount {
  NonZero,  // Load exper: counts of 0 are passed over
  Any,      // the settings reload: zeros included
};
void normaliseCounts(std::vector<float>& y, SmallestCount rule);

// Reads spectrum k (1..4) from the file `name` of the working directory into
// the view's column k with its own point count, normalised. False when the
// file cannot be opened (the column keeps what it held). A spectrum of more
// than 1024 points is said once: the engines compare only the first 1024. So
// is a number beyond the range of a float, before which the spectrum ends.
bool loadMeasuredSpectrum(Context& c, int k, const std::string& name, SmallestCount rule);

}  // namespace orv::fe
