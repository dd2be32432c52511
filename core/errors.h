// The ways a run ends early. Each carries the whole message for the console;
// the program's frame prints it and exits with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// A missing input file, a file that ends before a needed value, text where a
// number is needed, or a value beyond a fixed capacity of the engines.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A result file that cannot be created or written.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A hard limit reached during the run; the message is printed as it stands
// (e.g. " Number of sublayers is larger than Nmax!").
class RunStop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stop of a stack deeper than the sublayer limit: the message as it
// stands, and the number of sublayers the model needs, which the program's
// frame reports with the name of the model file.
class SublayerLimit : public RunStop {
 public:
  SublayerLimit(const char* message, int needed) : RunStop(message), needed_(needed) {}
  int needed() const { return needed_; }

 private:
  int needed_;
};

}  // namespace orv
