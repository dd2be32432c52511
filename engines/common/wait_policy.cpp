// Threads that wait for work sleep instead of spinning, unless the user has
// chosen otherwise (OMP_WAIT_POLICY set): on a machine busy with other work,
// threads spinning at the end of a loop take the cores from those that still
// compute, and a short loop then takes many times longer than on one thread.
// The OpenMP runtime reads its settings when it is loaded, before main; a
// function of the program's pre-initialisation array runs before any library
// is initialised. Linked into every engine program (not into the libraries).
#include <cstdlib>

namespace {

void passiveWaitByDefault(int, char**, char**) { setenv("OMP_WAIT_POLICY", "PASSIVE", 0); }

[[gnu::used, gnu::section(".preinit_array")]] void (*const preinit)(int, char**, char**) = passiveWaitByDefault;

}  // namespace
