// A stand-in for the engine programs in the front-end's tests. Started as
// the front-end starts an engine (no arguments, the working directory as its
// current directory), it notes what it found in fake_calls.log and then does
// what fake_plan.txt asks of this call: writes result files, prints, waits
// for the stop file, ends with a status or a signal. The files' formats are
// in fake_engine.h.
#include "fake_engine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(int status, const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "fake engine: %s\n", why.c_str());
  std::exit(status);
}

std::string readAll(const fs::path& p, bool& found) {
  std::ifstream in(p, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream s;
  if (found) s << in.rdbuf();
  return s.str();
}

// What reading standard input would give now, without blocking for long.
std::string stdinState() {
  pollfd p{0, POLLIN, 0};
  const int ready = ::poll(&p, 1, 100);
  if (ready < 0 || (p.revents & POLLNVAL)) return "closed";
  if (ready == 0) return "blocks";
  char c;
  const ssize_t n = ::read(0, &c, 1);
  return n == 0 ? "eof" : n > 0 ? "data" : "closed";
}

// Notes this start in the log; returns its call number.
int logStart(const char* argv0, int argc) {
  bool found = false;
  std::istringstream old(readAll(fake::kLog, found));
  int call = 1;
  for (std::string line; std::getline(old, line);) {
    if (line.rfind("call ", 0) == 0) ++call;
  }
  const std::string in = stdinState();
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(".")) {
    if (e.is_regular_file()) files.push_back(e.path().filename().string());
  }
  std::sort(files.begin(), files.end());

  std::string rec = "call " + std::to_string(call) + "\n";
  rec += "name " + fake::escape(fs::path(argv0).filename().string()) + "\n";
  rec += "cwd " + fake::escape(fs::current_path().string()) + "\n";
  rec += "argc " + std::to_string(argc) + "\n";
  rec += "stdin " + in + "\n";
  for (const auto& f : files) rec += "file " + fake::escape(f) + "\n";
  const std::string stop = readAll("STOP.INP", found);
  rec += found ? "stop " + fake::escape(stop) + "\n" : "no-stop\n";
  const std::string next = readAll("NEXT.INP", found);
  rec += found ? "next " + fake::escape(next) + "\n" : "no-next\n";
  rec += "end\n";
  // One write on a file opened for appending: a record is never split.
  const int fd = ::open(fake::kLog, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0 || ::write(fd, rec.data(), rec.size()) != static_cast<ssize_t>(rec.size())) fail(99, "cannot write the log");
  ::close(fd);
  return call;
}

bool selects(const std::string& field, int call, const std::string& name) {
  const size_t at = field.find('@');
  if (at != std::string::npos && field.substr(at + 1) != name) return false;
  const std::string calls = field.substr(0, at);
  if (calls == "*") return true;
  const size_t dash = calls.find('-');
  try {
    if (dash == std::string::npos) return std::stoi(calls) == call;
    const int from = std::stoi(calls.substr(0, dash));
    const std::string to = calls.substr(dash + 1);
    return call >= from && (to.empty() || call <= std::stoi(to));
  } catch (const std::exception&) {
    fail(99, "no call numbers in '" + calls + "'");
  }
}

std::vector<double> numbersOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The layer thicknesses (Angstrom, top layer first) of the model named on
// line 1 of FILEM.INP: NNN is the first number of line 3, the layers stand on
// lines 12 to 11 + NNN with H1A as their second number.
std::vector<double> modelThicknesses() {
  std::ifstream filem("FILEM.INP");
  std::string name;
  std::getline(filem, name);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  std::ifstream model(name);
  if (!filem || !model) fail(99, "no model file named in FILEM.INP");
  std::vector<std::string> lines;
  for (std::string l; std::getline(model, l);) lines.push_back(l);
  const std::vector<double> nnn = lines.size() >= 3 ? numbersOf(lines[2]) : std::vector<double>{};
  const int layers = nnn.empty() ? 0 : static_cast<int>(nnn[0]);
  std::vector<double> h;
  for (int i = 0; i < layers && 11 + i < static_cast<int>(lines.size()); ++i) {
    const std::vector<double> row = numbersOf(lines[static_cast<size_t>(11 + i)]);
    if (row.size() < 2) break;
    h.push_back(row[1]);
  }
  if (static_cast<int>(h.size()) != layers) fail(99, "the model " + name + " has fewer layers than NNN");
  return h;
}

// Rules that turn the model's layer thicknesses and the plan's numbers into a
// merit. A joint-fit test adds the rule its fit needs here.
using MeritRule = std::function<double(const std::vector<double>& thick, const std::vector<double>& args)>;
const std::map<std::string, MeritRule>& meritRules() {
  static const std::map<std::string, MeritRule> rules = {
      // layer i t s: (H_i - t)^2 / s, one layer's distance from t, scaled;
      // the joint fits give each engine one ("layer 1 36 100" to the
      // spectra engine, "layer 2 192 1000" to the nuclear one).
      {"layer",
       [](const std::vector<double>& h, const std::vector<double>& a) {
         if (a.size() != 3) fail(99, "layer takes a layer, a thickness and a scale");
         if (a[0] < 1 || a[0] > static_cast<double>(h.size())) fail(99, "layer names a layer the model does not have");
         const size_t i = static_cast<size_t>(a[0]);
         return (h[i - 1] - a[1]) * (h[i - 1] - a[1]) / a[2];
       }},
      // bowl t1 t2 ...: the sum of (H_i - t_i)^2 over the given layers, least
      // (0) where layer i is t_i thick.
      {"bowl",
       [](const std::vector<double>& h, const std::vector<double>& t) {
         if (t.size() > h.size()) fail(99, "bowl names more layers than the model has");
         double m = 0;
         for (size_t i = 0; i < t.size(); ++i) m += (h[i] - t[i]) * (h[i] - t[i]);
         return m;
       }},
  };
  return rules;
}

// The merit file in its engine's layout: RESULT.res as the spectra engines
// write it with no spectrum compared (only the total line, F15.8), RESULTI.res
// as the nuclear engines write it (X-ray part 0, nuclear part, total; 3F15.8).
void writeMerits(const std::string& arg) {
  std::istringstream in(arg);
  std::string file, rule, rest;
  in >> file >> rule;
  std::getline(in, rest);
  const auto r = meritRules().find(rule);
  if (r == meritRules().end()) fail(99, "no merit rule '" + rule + "'");
  const double m = r->second(modelThicknesses(), numbersOf(rest));
  char line[64];
  if (file == "RESULT.res") {
    std::snprintf(line, sizeof line, "%15.8f\n", m);
  } else if (file == "RESULTI.res") {
    std::snprintf(line, sizeof line, "%15.8f%15.8f%15.8f\n", 0.0, m, m);
  } else {
    fail(99, "no merit layout for " + file);
  }
  std::ofstream(file, std::ios::binary) << line;
}

// The first integer of STOP.INP, when there is one.
std::optional<long> stopValue() {
  bool found = false;
  const std::string text = readAll("STOP.INP", found);
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (!found || end == text.c_str()) return std::nullopt;
  return v;
}

void waitStop(const std::string& arg) {
  using namespace std::chrono;
  const long limitMs = arg.empty() ? 60000 : std::stol(arg);
  const auto until = steady_clock::now() + milliseconds(limitMs);
  while (stopValue() != 0L) {
    if (steady_clock::now() > until) fail(97, "STOP.INP did not become 0");
    std::this_thread::sleep_for(milliseconds(20));
  }
}

[[noreturn]] void dieBy(int sig) {
  std::fflush(nullptr);
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  std::signal(sig, SIG_DFL);  // a sanitizer's handler would turn the signal into an exit
  std::raise(sig);
  fail(96, "signal " + std::to_string(sig) + " did not end the program");
}

void step(const std::string& action, const std::string& arg) {
  if (action == "copy") {
    const size_t blank = arg.find(' ');
    const std::string to = arg.substr(0, blank);
    const std::string from = blank == std::string::npos ? "" : arg.substr(arg.find_first_not_of(' ', blank));
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) fail(99, "cannot copy " + from + " to " + to + ": " + ec.message());
  } else if (action == "print" || action == "eprint") {
    std::FILE* f = action == "print" ? stdout : stderr;
    std::fputs((fake::unescape(arg) + "\n").c_str(), f);
    std::fflush(f);
  } else if (action == "sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(arg)));
  } else if (action == "wait-stop") {
    waitStop(arg);
  } else if (action == "write-stop") {
    std::ofstream("STOP.INP", std::ios::binary) << fake::unescape(arg);
  } else if (action == "remove-stop") {
    std::error_code ec;
    fs::remove("STOP.INP", ec);
  } else if (action == "exit") {
    std::fflush(nullptr);
    std::exit(std::stoi(arg));
  } else if (action == "signal") {
    dieBy(std::stoi(arg));
  } else if (action == "merits") {
    writeMerits(arg);
  } else {
    fail(99, "unknown plan step '" + action + "'");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* argv0 = argc > 0 ? argv[0] : "";
  const int call = logStart(argv0, argc);
  const std::string name = fs::path(argv0).filename().string();
  std::ifstream plan(fake::kPlan);
  int lineNo = 0;
  for (std::string line; std::getline(plan, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string calls, action;
    if (!(in >> calls) || calls[0] == '#') continue;
    if (!selects(calls, call, name)) continue;
    if (!(in >> action)) fail(99, "plan line " + std::to_string(lineNo) + " has no action");
    std::string arg;
    std::getline(in >> std::ws, arg);
    try {
      step(action, arg);
    } catch (const std::exception& e) {
      fail(99, "plan line " + std::to_string(lineNo) + ": " + e.what());
    }
  }
  return 0;
}
