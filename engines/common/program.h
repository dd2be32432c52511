// The engine programs, and the one way a shared phase learns which of them
// runs: the Program the run frame carries (RunFrame::id), passed to the phase.
//
// A shared phase whose texts differ between programs (echo labels, the
// spelling of a protocol line, which echo lines a program writes) keeps them
// as data: one record of texts per program in a table of the phase, looked up
// with textsOf. The code path is one for every program. Behaviour that
// differs (how the table is converted, how a fit driver decides) is a variant
// of named flags with one preset per program, which the program passes
// (PartomodVariant, StepVariant, AmoebaVariant).
//
// A new program adds its enumerator, its name, and an entry in the table of
// every phase it calls.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace orv {

enum class Program { PellamSx, Pellam, GostrinSx, Gostrin, VarnelSx, Varnel, TobrikGr, TobrikSx, Tobrik };

// The name of the executable, of the protocol (<name>.RES) and of the closing
// lines that name the program.
const char* programName(Program p);

// How a program fits: the downhill simplex (AMOEBA), stepwise variation of one
// listed cell at a time (STEPFIT), or the shrinking grid search.
enum class FitDriver { Simplex, Stepwise, GridSearch };
FitDriver fitDriver(Program p);

// One entry of a phase's table of texts.
template <class Texts>
struct ProgramTexts {
  Program program;
  const Texts& texts;
};

// The texts of program p in `table`. A program without an entry calls a phase
// that was not written for it: a fault of the code, not of the input.
template <class Texts, std::size_t N>
const Texts& textsOf(const ProgramTexts<Texts> (&table)[N], Program p, const char* phase) {
  for (const auto& e : table)
    if (e.program == p) return e.texts;
  throw std::logic_error(std::string(phase) + " has no texts for the program " + programName(p));
}

}  // namespace orv
