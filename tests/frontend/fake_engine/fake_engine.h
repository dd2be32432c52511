// The fake engine's files, shared by the fake itself and the tests that read
// what it found.
//
// fake_calls.log, in the directory the fake ran in, holds one record per
// start, appended at the start before the plan runs:
//   call <n>             the call number: 1 + the records already in the log
//   name <text>          the base name of argv[0]
//   cwd <text>           its current directory
//   argc <n>
//   stdin <state>        eof | data | blocks (nothing to read, not at end) | closed
//   file <text>          one line per file of the directory at the start, sorted
//   stop <bytes>         STOP.INP byte for byte, or the line "no-stop" without one
//   next <bytes>         NEXT.INP byte for byte, or the line "no-next" without one
//   end
// Texts are escaped so that each stays on its line: a backslash, line end,
// carriage return and tab as \\ \n \r \t, other control bytes as \xHH.
//
// fake_plan.txt, in the same directory, tells each call what to do: one step
// per line, "<calls> <action> [argument]", blank lines and lines starting
// with # skipped. <calls> is * (every call), n, n- (call n and later) or n-m,
// counted over every start of the fake in the directory; "@<name>" after it
// keeps the step to the starts under that name (the base name of argv[0]: a
// link to the fake named like an engine stands for that engine, "*@spc").
// A call runs the steps that match it in the order of the file, then exits
// with status 0. The argument is the rest of the line after the blanks that
// follow the action (a leading blank of a text is written \x20).
//   copy <result> <source>  copies the file <source> (absolute, or relative to
//                           the directory, blanks allowed) to <result> in the
//                           directory (a name without blanks)
//   print <text>            writes the text and a line end to standard output
//   eprint <text>           the same to standard error
//   sleep <ms>
//   wait-stop [<ms>]        waits until STOP.INP starts with the integer 0;
//                           gives up after <ms> (default 60000) with status 97
//   write-stop <text>       replaces STOP.INP by the text ("\x200 \n" is " 0 \n")
//   remove-stop             deletes STOP.INP
//   exit <status>           ends at once with that status
//   signal <number>         ends at once by that signal (no core file)
//   merits <file> <rule> [<numbers>]
//                           writes a merit file from the layer thicknesses of
//                           the model named on line 1 of FILEM.INP, by a rule
//                           of the fake (see meritRules in fake_engine.cpp)
// Texts of print, eprint and write-stop take the escapes above. A plan the
// fake cannot follow ends it with status 99 and a message on standard error.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fake {

inline constexpr const char* kLog = "fake_calls.log";
inline constexpr const char* kPlan = "fake_plan.txt";

inline std::string escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

inline std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// One start of the fake, as its log tells it.
struct Call {
  int call = 0;
  std::string name;
  std::string cwd;
  int argc = -1;
  std::string stdinState;
  std::vector<std::string> files;
  std::optional<std::string> next;  // no value: NEXT.INP was not there
  std::optional<std::string> stop;  // no value: STOP.INP was not there

  bool had(const std::string& file) const {
    for (const auto& f : files) {
      if (f == file) return true;
    }
    return false;
  }
};

// The records of the log in `dir`; none when there is no log.
inline std::vector<Call> calls(const std::filesystem::path& dir) {
  std::vector<Call> out;
  std::ifstream in(dir / kLog, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? "" : unescape(line.substr(blank + 1));
    if (key == "call") {
      out.emplace_back();
      out.back().call = std::stoi(value);
    } else if (out.empty() || key == "end") {
      continue;
    } else if (key == "name") {
      out.back().name = value;
    } else if (key == "cwd") {
      out.back().cwd = value;
    } else if (key == "argc") {
      out.back().argc = std::stoi(value);
    } else if (key == "stdin") {
      out.back().stdinState = value;
    } else if (key == "file") {
      out.back().files.push_back(value);
    } else if (key == "next") {
      out.back().next = value;
    } else if (key == "stop") {
      out.back().stop = value;
    }
  }
  return out;
}

}  // namespace fake
