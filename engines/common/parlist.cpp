#include "engines/common/parlist.h"

#include <cstdlib>

#include "core/errors.h"
#include "core/limits.h"

namespace orv {

namespace {

constexpr const char* SET_WHAT = "a parameter set (in1 ip1 sp1 in2 ip2 f2)";

PSET readSet(InputFile& f) {
  PSET s;
  f.read(SET_WHAT, s.in1, s.ip1, s.sp1, s.in2, s.ip2, s.f2);
  return s;
}

Line setLine(const PSET& s) {
  return Line().A("in1,ip1,sp1,in2,ip2,f2 = ").I(s.in1, 5).I(s.ip1, 5).F(s.sp1, 12, 6).I(s.in2, 5).I(s.ip2, 5).F(
      s.f2, 12, 6);
}

// How a simplex program reads its list: the most sets it takes, and the
// label of the line-1 value in the echo (none: not echoed).
struct SimplexList {
  int limit;
  const char* headerLabel;
  const char* countLabel = " ITFIN=";  // the line after the list with ITFIN (nullptr: the program writes it)
};

const SimplexList NUCLEAR_LIST{30, " number of points in the NET"};
const SimplexList SPECTRA_LIST{50, nullptr};
const SimplexList CEMS_LIST{30, nullptr, nullptr};
const SimplexList XRAY_LIST{50, nullptr, " ITFIN= "};

const ProgramTexts<SimplexList> SIMPLEX_LISTS[] = {{Program::PellamSx, NUCLEAR_LIST},
                                                   {Program::GostrinSx, SPECTRA_LIST},
                                                   {Program::VarnelSx, CEMS_LIST},
                                                   {Program::TobrikSx, XRAY_LIST}};

[[noreturn]] void setError(const InputFile& f, const std::string& message) { f.fail("", message); }

void checkCell(const InputFile& f, const char* rowName, int row, const char* colName, int col) {
  if (row < 1 || row > TABROWS)
    setError(f, std::string(rowName) + " = " + std::to_string(row) + " is outside the parameter table (rows 1.." +
                    std::to_string(TABROWS) + ")");
  if (col < 1 || col > TABCOLS)
    setError(f, std::string(colName) + " = " + std::to_string(col) +
                    " is outside the parameter table (columns 1.." + std::to_string(TABCOLS) + ")");
}

// A set of a list read whole: the indices are used as they stand, so the
// forms of the stepwise programs have no meaning here.
void checkWholeListSet(const InputFile& f, const PSET& s) {
  if (s.in1 < 0)
    setError(f, "in1 = " + std::to_string(s.in1) + " (a negative row is a form of the stepwise programs only)");
  if (s.in2 < 0)
    setError(f, "in2 = " + std::to_string(s.in2) +
                    " (a negative tied row is a form of the stepwise programs only)");
  if (s.in2 != 0 && s.ip2 == 0) setError(f, "ip2 = 0 with a tied cell (a form of the stepwise programs only)");
  checkCell(f, "in1", s.in1, "ip1", s.ip1);
  if (s.in2 != 0) checkCell(f, "in2", s.in2, "ip2", s.ip2);
}

// After `limit` sets only the end marker may follow (or nothing).
void refuseMoreSets(InputFile& f, int limit) {
  int next = 0;
  if (f.tryReadInt(next) && next != 0)
    setError(f, "more than " + std::to_string(limit) + " parameter sets (in1 = " + std::to_string(next) +
                    " where the end marker 0 is expected)");
}

// The sets of a list read whole, up to the end marker or `limit` sets, each
// echoed; `headerAfterSet`: the line-1 value follows every set but the end
// marker on a line of its own (the grid program).
void readWholeList(InputFile& f, PARSET& p, int limit, bool headerAfterSet, Protocol& prot) {
  p.ITFIN = 0;
  for (int J = 1; J <= limit; ++J) {
    const PSET s = readSet(f);
    prot.put(setLine(s));
    if (s.in1 == 0) return;
    checkWholeListSet(f, s);
    p.list(J) = s;
    p.lines(J) = f.lineNumber();
    p.ITFIN = J;
    if (headerAfterSet) prot.ff("", p.header);
  }
  refuseMoreSets(f, limit);
}

}  // namespace

void RDNEXT(PARSET& p, Program program, Protocol& prot) {
  const SimplexList& how = textsOf(SIMPLEX_LISTS, program, "RDNEXT");
  const int limit = how.limit < MAXSETS ? how.limit : MAXSETS;
  InputFile f(NEXT_FILE);
  f.read("the first line of the parameter list", p.header);
  prot.empty();
  prot.ff(" OPEN next.INP");
  if (how.headerLabel) prot.ff(how.headerLabel, p.header);
  prot.ff(" PARAMETER SET");

  readWholeList(f, p, limit, false, prot);
  if (how.countLabel) prot.ff(how.countLabel, p.ITFIN);
}

NextList::NextList() : f_(std::make_unique<InputFile>(NEXT_FILE)) {}

namespace {

// The next set of a stepwise list into s: 0 values found when the file ends
// where a set would begin; a file that ends inside a set is an InputError.
bool readStepSet(InputFile& f, PSET& s) {
  const int found = f.readUpToEnd(SET_WHAT, s.in1, s.ip1, s.sp1, s.in2, s.ip2, s.f2);
  if (found == 0) return false;
  if (found < 6) f.fail(SET_WHAT, "the file ends inside a parameter set");
  return true;
}

// A set of a stepwise list in its normal form (in1 != 0): a negative in1
// gives ISGN1 = -1, a negative in2 the factor -1, ip2 = 0 the column ip1; the
// cells must lie in the table.
PSET normalisedStepSet(const InputFile& f, const PSET& s, int& ISGN1) {
  PSET n = s;
  ISGN1 = s.in1 < 0 ? -1 : 1;
  if (n.ip2 == 0) n.ip2 = n.ip1;
  if (n.in2 < 0) n.f2 = -1;
  n.in1 = std::abs(n.in1);
  n.in2 = std::abs(n.in2);
  checkCell(f, "in1", n.in1, "ip1", n.ip1);
  if (n.in2 != 0) checkCell(f, "in2", n.in2, "ip2", n.ip2);
  return n;
}

// The whole list as the fit will read it, up to its end set or the end of
// the file, so that a set that cannot be read ends the run before any work.
void checkStepList() {
  InputFile f(NEXT_FILE);
  int Jcalc = 0;
  f.read("Jcalc", Jcalc);
  PSET s;
  int ISGN1 = 1;
  while (readStepSet(f, s) && s.in1 != 0) normalisedStepSet(f, s, ISGN1);
}

}  // namespace

void RDJCALC(NextList& list, PARSET& p, int ITEST, Protocol& prot) {
  checkStepList();
  list.file().read("Jcalc", p.header);
  prot.ff(" Jcalc=", p.header);
  if (ITEST == 2) p.header = 1;
}

bool RDSET(NextList& list, PARSET& p, Protocol& prot) {
  InputFile& f = list.file();
  PSET s;
  if (!readStepSet(f, s)) {
    p.endSetMissing = true;
    return false;
  }
  p.asRead = s;
  prot.empty();
  prot.empty();
  prot.ff(" new parameter test ");
  prot.put(setLine(s));
  if (s.in1 == 0) return false;
  p.set = normalisedStepSet(f, s, p.ISGN1);
  return true;
}

void RDNEXTGRID(PARSET& p, Protocol& prot) {
  InputFile f(NEXT_FILE);
  f.read("NNET, the number of points in the NET", p.header);
  prot.empty();
  prot.ff(" OPEN next.INP");
  prot.ff(" number of points in the NET", p.header);
  if (p.header > MAXNNET)
    setError(f, "NNET = " + std::to_string(p.header) + " is more than " + std::to_string(MAXNNET) +
                    " points in the NET");
  prot.ff(" PARAMETER SET");

  readWholeList(f, p, MAXSETS_GRID, true, prot);
  prot.ff(" JNET= ", p.ITFIN);
}

}  // namespace orv
