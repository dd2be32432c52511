// The second phase of the reflectivity forward model: the nuclear and the
// electronic reflectivity of the sublayer stack at every angle of the
// calculation grid, and the evaluation of one trial table built from both
// phases, as every fit of a nuclear resonance reflectivity program runs it.
#pragma once

#include "core/nuclines.h"
#include "core/nucrefl.h"
#include "core/partomod.h"
#include "core/records.h"
#include "core/textout.h"
#include "engines/common/expdata.h"
#include "engines/common/options.h"
#include "engines/common/reflcurves.h"

namespace orv {

// Work storage and results of one evaluation of the reflectivity forward
// model. Large (the line preparation alone is some 200 kB): a program keeps
// one per kind of evaluation in its run records, never on the stack.
struct ReflEval {
  SUBLAYERS sub;                      // the stack of the evaluated table
  NucLines lines;                     // resonance lines of the stack
  NucEnergies energies;               // what every angle shares (heap, grown at the first evaluation)
  CURVES c;                           // the curves and what the comparison made of them
};

// For J = 1..Nstep: the energy averages of the delayed intensities, RE1 and
// the delayed curve YRELAY = SUMePs + SUMePp (NUCREFL over the integration
// grid e), and the prompt curve YTX (XREFL), at the angle g.UTMR(J), from the
// stack ev.sub and the model M, into ev.c. The spectra of the first angle go
// to c.RS1, c.RP1; c.nonFinite counts the energy points whose intensities
// were not finite. Writes nothing; the curves are left as computed (not
// averaged, not normalised).
//
// The angles run on several threads (core/parallel.h: every core, or
// OMP_NUM_THREADS), each range of angles with its own work storage on its
// stack; every angle writes only its own entries, and the non-finite count is
// summed after the loop, so the curves are the same bits for any number of
// threads.
void ANGLOOP(const ISOCONST& iso, const MODEL& M, const DISTRIB& dist, int JWAY, const EGRID& e, const AGRID& g,
             int Nstep, ReflEval& ev);

// The records an evaluation reads.
struct ReflInputs {
  const ISOCONST& iso;
  const CALCPARAMS& calc;
  const DISTRIB& dist;
  const EGRID& egrid;
  const AGRID& agrid;
};

// The forward model of a trial table without any output: PARTOMOD with
// `variant` (column ip1, switch ISGN1), the sublayer stack, ANGLOOP. False,
// with no curve computed, when the stack would need more than MAXSUB
// sublayers.
bool forwardTrial(PTABLE& YVV, const PartomodVariant& variant, const ReflInputs& in, int Nstep, MODEL& M,
                  ReflEval& ev, int ip1 = 1, int ISGN1 = 1);

}  // namespace orv
