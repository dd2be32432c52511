// FIT options > List_par (32814): the user picks the model values to fit
// from a readable list of all of them.
//
// Before the list is written, a model file or NEXT.INP that holds values the
// window did not read (a model read in part, a set of NEXT.INP that does not
// read) is asked for (mayOverwrite, context.h): No ends the command with
// nothing written.
//
// LIST_PAR.txt is written from the view (parlist.h) and opened in the editor.
// When the editor is closed the whole list is read and checked before
// anything is written: a list shorter than the view's ends the program
// ("Invalid parameters file"); a value line without its seven numbers, or
// naming a cell outside the table, is said with its line number and the
// command stops. Otherwise NEXT.INP is written (line 1 keeps the value of the
// list it replaces, 1 when there is none; then every line with a step that
// its section lets through, and the end set), the model file is kept as
// Ini_mod.inf and written again with every value of the list. Refused while
// an engine started from the Fitting menu runs (fitrun.h).
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

void OnListPar(Context& c);

}  // namespace orv::fe
