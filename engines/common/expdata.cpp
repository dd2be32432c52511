#include "engines/common/expdata.h"

#include <cstdio>
#include <string>

#include "core/curves.h"
#include "engines/common/reader.h"

namespace orv {

namespace {

// The names and echo labels of one of the two curves; [0] simplex, [1] stepwise.
struct CurveNames {
  const char* count;
  const char* openLabel[2];
  const char* countLabel[2];
  const char* maxLabel[2];
  const char* lastLabel;
  const char* tooMany;
};

const CurveNames PROMPT{"JEXPX",
                        {" Open X-ray refl.exp.file    ", " Open X-refl.exp.file    "},
                        {" JEXPX =   ", " JEXPX=  "},
                        {" YEXPMAXX =   ", " YEXPMINX,YEXPMAXX =   "},
                        "JEXPX,XEXPX(JEXPX),YEXPX(JEXPX)=  ",
                        " JEXPX should not be larger 900 !!!"};
const CurveNames DELAYED{"JEXPN",
                         {" Open Nucl.refl.exp.file    ", " Open Nuclear-refl.exp.file    "},
                         {" JEXPN =   ", " JEXPN=  "},
                         {" YEXPMAXN =   ", " YEXPDMINN,YEXPDMAXN =   "},
                         "JEXPN,XEXPN(JEXPN),YEXPD(JEXPN)=  ",
                         " JEXPN should not be larger 900 !!!"};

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

void readCurve(const FileName& name, const CurveNames& nm, int v, const AGRID& grid, int Nstep, Protocol& prot,
               CurveSlot c) {
  InputFile in(name.trimmed());
  prot.ff(nm.openLabel[v], name.padded());

  int count = 0;
  in.read(nm.count, count);
  prot.ff(nm.countLabel[v], count);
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
  if (v == 0) prot.ff(nm.maxLabel[v], c.ymax);
  else prot.ff(nm.maxLabel[v], ymin, c.ymax);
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

void RDEXPER(RUNOPTS& o, const AGRID& grid, Protocol& prot, OptsLabels labels, EXPDATA& ex) {
  const int v = labels == OptsLabels::Simplex ? 0 : 1;
  if (o.NSPCEX != 0)
    readCurve(o.xrayFile, PROMPT, v, grid, o.Nstep, prot,
              {ex.XEXPX, ex.YEXPX, ex.JEXPX, ex.YEXPMAXX, o.ACOMP1, o.ACOMP2, ex.JZ1, ex.JZ2});
  if (o.NSPCEN != 0) {
    readCurve(o.nuclFile, DELAYED, v, grid, o.Nstep, prot,
              {ex.XEXPN, ex.YEXPD, ex.JEXPN, ex.YEXPMAXN, o.ACOMP1D, o.ACOMP2D, ex.JZ1D, ex.JZ2D});
    prot.ff("ACOMP1D,JZ1D=", o.ACOMP1D, ex.JZ1D);
    prot.ff("ACOMP2D,JZ2D=", o.ACOMP2D, ex.JZ2D);
  }
}

}  // namespace orv
