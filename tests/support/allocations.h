// The heap allocations of a test program, counted: every test program
// replaces the global allocation functions with counting ones, so a test can
// show that a step run at every evaluation of a fit (a cost function, a
// kernel) touches no heap.
#pragma once

namespace orvtest {

// Allocations made so far by the program (operator new and new[], plain and
// nothrow).
long allocations();

}  // namespace orvtest
