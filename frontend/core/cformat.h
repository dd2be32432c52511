// Numbers in the settings files, always in the C conventions.
//
// The files keep their printf formats letter for letter, but the process
// locale never reaches them: a GUI takes over the user's locale, and under a
// German one printf("%f") writes "3,500000" and sscanf reads "3.25" as 3. So
// every value is formatted by vsnprintf under a C numeric locale held for the
// duration of the call (per thread, newlocale/uselocale), and parsed with
// std::from_chars, which knows no locale.
//
// Re-entrant and thread-safe; nothing here touches the process locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace orv::fe {

// printf into a string, C conventions.
std::string cfmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vcfmt(const char* format, std::va_list args);

// The shortest text that reads back as the same float: "0.04", "1e-06", "12".
std::string shortest(float v);

// A float written with a fixed-point format of the settings files ("%f",
// "%.1f", "%.2f", "%.5f"). Where that text would read back as another float
// (0.04 under "%.1f" is 0.0), the shortest exact text is written instead, so
// writing a file never changes a value; values the format holds are written
// as the format says. `format` holds no width ("%.4f"); a width right-aligns
// the text in that many characters, as "%10.4f" does.
std::string fixedExact(const char* format, float v, int width = 0);

// Counts, on this thread and while it lives, the values that are not finite
// given to fixedExact or finiteArg. A writer of a settings file builds its
// text under one and writes nothing when it met any (writeSettingsOrSay), so
// that no file gets "inf" or "nan" where a value stands: no reader of the
// files, the engines' included, takes them.
class NonFiniteCount {
 public:
  NonFiniteCount();
  ~NonFiniteCount();
  NonFiniteCount(const NonFiniteCount&) = delete;
  NonFiniteCount& operator=(const NonFiniteCount&) = delete;
  int values() const { return values_; }
  // A value that is not finite was formatted (counted by the innermost one).
  static void note();

 private:
  NonFiniteCount* outer_;
  int values_ = 0;
};

// A float widened for a printf format of a settings file; counted when it is
// not finite.
double finiteArg(float v);

// A whole token as a number, C conventions: decimal or exponent notation, a
// leading '+' or '-', a Fortran D exponent. Infinities, NaNs, hex and
// anything after the number are refused.
bool parseReal(std::string_view token, double& v);
// A whole token as an integer; a real is taken by its integer part (toward
// zero), as the engines take it. Values beyond int are refused.
bool parseInt(std::string_view token, int& v);

// A whole token for a whole-number field of a settings file: a number as
// parseReal takes it, its integer part within the range of an int. A whole
// number written with a point or an exponent ("12.0", "1.2E1") is that
// number. A number with a fraction ("2.5", "-3.7") is taken by its integer
// part toward zero where `fractions` is Fractions::Truncated, as the engines
// take the lines they read, and is Fraction where it is Refused. A number
// whose integer part lies beyond an int (99999999999, 1e39, 1e999) is
// BeyondRange; a word, "nan", "inf" or a value too small for a double
// (1e-999) is NotANumber. `v` changes only with Value.
enum class Fractions { Truncated, Refused };
enum class WholeText { Value, Fraction, BeyondRange, NotANumber };
WholeText parseWhole(std::string_view token, int& v, Fractions fractions);

// A whole token as a single-precision value, as the engines read their REAL
// fields: a number as parseReal takes it and within the range of a float
// (magnitude at most 3.4028235e38). A decimal number beyond it (1e39, 1e308,
// 1e999) is BeyondRange, not a value: converted, it would be infinite. A
// value too small for a double (1e-999) is no number here, as for parseReal.
enum class FloatText { Value, BeyondRange, NotANumber };
FloatText parseFloat(std::string_view token, float& v);

}  // namespace orv::fe
