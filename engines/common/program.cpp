/*
 * Maps a Program to its name and its fit driver through switches without a default, so compilers
 * that warn about unhandled enumerators can flag a missing case.
 */
#include "engines/common/program.h"

namespace orv {

const char* programName(Program p) {
  switch (p) {
    case Program::PellamSx: return "PellamSx";
    case Program::Pellam: return "Pellam";
    case Program::GostrinSx: return "GostrinSx";
    case Program::Gostrin: return "Gostrin";
    case Program::VarnelSx: return "VarnelSx";
    case Program::Varnel: return "Varnel";
    case Program::TobrikGr: return "TobrikGr";
    case Program::TobrikSx: return "TobrikSx";
    case Program::Tobrik: return "Tobrik";
  }
  // Not null, because textsOf appends the result to a std::string.
  return "?";
}

FitDriver fitDriver(Program p) {
  switch (p) {
    case Program::PellamSx:
    case Program::GostrinSx:
    case Program::VarnelSx:
    case Program::TobrikSx: return FitDriver::Simplex;
    case Program::TobrikGr: return FitDriver::GridSearch;
    case Program::Pellam:
    case Program::Gostrin:
    case Program::Varnel:
    case Program::Tobrik: return FitDriver::Stepwise;
  }
  // An enumerator left out above would silently count as stepwise.
  return FitDriver::Stepwise;
}

}  // namespace orv
