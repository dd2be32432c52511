/*
 * Turns the view's seven names into the text of EXEC.INP, reads them back, and words the messages
 * about engines and option files that cannot be found. Writing and reading share one line order,
 * which the line constants repeat, so a change to one must be made in all three. The messages open
 * EXEC.INP again when they are built, so they tell what it holds at that moment, which may differ
 * from the names in the view.
 */
#include "frontend/core/execfile.h"

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

// Trailing blanks are cut first, so "Gostrin  " becomes "Gostrin" with one blank and the line end.
// An empty or all-blank name still gives a line, which keeps the names after it on their own line
// numbers.
std::string nameLine(const std::string& name) {
  const size_t end = name.find_last_not_of(' ');
  return name.substr(0, end == std::string::npos ? 0 : end + 1) + " \n";
}

// What line `line` of EXEC.INP says of the name `name`, read as readExecNames
// reads it.
enum class ExecLine { Names, NamesAnother, Ends, FileMissing };
ExecLine execLine(Context& c, const std::string& name, int line) {
  LineReader in;
  if (!in.open(c.file(kExecFile))) return ExecLine::FileMissing;
  try {
    for (int k = 1; k < line; ++k) in.skip();
    return in.wholeLine() == name ? ExecLine::Names : ExecLine::NamesAnother;
  } catch (const SettingsEnd&) {
    return ExecLine::Ends;
  }
}

// The EXEC.INP line of each engine.
struct EngineLine {
  std::string COrvaneView::*engine;
  int line;
};
// Pairs each engine member with its line, so engineShown can go from the member it is given to the
// line to check.
constexpr EngineLine kEngineLines[] = {{&COrvaneView::g_strSpcExe, kSpcExeLine},
                                       {&COrvaneView::g_strNuclExe, kNuclExeLine},
                                       {&COrvaneView::g_strXrayExe, kXrayExeLine},
                                       {&COrvaneView::g_strCemsExe, kCemsExeLine}};

}  // namespace

std::string execFileText(const COrvaneView& v) {
  std::string t = "            Executable and input files  \n";
  for (const std::string* name : {&v.g_strSpcExe, &v.g_strSpcInp, &v.g_strNuclExe, &v.g_strReflInp, &v.g_strXrayExe,
                                  &v.g_strCemsExe, &v.g_strCemsInp})
    t += nameLine(*name);
  t += " \n";
  t += " \n";
  t += " COMMENTS  \n";
  t += " Instead of <Gostrin>  it could be   <GostrinSx> \n";
  t += " Instead of <Pellam>  it could be   <PellamSx> \n";
  t += " Instead of <Tobrik>  it could be   <TobrikSx>   or   <TobrikGr>  \n";
  t += " Instead of <Varnel>     it could be   <VarnelSx>  \n";
  return t;
}

void readExecNames(LineReader& in, COrvaneView& v) {
  in.skip("the title line");
  // Each name is assigned only after its line was read, so an early end leaves this member and the
  // later ones as they were.
  v.g_strSpcExe = in.wholeLine("the name of the spectra engine");
  v.g_strSpcInp = in.wholeLine("the name of the calculation options file");
  v.g_strNuclExe = in.wholeLine("the name of the nuclear engine");
  v.g_strReflInp = in.wholeLine("the name of the reflectivity options file");
  v.g_strXrayExe = in.wholeLine("the name of the X-ray engine");
  v.g_strCemsExe = in.wholeLine("the name of the CEMS engine");
  v.g_strCemsInp = in.wholeLine("the name of the CEMS options file");
}

bool ReadExecFile(Context& c) {
  // A file that ends early also counts as read here; only a missing one gives false.
  return readSettingsFile(c, kExecFile, msg::kNoExecInp, [&c](LineReader& in) { readExecNames(in, c.view); }) !=
         SettingsRead::Missing;
}

void checkOptionFiles(Context& c) {
  const COrvaneView& v = c.view;
  const struct {
    const std::string& name;
    msg::Text missing;
    int line;
  } files[] = {{v.g_strSpcInp, msg::kNoSpcInput, kSpcInpLine},
               {v.g_strReflInp, msg::kNoReflInput, kReflInpLine},
               {v.g_strCemsInp, msg::kNoCemsInput, kCemsInpLine}};
  for (const auto& f : files)
    if (!c.platform.exists(c.file(f.name))) c.ui.message(optionFileMissing(c, f.missing, f.name, f.line));
}

std::string optionFileMissing(Context& c, std::string_view first, const std::string& name, int line) {
  const bool named = execLine(c, name, line) == ExecLine::Names;
  const std::string shown = named ? cfmt(msg::kNamedIn.data(), name.c_str(), kExecFile, line) : name;
  return std::string(first) + "\n" + notOpenedText(c, name, shown);
}

std::string engineShown(Context& c, std::string COrvaneView::*engine) {
  const std::string& name = c.view.*engine;
  int line = 0;
  for (const EngineLine& e : kEngineLines)
    if (e.engine == engine) line = e.line;
  switch (line == 0 ? ExecLine::NamesAnother : execLine(c, name, line)) {
    case ExecLine::Names: return cfmt(msg::kNamedIn.data(), name.c_str(), kExecFile, line);
    case ExecLine::FileMissing: return cfmt(msg::kNotNamedMissing.data(), name.c_str(), kExecFile);
    case ExecLine::Ends: return cfmt(msg::kNotNamedEnds.data(), name.c_str(), kExecFile);
    case ExecLine::NamesAnother: break;
  }
  return name;
}

}  // namespace orv::fe
