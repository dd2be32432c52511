#include "frontend/core/execfile.h"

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
  if (!c.platform.exists(c.file(v.g_strSpcInp))) c.ui.message(msg::kNoSpcInput);
  if (!c.platform.exists(c.file(v.g_strReflInp))) c.ui.message(msg::kNoReflInput);
  if (!c.platform.exists(c.file(v.g_strCemsInp))) c.ui.message(msg::kNoCemsInput);
}

}  // namespace orv::fe
