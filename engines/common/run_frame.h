// The frame every engine program shares: the run clock, the protocol file,
// the names read from EXEC.INP and FILEM.INP, the stop file, and the way a
// run ends (normally with the time report, or early with a console message).
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/textout.h"
#include "engines/common/reader.h"

namespace orv {

struct RunFrame {
  std::string program;                          // "PellamSx", "Pellam", ...
  std::chrono::steady_clock::time_point start;  // monotonic: a run across midnight reports its true time
  Protocol protocol;                            // <program>.RES
  FileName FILINP;                              // calculation option file (EXEC.INP line 3)
  FileName reflName;                            // reflectivity option file (EXEC.INP line 5)
  FileName modelName;                           // model file (FILEM.INP line 1)
  int IFFF = 1;                                 // last value of STOP.INP: 0 = stop
};

}  // namespace orv
