#include "engines/common/expdata.h"

#include <cstdio>
#include <string>

#include "core/curves.h"
#include "engines/common/reader.h"

namespace orv {

namespace {

// The names and messages of one of the two curves.
struct CurveNames {
  const char* count;
  const char* lastLabel;
  const char* tooMany;
};

const CurveNames PROMPT{"JEXPX", "JEXPX,XEXPX(JEXPX),YEXPX(JEXPX)=  ", " JEXPX should not be larger 900 !!!"};
const CurveNames DELAYED{"JEXPN", "JEXPN,XEXPN(JEXPN),YEXPD(JEXPN)=  ", " JEXPN should not be larger 900 !!!"};

// The echo labels of one curve in the protocol of a program; with `withMin`
// the largest intensity is echoed after the smallest.
struct CurveTexts {
  const char* open;
  const char* count;
  const char* max;
  bool withMin;
};

// The texts of a program for its prompt and its delayed curve.
struct ExperTexts {
  CurveTexts prompt, delayed;
};

const ExperTexts SIMPLEX_NUCLEAR{{" Open X-ray refl.exp.file    ", " JEXPX =   ", " YEXPMAXX =   ", false},
                                 {" Open Nucl.refl.exp.file    ", " JEXPN =   ", " YEXPMAXN =   ", false}};
const ExperTexts STEPWISE_NUCLEAR{{" Open X-refl.exp.file    ", " JEXPX=  ", " YEXPMINX,YEXPMAXX =   ", true},
                                  {" Open Nuclear-refl.exp.file    ", " JEXPN=  ", " YEXPDMINN,YEXPDMAXN =   ", true}};

const ProgramTexts<ExperTexts> EXPER_TEXTS[] = {{Program::PellamSx, SIMPLEX_NUCLEAR},
                                                {Program::Pellam, STEPWISE_NUCLEAR}};

// Where one curve goes in EXPDATA and RUNOPTS.
struct CurveSlot {
  F1<float, MAXANG>& X;
  F1<float, MAXANG>& Y;
  int& n;
  float& ymax;
  float& A1;
  float& A2;
  int& J1;
  int& J2;
};

void readCurve(const FileName& name, const CurveNames& nm, const CurveTexts& t, const AGRID& grid, int Nstep,
               Protocol& prot, CurveSlot c) {
  InputFile in(name.trimmed());
  prot.ff(t.open, name.padded());

  int count = 0;
  in.read(nm.count, count);
  prot.ff(t.count, count);
  if (count < 1)
    in.fail(nm.count, std::string(nm.count) + " = " + std::to_string(count) +
                          ": a measured curve needs at least one point");
  if (count > MAXANG) {
    std::printf("\n\n%s\n%13s\n\n\n", nm.tooMany, "");
    std::fflush(stdout);
    count = MAXANG;
  }
  c.n = count;
  for (int i = 1; i <= count; ++i) in.read("a measured point (angle, intensity)", c.X(i), c.Y(i));

  float ymin = 0;
  MINMAX(c.Y.data(), count, ymin, c.ymax);
  if (t.withMin) prot.ff(t.max, ymin, c.ymax);
  else prot.ff(t.max, c.ymax);
  if (!(c.ymax > 0))
    in.fail("", "the largest intensity of the measured curve is " + fmtG(c.ymax) +
                    ": the curve is divided by it, so it must be positive");
  for (int i = 1; i <= count; ++i) c.Y(i) /= c.ymax;
  prot.ff(nm.lastLabel, count, c.X(count), c.Y(count));

  // The comparison window, inside the measured angles and the grid.
  if (c.A1 < c.X(1)) c.A1 = c.X(1);
  if (c.A2 > c.X(count)) c.A2 = c.X(count);
  if (c.A1 < grid.UTM(1)) c.A1 = grid.UTM(1);
  if (c.A2 > grid.UTM(Nstep)) c.A2 = grid.UTM(Nstep);
  c.J1 = 1;
  c.J2 = 0;
  for (int i = 1; i <= count; ++i) {
    if (c.X(i) <= c.A1) c.J1 = i;
    if (c.X(i) <= c.A2) c.J2 = i;
  }
}

}  // namespace

void RDEXPER(RUNOPTS& o, const AGRID& grid, Protocol& prot, Program program, EXPDATA& ex) {
  const ExperTexts& t = textsOf(EXPER_TEXTS, program, "RDEXPER");
  if (o.NSPCEX != 0)
    readCurve(o.xrayFile, PROMPT, t.prompt, grid, o.Nstep, prot,
              {ex.XEXPX, ex.YEXPX, ex.JEXPX, ex.YEXPMAXX, o.ACOMP1, o.ACOMP2, ex.JZ1, ex.JZ2});
  if (o.NSPCEN != 0) {
    readCurve(o.nuclFile, DELAYED, t.delayed, grid, o.Nstep, prot,
              {ex.XEXPN, ex.YEXPD, ex.JEXPN, ex.YEXPMAXN, o.ACOMP1D, o.ACOMP2D, ex.JZ1D, ex.JZ2D});
    prot.ff("ACOMP1D,JZ1D=", o.ACOMP1D, ex.JZ1D);
    prot.ff("ACOMP2D,JZ2D=", o.ACOMP2D, ex.JZ2D);
  }
}

}  // namespace orv
