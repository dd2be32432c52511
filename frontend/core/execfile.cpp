#include "frontend/core/execfile.h"

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

std::string nameLine(const std::string& name) {
  const size_t end = name.find_last_not_of(' ');
  return name.substr(0, end == std::string::npos ? 0 : end + 1) + " \n";
}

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
  v.g_strSpcExe = in.wholeLine("the name of the spectra engine");
  v.g_strSpcInp = in.wholeLine("the name of the calculation options file");
  v.g_strNuclExe = in.wholeLine("the name of the nuclear engine");
  v.g_strReflInp = in.wholeLine("the name of the reflectivity options file");
  v.g_strXrayExe = in.wholeLine("the name of the X-ray engine");
  v.g_strCemsExe = in.wholeLine("the name of the CEMS engine");
  v.g_strCemsInp = in.wholeLine("the name of the CEMS options file");
}

bool ReadExecFile(Context& c) {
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
  bool named = false;
  LineReader in;
  if (in.open(c.file(kExecFile))) {
    try {
      for (int k = 1; k < line; ++k) in.skip();
      named = in.wholeLine() == name;
    } catch (const SettingsEnd&) {
    }
  }
  const std::string shown = named ? cfmt(msg::kNamedIn.data(), name.c_str(), kExecFile, line) : name;
  return std::string(first) + "\n" + notOpenedText(c, name, shown);
}

}  // namespace orv::fe
