// What the window knows of each settings file and model file: whether it
// holds the file's values. A file it has not read since its start (or since
// the view was renewed), whose last reading ended early, or whose last
// reading left values unread past a refused one (a refused count, a refused
// cell of a row) holds values the window never read: a command that would
// write it over them asks first (mayOverwrite, context.h). A reading that
// takes every line, and every write the window makes of the file, make the
// window hold it again.
//
// Files are known by their whole path, so a file of another working
// directory is another file.
#pragma once

#include <map>
#include <set>
#include <string>

namespace orv::fe {

struct FileMark {
  bool held = false;  // the window holds every value of the file
  int line = 0;       // not held: the line where the last reading stopped or refused (0: never read)
  std::string why;    // not held: what that reading said there
};

struct FileMarks {
  std::map<std::string, FileMark> marks;  // by whole path; a file not listed was not read
  // Files the user has agreed to have replaced for the command under way
  // (Start from zero asks once for all of its files).
  std::set<std::string> consented;

  void clear() {
    marks.clear();
    consented.clear();
  }
};

}  // namespace orv::fe
