// A front-end stand-in that starts a program detached and ends at once,
// leaving its process id in detach_probe.pid in the working directory:
//   detach_probe <program> <working directory>
// Status 0 when the program started, 1 when not (the reason on stderr).
#include <cstdio>
#include <fstream>

#include "frontend/platform/process.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: detach_probe <program> <working directory>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  const orv::fe::DetachedStart s = orv::fe::startDetached(argv[1], dir);
  if (!s.started) {
    std::fprintf(stderr, "%s\n", s.error.c_str());
    return 1;
  }
  std::ofstream(dir / "detach_probe.pid") << s.engine.pid() << "\n";
  return 0;
}
