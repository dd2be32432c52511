// The model file: reading with its protocol echo, writing LAYSPC.RES, reading
// LAYSPC.RES back, and the refusal of models beyond the engines' limits.
#include "engines/common/modelfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/partomod.h"
#include "support/test_support.h"

using namespace orv;
namespace fs = orvtest::fs;

namespace {

fs::path modelData(const std::string& name) { return orvtest::dataDir() / "model" / name; }

// The numbers all differ, so two closing values exchanged by the writer would show when the file
// is compared as text. The model name is a parameter because the text comparison needs the name of
// the file that was read, while the read-back test, where the closing block is not read, can pass
// any name.
NuclearClosing closingValues(const std::string& modelName) {
  NuclearClosing c;
  c.modelName = FileName(modelName);
  c.xrayName = FileName("xray.dat");
  c.nuclName = FileName("nucl.dat");
  c.JFITP = 12;
  c.JFITD = 11.5f;
  c.FJEPP = 1;
  c.FJEPD = 0.5f;
  c.EPSSP = 0.0125f;
  c.EPSSD = 0.25f;
  c.EPSSS = 0.1375f;
  c.ACOMP1 = 2;
  c.ACOMP2 = 8;
  c.ACOMP1D = 2.5f;
  c.ACOMP2D = 7.5f;
  c.AcorS = 0.01f;
  c.AcorSD = -0.02f;
  return c;
}

}  // namespace

// A model read, converted once (as the simplex nuclear program does before
// its first evaluation) and written back: the protocol echo and LAYSPC.RES
// line by line as the layout gives them.
TEST(ModelFile, EchoAndLayspcLayouts) {
  for (const std::string name : {"one_layer", "multilayer"}) {
    // Declared before cwd and therefore destroyed after it: the guard ends while the directory
    // object still exists.
    orvtest::TempDir dir;
    orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
    fs::copy_file(modelData(name + ".inf"), dir / "model.inf");
    Protocol prot;
    prot.open((dir / "prot.res").string());
    MODEL M;
    PARTAB P;
    RDMODEL("model.inf", M, P, prot, Program::PellamSx);
    // The conversion has to stand between reading and writing: for PellamSx the writer takes the
    // layer orientation from M, which is filled here from the table.
    PARTOMOD(P.YVV, M, 1, 1, 0, PARTOMOD_SIMPLEX_NUCLEAR, prot);
    WRLAYSPC(M, P.YVV, Program::PellamSx, nuclearClosingBlock(closingValues("model.inf"), prot));
    // Closed before the comparison so that the whole echo is in the file.
    prot.close();
    EXPECT_EQ(orvtest::readFile(dir / "prot.res"), orvtest::readFile(modelData(name + ".echo"))) << name;
    EXPECT_EQ(orvtest::readFile(dir / "LAYSPC.RES"), orvtest::readFile(modelData(name + ".LAYSPC.RES"))) << name;
  }
}

TEST(ModelFile, ScratchFileHoldsTheRepetitions) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  fs::copy_file(modelData("multilayer.inf"), dir / "m.inf");
  // Old contents are put there first: the exact comparison below then fails if RDMODEL appends to
  // the file instead of replacing it.
  orvtest::writeFile(dir / "rab.res", "an older run\n");
  Protocol none;
  MODEL M;
  PARTAB P;
  RDMODEL("m.inf", M, P, none, Program::Pellam);
  EXPECT_EQ(orvtest::readFile(dir / "rab.res"), "  3 times   \n");
  // The stepwise programs keep no trial table.
  EXPECT_EQ(P.YVV(1, 1), 0);
}

namespace {

// A model with NNN layers and NM multiplets, every value different, within
// the ranges the layout writes.
void makeModel(int NNN, int NM, MODEL& M, PTABLE& T, unsigned seed) {
  // A given seed repeats the same draws, so a failure can be reproduced. Both helpers share this
  // generator: adding, removing or reordering a draw shifts the values that follow it.
  std::mt19937 rng(seed);
  auto uni = [&](double a, double b) { return static_cast<float>(std::uniform_real_distribution<double>(a, b)(rng)); };
  auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  M.NNN = NNN;
  // With more than two layers the repeated block leaves out the first and the last one: 80 layers
  // give 2 to 79. A single layer is its own block, 1 to 1.
  M.N1N = NNN > 2 ? 2 : 1;
  M.N2N = NNN > 2 ? NNN - 1 : 1;
  M.NRN = pick(1, 9);
  M.INORM = pick(1, 4);
  M.ISQ = pick(0, 2);
  M.NM = NM;
  M.IBHF = NM == 8 ? 2 : 1;
  for (int N = 1; N <= NNN; ++N) {
    T(N, 1) = uni(-5, 999);  // a few negative: clamped to 0
    T(N, 2) = uni(-60, 10);
    T(N, 3) = uni(-1, 8);
    // Sums the positive draws among the first NM of columns 4 to 11. Negative draws and columns
    // beyond NM do not count: with NM = 1 just T(N, 4) can contribute to HKS.
    float total = 0;
    for (int K = 1; K <= 8; ++K) {
      T(N, 3 + K) = uni(-0.1, 1);
      if (K <= NM && T(N, 3 + K) > 0) total += T(N, 3 + K);
    }
    M.HKS(N) = total;
    T(N, 12) = uni(-200, 200);
    T(N, 13) = uni(-300, 300);
    T(N, 14) = uni(-0.2, 0.7);
    T(N, 15) = uni(0, 0.7);
    T(N, 16) = uni(-5, 30);
    T(N, 17) = uni(-20, 200);
    T(N, 18) = uni(0, 200);
    T(N, 19) = uni(-3, 40);
    for (int K = 1; K <= 8; ++K) {
      T(N, 19 + K) = uni(0, 99);
      M.KINDV(K, N) = pick(1, 5);
    }
    M.KIND1(N) = pick(1, 5);
    M.KIND2(N) = pick(1, 5);
    M.KSTEP(N) = pick(0, 8);
  }
  T(1, 1) = 12345.6789f;  // fills its field: still read back
  // The rows after the layers hold one value per multiplet, with K as the column; for 80 layers
  // they start at row 81. Row R + 7 is neither set here nor compared in the test.
  const int R = NNN;
  for (int K = 1; K <= 8; ++K) {
    T(R + 1, K) = uni(0, 1);
    T(R + 2, K) = uni(-40, 40);
    T(R + 3, K) = uni(0, 5);
    T(R + 4, K) = uni(-2, 2);
    T(R + 5, K) = uni(-3, 3);
    T(R + 6, K) = uni(-0.1, 0.5);
    T(R + 8, K) = uni(-200, 200);
    T(R + 9, K) = uni(-300, 300);
    T(R + 10, K) = uni(0, 0.6);
    T(R + 11, K) = uni(0, 0.6);
    T(R + 12, K) = uni(0, 30);
    T(R + 13, K) = uni(-0.2, 1.2);
    for (int r = 14; r <= 17; ++r) T(R + r, K) = uni(-400, 400);
  }
  T(R + 1, 9) = uni(0.5, 2);
}

void expectWritten(double read, double written, int decimals, const std::string& what) {
  // Half a unit of the last written decimal, widened a little for values that round right at the
  // half, plus a relative part for single precision. For 12345.6789 with 4 decimals the first part
  // is 0.00005 and the second about 0.0012, which is needed because floats of that size lie about
  // 0.001 apart.
  const double tol = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-6) + 1e-7 * std::fabs(written);
  EXPECT_NEAR(read, written, tol) << what;
}

}  // namespace

// LAYSPC.RES read back as a model file gives every value the reader takes
// as written, to the written decimals; the closing block is not read.
TEST(ModelFile, LayspcReadsBackAsAModel) {
  // The smallest and the largest accepted counts, in all four combinations; 0 and 81 layers, 0 and
  // 9 multiplets are refused in the limits test.
  for (int NNN : {1, 80})
    for (int NM : {1, 8}) {
      const std::string tag = "NNN " + std::to_string(NNN) + " NM " + std::to_string(NM);
      orvtest::TempDir dir;
      orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
      MODEL M;
      PTABLE T;
      // The four combinations get different seeds: 18, 25, 1361 and 1368.
      makeModel(NNN, NM, M, T, 17u * NNN + NM);
      Protocol none;
      PARTOMOD(T, M, 1, 1, 0, PARTOMOD_SIMPLEX_NUCLEAR, none);
      for (const auto src : {Program::PellamSx, Program::Pellam}) {  // orientation from MODEL, from the table
        WRLAYSPC(M, T, src, nuclearClosingBlock(closingValues("x.inf"), none));
        MODEL M2;
        PARTAB P2;
        // Read as PellamSx whichever program wrote the file, so both rounds are held to the same
        // reading.
        RDMODEL("LAYSPC.RES", M2, P2, none, Program::PellamSx);
        const PTABLE& Y = P2.YV;
        const int R = NNN;
        EXPECT_EQ(M2.NNN, M.NNN) << tag;
        EXPECT_EQ(M2.N1N, M.N1N) << tag;
        EXPECT_EQ(M2.N2N, M.N2N) << tag;
        EXPECT_EQ(M2.NRN, M.NRN) << tag;
        EXPECT_EQ(M2.INORM, M.INORM) << tag;
        EXPECT_EQ(M2.ISQ, M.ISQ) << tag;
        EXPECT_EQ(M2.NM, M.NM) << tag;
        EXPECT_EQ(M2.IBHF, M.IBHF) << tag;
        // makeModel sets no HKMAX, so the value expected here is the one the conversion left in M.
        expectWritten(M2.HKMAX, M.HKMAX, 5, tag + " HKMAX");
        for (int N = 1; N <= NNN; ++N) {
          const std::string at = tag + " layer " + std::to_string(N);
          // The layer values are expected as they stand in M after the conversion, not as drawn in
          // T, because a negative draw may have been clamped on the way.
          expectWritten(M2.H1A(N), M.H1A(N), 4, at + " H1A");
          expectWritten(M2.ELDRE(N), M.ELDRE(N), 3, at + " ELDRE");
          expectWritten(M2.ELDIM(N), M.ELDIM(N), 3, at + " ELDIM");
          expectWritten(M2.ZD1(N), M.ZD1(N), 3, at + " ZD1");
          expectWritten(M2.ZD2(N), M.ZD2(N), 3, at + " ZD2");
          expectWritten(M2.WIDTH(N), M.WIDTH(N), 3, at + " WIDTH");
          EXPECT_EQ(M2.KIND1(N), M.KIND1(N)) << at;
          EXPECT_EQ(M2.KIND2(N), M.KIND2(N)) << at;
          EXPECT_EQ(M2.KSTEP(N), M.KSTEP(N)) << at;
          for (int K = 1; K <= 8; ++K) {
            expectWritten(M2.V(K, N), M.V(K, N), 5, at + " V");
            EXPECT_EQ(M2.KINDV(K, N), M.KINDV(K, N)) << at;
            expectWritten(Y(N, 19 + K), T(N, 19 + K), 3, at + " ZDV");
          }
          const bool fromModel = src == Program::PellamSx;
          // M keeps the angles in radians and the file gives degrees, hence RAD2DEG for BE, GA and
          // WID; RAND and PLAN are compared as they are. The table already holds degrees.
          const double o[5] = {fromModel ? M.BE(N) * RAD2DEG : T(N, 12), fromModel ? M.GA(N) * RAD2DEG : T(N, 13),
                               fromModel ? M.RAND(N) : T(N, 14), fromModel ? M.PLAN(N) : T(N, 15),
                               fromModel ? M.WID(N) * RAD2DEG : T(N, 16)};
          const int dec[5] = {1, 1, 3, 3, 1};
          for (int j = 0; j < 5; ++j) expectWritten(Y(N, 12 + j), o[j], dec[j], at + " orientation");
        }
        for (int K = 1; K <= 8; ++K) {
          const std::string at = tag + " multiplet " + std::to_string(K);
          // Multiplets beyond NM must come back as 0 in this row and the next five, although
          // makeModel drew numbers for them: with NM = 1 that is K = 2 to 8. The rows from R + 8
          // on are expected back for all eight.
          expectWritten(Y(R + 1, K), K <= NM ? M.S(K) : 0.0f, 5, at + " S");
          for (int r = 2; r <= 6; ++r) expectWritten(Y(R + r, K), K <= NM ? T(R + r, K) : 0.0f, 4, at + " hf");
          const int dec[5] = {1, 1, 3, 3, 1};
          for (int r = 8; r <= 12; ++r) expectWritten(Y(R + r, K), T(R + r, K), dec[r - 8], at + " orientation");
          expectWritten(Y(R + 13, K), T(R + 13, K), 4, at + " A_eta");
          for (int r = 14; r <= 17; ++r) expectWritten(Y(R + r, K), T(R + r, K), 2, at + " asymmetry");
        }
      }
    }
}

namespace {

std::string replaceLine(std::string text, int line, const std::string& with) {
  size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  const size_t end = text.find('\n', start);
  return text.replace(start, end - start, with);
}

}  // namespace

// Models beyond the engines' limits end the run at the offending line.
TEST(ModelFile, LimitsAreCheckedWhereTheModelIsRead) {
  // The line number serves twice: it selects the line to replace and is the line the error message
  // must name.
  struct Refusal {
    int line;
    std::string text;
    std::string value;
  };
  // Each case breaks one rule and leaves the rest of the model intact. A block can be wrong at
  // either end: in "3  2" the last layer comes before the first. In the KINDV line the leading 2
  // is the layer, and the final 9 is the kind of the eighth multiplet.
  const std::vector<Refusal> cases = {
      {3, "  0      NNN", "NNN (number of layers) = 0"},
      {3, " 81      NNN", "NNN (number of layers) = 81"},
      {4, "  0  3   N1N,N2N", "N1N (first layer of the repeated block) = 0"},
      {4, "  3  2   N1N,N2N", "N2N (last layer of the repeated block) = 2"},
      {4, "  2  5   N1N,N2N", "N2N (last layer of the repeated block) = 5"},
      {5, "  0      NRN", "NRN (number of repetitions) = 0"},
      {5, " -2      NRN", "NRN (number of repetitions) = -2"},
      {9, "  9      NM", "NM (number of multiplets) = 9"},
      {9, "  0      NM", "NM (number of multiplets) = 0"},
      {10, "  3      IBHF", "IBHF = 3"},
      {14, "    3    10.0000   -20.500    -2.100     0.000     0.000     3.000     6     1     2",
       "KIND1 of layer 3 = 6"},
      {13, "    2    20.0000    14.200     1.700     3.000     0.000     4.000     2     0     4",
       "KIND2 of layer 2 = 0"},
      {37, "  2        1        2        3        4        5        1        1        9",
       "KINDV of multiplet 8 in layer 2 = 9"},
  };
  // Read once; replaceLine works on its own copy, so no case sees the change of another.
  const std::string model = orvtest::readFile(modelData("multilayer.inf"));
  for (const Refusal& c : cases) {
    orvtest::TempDir dir;
    orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
    orvtest::writeFile(dir / "bad.inf", replaceLine(model, c.line, c.text));
    Protocol none;
    MODEL M;
    PARTAB P;
    try {
      RDMODEL("bad.inf", M, P, none, Program::PellamSx);
      ADD_FAILURE() << "accepted: " << c.value;
    } catch (const InputError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("bad.inf"), std::string::npos) << msg;
      EXPECT_NE(msg.find("line " + std::to_string(c.line) + ":"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.value), std::string::npos) << msg;
    }
  }
}
