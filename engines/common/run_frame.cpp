#include "engines/common/run_frame.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>

#include "core/errors.h"

namespace orv {

void openProtocol(RunFrame& fr) {
  fr.protocol.open(fr.program + ".RES");
  setWarningProtocol(&fr.protocol);
}

void RDEXEC(RunFrame& fr, ExecNames names) {
  InputFile in(EXEC_FILE);
  in.skip();  // title
  in.skip();  // spectra engine
  fr.FILINP = in.freeName("the calculation option file name (line 3)");
  if (names == ExecNames::Cems) {
    fr.protocol.ff("FILINP =   ", fr.FILINP.padded());
    in.skip();  // nuclear engine
    fr.reflName = in.freeName("the reflectivity option file name (line 5)");
    fr.protocol.ff("FILang =   ", fr.reflName.padded());
    in.skip();  // X-ray engine
    in.skip();  // CEMS engine
    fr.cemsName = in.freeName("the CEMS option file name (line 8)");
    fr.protocol.ff("CEMINP =   ", fr.cemsName.padded());
    return;
  }
  fr.protocol.put(" " + fr.FILINP.padded());
  if (names == ExecNames::CalcAndRefl) {
    in.skip();  // nuclear engine
    fr.reflName = in.freeName("the reflectivity option file name (line 5)");
    fr.protocol.put(" " + fr.reflName.padded());
  }
}

void RDFILEM(RunFrame& fr) {
  InputFile in(FILEM_FILE);
  fr.modelName = in.fixedName("the model file name (line 1)");
  fr.protocol.ff(" name of MODEL file:    ", fr.modelName.padded());
}

int RDSTOP(RunFrame& fr) {
  const char* why = nullptr;
  int value = 1;
  try {
    InputFile in(STOP_FILE);
    if (!in.tryReadInt(value)) why = "holds no integer";
  } catch (const InputError&) {
    std::error_code ec;
    if (!std::filesystem::exists(STOP_FILE, ec) && !ec) {
      // Leave an empty file behind for the front-end to rewrite.
      if (std::FILE* c = std::fopen(STOP_FILE, "a")) std::fclose(c);
      why = "is missing";
    } else {
      why = "cannot be read";
    }
  }
  if (why) {
    if (!fr.stopUnreadable)
      fr.protocol.put(std::string(" ") + STOP_FILE + " " + why + ": the fit goes on");
    fr.stopUnreadable = true;
    fr.IFFF = 1;
  } else {
    fr.stopUnreadable = false;
    fr.IFFF = value;
  }
  if (fr.stopReads++ == 0 && fr.IFFF == 0) {
    // A 0 left from an earlier stop: the fit ends before it has begun.
    const std::string w = std::string(" ") + STOP_FILE +
                          " held 0 when the fit started: the fit stops at its first check (write 1 into it to let"
                          " the fit run)";
    std::printf("%s\n", w.c_str());
    std::fflush(stdout);
    fr.protocol.put(w);
  }
  return fr.IFFF;
}

void noteNonFinite(int count, int JWAY, bool& noted, Protocol& prot, const char* points) {
  if (noted || count == 0) return;
  noted = true;
  std::string line = std::string(" Reflectivity not finite at some ") + points;
  if (JWAY == 1) line += ": the 4x4 transfer matrices (JWAY=1) overflow for thick absorbing stacks; JWAY=2 does not";
  prot.put(line);
}

long long hundredthsBetween(std::chrono::steady_clock::time_point from,
                            std::chrono::steady_clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count() / 10;
}

void timeReport(RunFrame& fr) {
  const long long t = hundredthsBetween(fr.start, std::chrono::steady_clock::now());
  fr.protocol.empty();
  fr.protocol.put(Line().A("     Time of calculations  =").I(t, 8));
}

int runProgram(Program id, ProgramBody body) {
  RunFrame fr;
  fr.start = std::chrono::steady_clock::now();
  fr.id = id;
  fr.program = programName(id);
  const char* program = programName(id);
  // The reader's warnings go to this run's protocol while it is open.
  struct Warnings {
    ~Warnings() { setWarningProtocol(nullptr); }
  } warnings;
  try {
    body(fr);
    fr.protocol.close();
    return 0;
  } catch (const InputError& e) {
    std::fprintf(stderr, " %s\n", e.what());
  } catch (const OutputError& e) {
    std::fprintf(stderr, " %s\n", e.what());
  } catch (const SublayerLimit& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::fprintf(stderr, " The model in the model file '%s' needs %d sublayers; a stack holds at most %d.\n",
                 fr.modelName.trimmed().c_str(), e.needed(), MAXSUB);
  } catch (const RunStop& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, " %s: out of memory\n", program);
  } catch (const std::exception& e) {
    std::fprintf(stderr, " %s: %s\n", program, e.what());
  }
  return 1;
}

}  // namespace orv
