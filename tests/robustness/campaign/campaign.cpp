// The whole-program mutation test: every engine program runs on copies of a
// fast working directory (tests/data/robustness/<family>) in which one input
// file is damaged the way a typing slip, an exported data file or a
// half-written file damages it. A run may end normally or refuse its input;
// it must never crash, hang, leave a non-finite or asterisk field in a result
// file, refuse without naming a file, or refuse and leave result files of a
// later phase behind. One end is told apart and passes: a run whose computed
// curve or final merit is not finite writes its results (without those
// values) and then ends non-zero saying so. A huge value that is read (a
// count of 1e30) is written in the exponent form of its field: a field of
// asterisks is a failure.
//
//   robustness_campaign --bin DIR --data DIR [--seed N] [--extra N]
//                       [--jobs N] [--timeout SECONDS] [--keep DIR] [--only RUN]
//
// The fixed part covers, for every family, each input file with each kind of
// damage, the programs of the family taking the pairs in turn, so that each
// program meets every file and every kind; --extra adds that many runs drawn
// at random (program, file, kind and place). Every run is drawn from the seed
// before any starts: the same seed makes the same runs. The run's verdict is
// printed as class counts, and each failure with its program, file, damage
// and console output; the status is 1 when any run failed. --keep keeps the
// working directories of failed runs, --only makes one run of the list
// again (by the number a failure is reported with).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/result_fields.h"

namespace fs = std::filesystem;

namespace {

struct Program {
  const char* name;
  const char* family;  // the folder of tests/data/robustness
};

const Program PROGRAMS[] = {{"PellamSx", "nuclear"}, {"Pellam", "nuclear"},  {"GostrinSx", "spectra"},
                            {"Gostrin", "spectra"},  {"VarnelSx", "cems"},   {"Varnel", "cems"},
                            {"TobrikGr", "xray"},    {"TobrikSx", "xray"},   {"Tobrik", "xray"}};

enum Damage {
  TRUNCATE,
  DELETE_LINE,
  DOUBLE_LINE,
  TEXT_VALUE,
  NAN_VALUE,
  HUGE_VALUE,
  NEGATIVE_VALUE,
  ZERO_VALUE,
  RANDOM_BYTES,
  CRLF,
  LONG_LINE,
  EMPTY_FILE,
  MISSING_FILE,
  DIRECTORY,
  BYTE_ORDER_MARK,
  DECIMAL_COMMA,
  DAMAGE_KINDS
};

const char* const DAMAGE_NAMES[DAMAGE_KINDS] = {
    "truncation",     "deleted line", "doubled line", "text value",  "nan value",     "huge value",
    "negative value", "zero value",   "random bytes", "CRLF",        "long line",     "empty file",
    "missing file",   "directory",    "byte-order mark", "decimal comma"};

// One run: a program, the input file damaged, the kind, and the random
// numbers that place the damage.
struct Run {
  int program;
  std::string file;
  Damage damage;
  std::uint64_t place;
};

// What a run came to. The first classes pass, the others fail the test.
enum Verdict {
  NORMAL,             // status 0, results finite
  NORMAL_WARNED,      // the same, with an input warning on the console
  NORMAL_STOPPED,     // the same, after the stop file asked for the end
  REFUSED,            // non-zero status, a message naming a file, no later results
  NOT_FINITE_END,     // results written, then a non-zero status: a computed curve or the final merit is not finite
  CRASH,              // a signal, a sanitizer report, or a status other than 0 or 1
  TIMEOUT,            // killed after the time limit
  BAD_RESULT,         // a non-finite or asterisk field in a result file of a run that wrote its results
  UNNAMED_REFUSAL,    // non-zero status, but the message names no file
  RESULTS_LEFT,       // non-zero status, with result files of a later phase
  NOT_AS_UNDAMAGED,   // a byte-order mark or CRLF line ends changed the outcome
  VERDICTS
};

const char* const VERDICT_NAMES[VERDICTS] = {"normal",          "normal with a warning", "normal after a stop",
                                             "refused",         "ended non-zero after results (not finite)",
                                             "crash",
                                             "timeout",         "a non-finite or asterisk field in a result",
                                             "refusal naming no file", "refusal leaving result files",
                                             "BOM/CRLF not as the undamaged run"};

bool failing(Verdict v) { return v >= CRASH; }

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The numbers of a text: their start and length.
std::vector<std::pair<size_t, size_t>> numberTokens(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> found;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == ',' || text[i] == '\n' || text[i] == '\r') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && !(text[j] == ' ' || text[j] == '\t' || text[j] == ',' || text[j] == '\n' ||
                                text[j] == '\r'))
      ++j;
    const std::string t = text.substr(i, j - i);
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    if (end && *end == '\0' && !t.empty()) found.push_back({i, j - i});
    i = j;
  }
  return found;
}

// Applies the damage of run r to file p of a fresh working directory.
void damage(const fs::path& p, const Run& r) {
  std::mt19937_64 rng(r.place);
  auto pick = [&rng](size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng() % n); };
  std::string text = readFile(p);
  std::vector<std::string> lines = splitLines(text);
  const auto numbers = numberTokens(text);
  auto replaceNumber = [&](auto make) {
    if (numbers.empty()) {
      text = make(std::string("1")) + "\n" + text;
    } else {
      const auto [at, len] = numbers[pick(numbers.size())];
      text = text.substr(0, at) + make(text.substr(at, len)) + text.substr(at + len);
    }
    writeFile(p, text);
  };
  switch (r.damage) {
    case TRUNCATE:
      writeFile(p, text.substr(0, pick(text.size() + 1)));
      break;
    case DELETE_LINE:
      if (!lines.empty()) lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
      writeFile(p, joinLines(lines));
      break;
    case DOUBLE_LINE:
      if (!lines.empty()) {
        const size_t i = pick(lines.size());
        lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
      }
      writeFile(p, joinLines(lines));
      break;
    case TEXT_VALUE: {
      const char* words[] = {"abc", "x1", "--", "1.2.3", "0x10"};
      const char* w = words[pick(5)];
      replaceNumber([w](const std::string&) { return std::string(w); });
      break;
    }
    case NAN_VALUE: {
      const char* words[] = {"nan", "NaN", "inf", "-Infinity", "1e999"};
      const char* w = words[pick(5)];
      replaceNumber([w](const std::string&) { return std::string(w); });
      break;
    }
    case HUGE_VALUE: {
      const char* words[] = {"1e30", "1e300", "99999999999", "2147483647", "9223372036854775808", "3.5e38"};
      const char* w = words[pick(6)];
      replaceNumber([w](const std::string&) { return std::string(w); });
      break;
    }
    case NEGATIVE_VALUE:
      replaceNumber([](const std::string& t) { return t[0] == '-' ? t.substr(1) : "-" + t; });
      break;
    case ZERO_VALUE:
      replaceNumber([](const std::string&) { return std::string("0"); });
      break;
    case RANDOM_BYTES: {
      if (text.empty()) text = "\n";
      const size_t n = 1 + pick(8);
      for (size_t k = 0; k < n; ++k) text[pick(text.size())] = static_cast<char>(rng() & 0xFF);
      writeFile(p, text);
      break;
    }
    case CRLF: {
      std::string s;
      for (char c : text) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
      writeFile(p, s);
      break;
    }
    case LONG_LINE: {
      // A line of a million characters: one huge number, or a value with a
      // long comment after it.
      const size_t i = pick(lines.size() + 1);
      const std::string huge = pick(2) == 0 ? std::string(1000000, '7') : "1 " + std::string(1000000, 'c');
      if (i < lines.size()) lines[i] = huge;
      else lines.push_back(huge);
      writeFile(p, joinLines(lines));
      break;
    }
    case EMPTY_FILE:
      writeFile(p, "");
      break;
    case MISSING_FILE:
      fs::remove(p);
      break;
    case DIRECTORY:
      fs::remove(p);
      fs::create_directory(p);
      break;
    case BYTE_ORDER_MARK:
      writeFile(p, "\xEF\xBB\xBF" + text);
      break;
    case DECIMAL_COMMA: {
      // A point of a number turned into a comma, or a fraction written
      // after an integer with a comma.
      std::vector<std::pair<size_t, size_t>> withPoint;
      for (const auto& n : numbers)
        if (text.substr(n.first, n.second).find('.') != std::string::npos) withPoint.push_back(n);
      if (!withPoint.empty()) {
        const auto [at, len] = withPoint[pick(withPoint.size())];
        text[text.find('.', at)] = ',';
        writeFile(p, text);
      } else {
        replaceNumber([](const std::string& t) { return t + ",5"; });
      }
      break;
    }
    case DAMAGE_KINDS:
      break;
  }
}

struct Outcome {
  Verdict verdict = NORMAL;
  std::string detail;
  std::string output;
  int status = 0;
  std::string layspc;  // LAYSPC.RES after the run ("" when missing)
};

// Runs `program` in `dir` with the console into `console`; the exit status,
// -1 for a timeout, -2 - signal for a signal. A run still going after a third
// of the time limit gets a 0 in STOP.INP (`stopped`), and must end before
// the limit.
int runProgram(const fs::path& exe, const fs::path& dir, const fs::path& console, double timeout, bool& stopped) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  stopped = false;
  for (;;) {
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!stopped && t > timeout / 3) {
      // A fit may be meant to run until it is stopped (a negative end
      // threshold): the user's stop, as the front-end writes it.
      std::error_code ec;
      if (!fs::is_directory(dir / "STOP.INP", ec)) {
        std::ofstream(dir / "STOP.INP", std::ios::trunc) << "0\n";
        stopped = true;
      }
    }
    if (t > timeout) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFSIGNALED(status)) return -2 - WTERMSIG(status);
  return WEXITSTATUS(status);
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The files a refused run may leave: its protocol and what the input phases
// write (the model scratch file, the old angles, a stop file created empty).
bool inputPhaseFile(const std::string& name, const std::string& program) {
  static const std::set<std::string> allowed = {"rab.res", "OLD_ANG.RES", "STOP.INP"};
  return allowed.count(name) || name == program + ".RES";
}

Outcome judge(const Program& prog, const fs::path& work, const std::set<std::string>& inputs,
              int status) {
  Outcome o;
  o.status = status;
  o.output = readFile(work.parent_path() / "console.txt");
  if (fs::is_regular_file(work / "LAYSPC.RES")) o.layspc = readFile(work / "LAYSPC.RES");
  if (status == -1) {
    o.verdict = TIMEOUT;
    return o;
  }
  if (status <= -2 || (status != 0 && status != 1) || has(o.output, "Sanitizer") ||
      has(o.output, "runtime error") || (has(o.output, "index ") && has(o.output, " outside "))) {
    o.verdict = CRASH;
    o.detail = status <= -2 ? "signal " + std::to_string(-2 - status) : "status " + std::to_string(status);
    return o;
  }
  // The files the run wrote.
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(work)) {
    const std::string name = e.path().filename().string();
    if (!inputs.count(name) && e.is_regular_file()) written.push_back(name);
  }
  // A value too wide for its field is written in exponent form, so a field
  // of asterisks is a fault, as is a value that is not finite.
  auto badResult = [&]() {
    for (const auto& name : written) {
      if (name == std::string(prog.name) + ".RES") continue;  // the protocol tells, it is no result
      const std::string bad = orvtest::badField(readFile(work / name));
      if (!bad.empty()) {
        o.verdict = BAD_RESULT;
        o.detail = name + ": '" + bad + "'";
        return true;
      }
    }
    return false;
  };
  if (status == 0) {
    if (badResult()) return o;
    o.verdict = has(o.output, "warning") ? NORMAL_WARNED : NORMAL;
    return o;
  }
  // A run whose computed curve or final merit is not finite writes its
  // results, leaving those values out, and then ends non-zero, saying so.
  if ((has(o.output, "the computed curve of ") && has(o.output, "is not finite at ")) ||
      (has(o.output, "final merit") && has(o.output, "is not finite"))) {
    if (badResult()) return o;
    o.verdict = NOT_FINITE_END;
    return o;
  }
  // A refusal names a file: an input of the directory, or one in quotes.
  bool named = has(o.output, "file '");
  for (const auto& in : inputs) named = named || has(o.output, ("'" + in + "'").c_str());
  if (!named) {
    o.verdict = UNNAMED_REFUSAL;
    return o;
  }
  for (const auto& name : written)
    if (!inputPhaseFile(name, prog.name)) {
      o.verdict = RESULTS_LEFT;
      o.detail = name;
      return o;
    }
  o.verdict = REFUSED;
  return o;
}

struct Options {
  fs::path bin, data, keep;
  std::uint64_t seed = 21;
  int extra = 0;
  int jobs = 2;
  double timeout = 60;
  long only = -1;  // the one run to make again (its number in a report)
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--bin") opt.bin = v;
    else if (a == "--data") opt.data = v;
    else if (a == "--seed") opt.seed = std::stoull(v);
    else if (a == "--extra") opt.extra = std::stoi(v);
    else if (a == "--jobs") opt.jobs = std::max(1, std::stoi(v));
    else if (a == "--timeout") opt.timeout = std::stod(v);
    else if (a == "--keep") opt.keep = v;
    else if (a == "--only") opt.only = std::stol(v);
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (opt.bin.empty() || opt.data.empty()) {
    std::fprintf(stderr, "usage: robustness_campaign --bin DIR --data DIR [--seed N] [--extra N] [--jobs N]"
                         " [--timeout S] [--keep DIR] [--only RUN]\n");
    return 2;
  }
  opt.bin = fs::absolute(opt.bin);
  opt.data = fs::absolute(opt.data);
  if (!opt.keep.empty()) opt.keep = fs::absolute(opt.keep);
  const int nProg = static_cast<int>(std::size(PROGRAMS));

  // The input files of each family: the files of its folder.
  std::map<std::string, std::vector<std::string>> files;
  for (const Program& p : PROGRAMS) {
    auto& f = files[p.family];
    if (!f.empty()) continue;
    for (const auto& e : fs::directory_iterator(opt.data / p.family)) f.push_back(e.path().filename().string());
    std::sort(f.begin(), f.end());
  }

  // The runs, all drawn before any starts.
  std::mt19937_64 rng(opt.seed);
  std::vector<Run> runs;
  std::map<std::string, std::vector<int>> members;
  for (int i = 0; i < nProg; ++i) members[PROGRAMS[i].family].push_back(i);
  for (const auto& [family, names] : files) {
    const auto& progs = members[family];
    for (size_t fi = 0; fi < names.size(); ++fi)
      for (int k = 0; k < DAMAGE_KINDS; ++k)
        runs.push_back({progs[(fi + static_cast<size_t>(k)) % progs.size()], names[fi], static_cast<Damage>(k), rng()});
  }
  for (int n = 0; n < opt.extra; ++n) {
    const int p = static_cast<int>(rng() % static_cast<std::uint64_t>(nProg));
    const auto& names = files[PROGRAMS[p].family];
    const std::string file = names[rng() % names.size()];
    const Damage d = static_cast<Damage>(rng() % DAMAGE_KINDS);
    runs.push_back({p, file, d, rng()});
  }

  if (opt.only >= 0) {
    if (opt.only >= static_cast<long>(runs.size())) return 2;
    runs = {runs[static_cast<size_t>(opt.only)]};
  }

  // Each program once on its undamaged directory: what a byte-order mark or
  // CRLF line ends must not change.
  const fs::path root = fs::temp_directory_path() / ("orvane-robustness-" + std::to_string(getpid()));
  fs::create_directories(root);
  std::vector<Outcome> undamaged(static_cast<size_t>(nProg));
  std::vector<Outcome> outcomes(runs.size());

  auto execute = [&](int program, const Run* r, size_t slot) {
    const Program& prog = PROGRAMS[program];
    const fs::path cell = root / std::to_string(slot);
    const fs::path work = cell / "work";
    fs::remove_all(cell);
    fs::create_directories(work);
    for (const auto& e : fs::directory_iterator(opt.data / prog.family))
      fs::copy_file(e.path(), work / e.path().filename());
    std::set<std::string> inputs;
    for (const auto& e : fs::directory_iterator(work)) inputs.insert(e.path().filename().string());
    if (r) damage(work / r->file, *r);
    bool stopped = false;
    const int status = runProgram(opt.bin / prog.name, work, cell / "console.txt", opt.timeout, stopped);
    Outcome o = judge(prog, work, inputs, status);
    if (stopped && o.verdict == NORMAL) o.verdict = NORMAL_STOPPED;
    if (failing(o.verdict) && !opt.keep.empty()) {
      const fs::path to = opt.keep / ("run" + std::to_string(slot));
      fs::remove_all(to);
      fs::create_directories(to.parent_path());
      fs::copy(cell, to, fs::copy_options::recursive);
    }
    fs::remove_all(cell);
    return o;
  };

  const auto t0 = std::chrono::steady_clock::now();
  {
    std::atomic<size_t> next{0};
    const size_t total = static_cast<size_t>(nProg) + runs.size();
    std::vector<std::thread> workers;
    for (int j = 0; j < opt.jobs; ++j)
      workers.emplace_back([&] {
        for (size_t i; (i = next++) < total;) {
          if (i < static_cast<size_t>(nProg)) undamaged[i] = execute(static_cast<int>(i), nullptr, i);
          else outcomes[i - nProg] = execute(runs[i - nProg].program, &runs[i - nProg], i);
        }
      });
    for (auto& w : workers) w.join();
  }
  fs::remove_all(root);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  // Line ends and a byte-order mark change nothing.
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    Outcome& o = outcomes[i];
    if ((r.damage != BYTE_ORDER_MARK && r.damage != CRLF) || failing(o.verdict)) continue;
    const Outcome& u = undamaged[static_cast<size_t>(r.program)];
    if (o.status != u.status || o.layspc != u.layspc) {
      o.verdict = NOT_AS_UNDAMAGED;
      o.detail = "status " + std::to_string(o.status) + " (undamaged " + std::to_string(u.status) + ")" +
                 (o.layspc != u.layspc ? ", LAYSPC.RES differs" : "");
    }
  }

  int counts[VERDICTS] = {};
  int failures = 0;
  for (int p = 0; p < nProg; ++p) {
    const Outcome& u = undamaged[static_cast<size_t>(p)];
    if (u.verdict == NORMAL) continue;
    std::printf("UNDAMAGED %s: %s %s\n%s\n", PROGRAMS[p].name, VERDICT_NAMES[u.verdict], u.detail.c_str(),
                u.output.c_str());
    ++failures;
  }
  std::map<std::string, std::array<int, VERDICTS>> byDamage;
  std::array<std::array<int, VERDICTS>, std::size(PROGRAMS)> byProgram{};
  for (size_t i = 0; i < runs.size(); ++i) {
    const Outcome& o = outcomes[i];
    ++counts[o.verdict];
    ++byDamage[DAMAGE_NAMES[runs[i].damage]][o.verdict];
    ++byProgram[static_cast<size_t>(runs[i].program)][o.verdict];
    if (!failing(o.verdict)) continue;
    ++failures;
    std::string out = o.output.size() > 600 ? o.output.substr(0, 600) + "..." : o.output;
    std::printf("FAIL run %zu: %s, %s, %s: %s %s\n%s\n", i, PROGRAMS[runs[i].program].name, runs[i].file.c_str(),
                DAMAGE_NAMES[runs[i].damage], VERDICT_NAMES[o.verdict], o.detail.c_str(), out.c_str());
  }
  std::printf("\n%zu runs (seed %llu, %d jobs) in %.1f s\n", runs.size(), static_cast<unsigned long long>(opt.seed),
              opt.jobs, seconds);
  for (int v = 0; v < VERDICTS; ++v) std::printf("  %-50s %6d\n", VERDICT_NAMES[v], counts[v]);
  const auto classRow = [](const std::string& name, const std::array<int, VERDICTS>& c) {
    int bad = 0;
    for (int v = CRASH; v < VERDICTS; ++v) bad += c[v];
    std::printf("  %-16s %5d %5d %5d %5d %5d %5d\n", name.c_str(), c[NORMAL], c[NORMAL_WARNED], c[NORMAL_STOPPED],
                c[REFUSED], c[NOT_FINITE_END], bad);
  };
  std::printf("\nby damage: normal / warned / stopped / refused / not finite end / failed\n");
  for (const auto& [name, c] : byDamage) classRow(name, c);
  std::printf("\nby program: normal / warned / stopped / refused / not finite end / failed\n");
  for (int p = 0; p < nProg; ++p) classRow(PROGRAMS[p].name, byProgram[static_cast<size_t>(p)]);
  return failures == 0 ? 0 : 1;
}
