#include "frontend/core/context.h"

#include <cstdio>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

bool writeFile(const std::filesystem::path& p, std::string_view bytes) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool writeFileOrSay(Context& c, const std::filesystem::path& p, std::string_view bytes) {
  if (writeFile(p, bytes)) return true;
  c.ui.message(cfmt(msg::kCannotWrite.data(), p.string().c_str()));
  return false;
}

bool copyFileOrSay(Context& c, const std::string& from, const std::string& to) {
  if (c.platform.copy(c.file(from), c.file(to))) return true;
  c.ui.message(cfmt(msg::kCannotCopy.data(), from.c_str(), to.c_str()));
  return false;
}

std::optional<std::string> readFileBytes(const std::filesystem::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char buffer[1 << 14];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return std::nullopt;
  return bytes;
}

bool mayReplace(Context& c, const std::string& name, std::string_view bytes) {
  const std::filesystem::path p = c.file(name);
  if (!c.platform.exists(p)) return true;
  const std::optional<std::string> held = readFileBytes(p);
  if (held && *held == bytes) return true;
  return c.ui.ask(cfmt(msg::kReplaceFile.data(), name.c_str()));
}

std::string notOpenedText(Context& c, const std::string& name, const std::string& shown) {
  std::error_code ec;
  const msg::Text why = std::filesystem::is_directory(c.file(name), ec) ? msg::kFileIsFolder : msg::kFileNotOpened;
  return cfmt(why.data(), shown.c_str());
}

void sayReading(Context& c, const LineReader& in, const SettingsEnd* end) {
  std::string text = end ? shortFileText(*end) : std::string();
  for (const std::string& r : in.refusals()) text += (text.empty() ? "" : "\n") + r;
  for (const std::string& r : in.decimalCommas()) text += (text.empty() ? "" : "\n") + r;
  if (!text.empty()) c.ui.message(text);
}

SettingsRead readSettingsFile(Context& c, const std::string& name, std::string_view missing,
                              const std::function<void(LineReader&)>& read) {
  LineReader in;
  if (!in.open(c.file(name))) {
    c.ui.message(missing);
    return SettingsRead::Missing;
  }
  try {
    read(in);
  } catch (const SettingsEnd& e) {
    sayReading(c, in, &e);
    return SettingsRead::Ended;
  }
  sayReading(c, in, nullptr);
  return SettingsRead::Whole;
}

std::optional<std::string> finiteText(Context& c, const std::string& name, const std::function<std::string()>& make) {
  NonFiniteCount count;
  std::string text = make();
  if (count.values() == 0) return text;
  c.ui.message(cfmt(msg::kNotWrittenNotFinite.data(), name.c_str()));
  return std::nullopt;
}

bool writeSettingsOrSay(Context& c, const std::string& name, const std::function<std::string()>& make) {
  const std::optional<std::string> text = finiteText(c, name, make);
  return text && writeFileOrSay(c, c.file(name), *text);
}

std::string engineNotFoundText(Context& c, const std::string& name, std::string_view first,
                               const std::string& shown) {
  const std::filesystem::path workDir = c.view.m_dlgDirectory.m_dir;
  return std::string(first) + "\n" +
         cfmt(msg::kEngineLookedFor.data(), (shown.empty() ? name : shown).c_str(),
              c.platform.engineSearch(name, workDir).c_str());
}

void makeWorkDirCurrent(Context& c) { c.platform.setCurrentDir(c.view.m_dlgDirectory.m_dir); }

void EditFileAndWait(Context& c, const std::string& name) {
  c.platform.editAndWait(c.file(name));
  makeWorkDirCurrent(c);
}

}  // namespace orv::fe
