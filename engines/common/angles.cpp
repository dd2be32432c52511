/*
 * Reads the glancing angles in mrad, keeps them in radians in SPANGLES, and turns them back into
 * mrad for the parameter table, so RDANGLES has to fill the record before anglesIntoTable copies
 * it.
 */
#include "engines/common/angles.h"

#include <string>

#include "engines/common/reader.h"
#include "engines/common/run_frame.h"

namespace orv {

void RDANGLES(Protocol& pr, int NEXP, SPANGLES& ang, int fewest, AngleUse use) {
  InputFile in(FILEM_FILE);
  in.skip();  // the model-file name, read by RDFILEM
  in.read("NSPC (the number of glancing angles, line 2)", ang.NSPC);
  pr.ff(" number of calc. relectivity spectra   ", ang.NSPC);  // "relectivity": the protocol's spelling, kept
  if (ang.NSPC < fewest || ang.NSPC > MAXNSPC)
    in.fail("NSPC", "NSPC = " + std::to_string(ang.NSPC) + " glancing angles: it must lie between " +
                        std::to_string(fewest) + " and " + std::to_string(MAXNSPC));
  // The count of the file has passed the range check before NEXP shortens it. With 4 angles in the
  // file and NEXP = 2, the last two are neither read nor checked.
  if (NEXP != 0 && NEXP < ang.NSPC) ang.NSPC = NEXP;
  for (int J = 1; J <= ang.NSPC; ++J) {
    double mrad = 0;
    in.read("a glancing angle (mrad)", mrad);
    // The negated comparison also refuses a NaN, which mrad <= 0 would let through.
    if (use == AngleUse::Computed && !(mrad > 0))
      in.fail("a glancing angle (mrad)", "glancing angle " + std::to_string(J) + " = " + fmtG(mrad) +
                                             " mrad: a spectrum is computed at it, so it must be positive");
    if (use == AngleUse::Computed && !(mrad < RIGHT_ANGLE_MRAD))
      in.fail("a glancing angle (mrad)",
              "glancing angle " + std::to_string(J) + " = " + fmtG(mrad) + " mrad" + BELOW_RIGHT_ANGLE);
    ang.UT(J) = mrad / 1000.0;
  }
}

void anglesIntoTable(const SPANGLES& ang, int NNN, PTABLE& YV) {
  for (int J = 1; J <= ang.NSPC; ++J) YV(NNN + ROW_S, colAngle(J)) = static_cast<float>(ang.UT(J) * 1000.0);
}

}  // namespace orv
