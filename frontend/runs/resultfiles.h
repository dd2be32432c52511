// Readers of the files the engines leave in the working directory, as the
// display commands load them. Each gives the values of its file and knows
// nothing of the view; a file that cannot be opened gives nothing. Each also
// counts what it could not read (Unread), so the display command can say it.
// A byte-order mark at the start of a file is passed over (readText), and a
// number beyond the range of a float (1e39) is no number.
//
// Line files (the curves, RESULT.res, CEMfit.res): one point per line. A
// line's values are its leading numbers, separated by blanks or tabs, in the
// C conventions (a value too large for its fixed field stands in exponent
// form, 0.1234E+11 or 1.234E+10); the first word that is not a number ends
// them. Blank lines are passed over. A line that does not hold the numbers
// its point needs (text, a field of asterisks, a NaN, a line cut short) is
// passed over and counted; every other line is a point, the last one also
// without a final line end. At most `capacity` points are read; the rest of
// the file is not looked at.
//
// Stream files (RESULTI.res, ANGLE.RES, EpsCEM.res, the CEMS counts, the
// depth profiles): numbers one after another, any number per line, up to the
// first word that is not a number; that word, when it comes before the
// numbers the file should hold, is what could not be read.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv::fe {

// What a reader could not read of a file it opened.
struct Unread {
  int lines = 0;          // lines passed over (line files); 1 at a stream file's stop
  int firstLine = 0;      // the first of them, counted from 1; 0 when all was read
  std::string firstText;  // what stands there, at most 40 characters
  int lastLine = 0;       // the file's last line that holds anything
  int shortBy = 0;        // points the file should hold after its end
  // Line files: what the first line passed over holds, its leading numbers
  // and the word after them that is not a number (empty: the line ends
  // there), and what a line of the file needs ("a point needs 3").
  int firstNumbers = 0;
  std::string firstWord;
  const char* needs = "";
  bool any() const { return lines > 0 || shortBy > 0; }
};

// Three numbers per line: BUFFsp1.RES..BUFFsp4.RES (velocity mm/s, measured
// or 0, computed), BUFFEN1.RES..BUFFEN4.RES (velocity, s and p reflectivity),
// E_spcN.res (velocity, p and s absorption), N_Refl.res and PROMP2.res (angle
// mrad, measured or 0, computed).
using Point3 = std::array<float, 3>;
struct CurveFile {
  std::vector<Point3> points;
  Unread unread;
};
std::optional<CurveFile> readCurveFile(const std::filesystem::path& p, int capacity);

// CEMfit.res: velocity, measured (0..1, or 0 without a measured spectrum),
// fitted curve, then the partial spectra of the run's multiplets: the values
// of a line less 3, at most 8. A line needs its first three.
struct CemsPoint {
  float x = 0, exp = 0, fit = 0;
  std::array<float, 8> part{};  // multiplet k at [k-1]; 0 beyond `partials`
  int partials = 0;
};
struct CemsFitFile {
  std::vector<CemsPoint> points;
  Unread unread;
};
std::optional<CemsFitFile> readCemsFit(const std::filesystem::path& p, int capacity);

// RESULT.res of the spectra engines, by its lines: a line of three numbers
// (spectrum, angle mrad, merit) is one compared spectrum, the line of one
// number the total merit. The engines write the file empty when no spectrum
// is compared: no total then. Any other line is passed over (unread).
struct SpectraMerits {
  std::vector<Point3> spectra;
  std::optional<float> total;
  Unread unread;
};
std::optional<SpectraMerits> readSpectraMerits(const std::filesystem::path& p);

// The leading numbers of a stream file, at most `most`: RESULTI.res (prompt,
// delayed, total merit), ANGLE.RES (the glancing angles, mrad), EpsCEM.res
// (the CEMS merit), the CEMS experimental file (counts per channel). A word
// that is not a number before `most` values stops the reading (unread).
struct Numbers {
  std::vector<float> values;
  Unread unread;
};
std::optional<Numbers> readNumbers(const std::filesystem::path& p, int most);

// A measured reflectivity curve (X-ray or nuclear): line 1 the number of
// points (its first value; the rest of the line is comment), then one point
// per line, angle (mrad) and intensity. Points are read up to the count, the
// capacity and the end of the file, whichever comes first; a line without
// its two numbers is passed over and counted, as in a line file. `valid` is
// false when the file ends after its first line or that line holds no count.
struct MeasuredCurve {
  bool valid = false;
  std::vector<float> x, y;
  Unread unread;
};
std::optional<MeasuredCurve> readMeasuredCurve(const std::filesystem::path& p, int capacity);

// EL_mod.RES: the two depths (nm) of the first period of the repeated block,
// the number of profile points, then per point the depth (nm) and the real
// and imaginary electronic susceptibility. Points are read up to the count
// and `capacity`; `declared` is the count the file gives. A header that
// cannot be read, or a word that is not a number before the points within
// the capacity are read, is unread.
struct ElProfile {
  float z1 = 0, z2 = 0;
  int declared = 0;
  std::vector<float> depth, re, im;
  Unread unread;
};
std::optional<ElProfile> readElProfile(const std::filesystem::path& p, int capacity);

// MODELN.RES: the two depths, then 1, NM and the number of points, then per
// point the depth and the densities of the NM multiplets. NM above 8 is read
// as 8 (the densities after the eighth are passed over).
struct HfProfile {
  int multiplets = 0;
  int declared = 0;
  std::vector<float> depth;
  std::vector<std::array<float, 8>> dens;
  Unread unread;  // as in ElProfile
};
std::optional<HfProfile> readHfProfile(const std::filesystem::path& p, int capacity);

}  // namespace orv::fe
