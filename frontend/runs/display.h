// The display commands: they load the results an engine left in the working
// directory into the view's curves and choose the graph that shows them. The
// calculate commands call them at their end; after a Fitting-menu run the
// user presses them.
//
// Each graph shows two generations of computed curves: those of the first
// run since the experiments were loaded (run counter 1: the initial model)
// and those of the latest run, with the measured curve and the merits. A
// counter of 0 means no run yet (only the measured curve is loaded).
//
// Common rules:
//  - A file of N points gives N points (resultfiles.h), up to the view's
//    capacity for the curve: spectra 2048, energy-domain spectra and the
//    absorption 1024, X-ray curves 3500, nuclear curves 900, CEMS 1024.
//  - What a command could not read is said once, at its end, in one message
//    (a line per loss, the same on the status bar; LoadReport): a missing
//    file by its own text (the curves it gives are not drawn: no curve of an
//    earlier run stands in their place; a spectrum without its file shows
//    no angle label, a CEMS fit without CEMfit.res no fit, no partial
//    spectrum and no EpsCEMn; a RESULT.res that is missing loads no spectrum
//    of its pass),
//    followed by the file itself where that text names another or none
//    ("CAN NOT FIND FILE:  NuclGraph" / "N_Refl.res cannot be opened.";
//    "can not find file: BUFFsp1.res", said for every spectrum, with the
//    spectrum file that is missing; the measured CEMS spectrum with the line
//    of the CEMS options file that names it),
//    the lines of a result file that are not numbers (the points of the
//    other lines are drawn), a curve file shorter than the measured curve
//    it was compared with, a merit that cannot be read. A merit not read is
//    not shown (NaN), never an earlier run's. A command that lost nothing
//    puts the status bar back to its idle text.
//  - Scaling by a maximum of 0, or a normalisation whose maximum equals its
//    minimum, is skipped: the values stay as read.
//  - While an engine started from the Fitting menu runs, every display
//    command is refused (fitrun.h). After such a run, a display command whose
//    main result file (BUFFsp1.RES, N_Refl.res, PROMP2.res) has not been
//    written since the run started says so and loads nothing.
//  - Every label a command's graph takes from a result file (the angles of
//    the spectra, the merits) is that of the files it has just read, never
//    that of the display before. An ANGLE.RES that ends before the angle of
//    a spectrum shown leaves that spectrum without its label, and says so
//    (the angle stays in the model dialog).
//  - Each command asks for a repaint at its end.
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

// Gr-SPC (32772): graph 1, the reflectivity spectra. g_nShown becomes the
// number of measured spectra, at most m_nRefSpectra (m_nRefSpectra when
// none is loaded); the labels (g_fAngle) take the dialog's angles at the
// end, after ANGLE.RES has been read into them. At the first run the
// spectra BUFFsp1.RES.. become the initial ones (m_SpcTh0Y, m_nSpcTh0), with
// eps0 the total of RESULT.res; from the first run on the same files give
// the latest spectra (m_SpcThY, m_nSpcTh), with epsn, and ANGLE.RES the
// angles. With measured spectra a file's middle column is the measured
// spectrum at its velocities (m_SpcExpX, m_SpcExpY, m_nSpcExp of that
// spectrum), and both columns are normalised with the measured column's
// minimum and maximum, so the measured one spans 0..1; without them the
// computed spectrum spans 0..1. At the first run also the energy-domain
// spectra BUFFEN1.RES.. (velocity, s, p) and the absorption E_spcN.res
// (velocity, p, s: g_AbsP takes column 2, g_AbsS column 3), divided by their
// largest value.
void OnGrSpc(Context& c);

// Gr-Nucl (32807): graph 2, the nuclear (delayed) and X-ray (prompt)
// reflectivity. Before the first nuclear run the measured curves of the
// flags set are loaded from their files; from the first run on N_Refl.res
// and PROMP2.res. Nuclear curves are divided by the measured maximum (the
// computed one without a measured curve), taken at the first run, and by
// 100: a largest value of 0.01. X-ray curves likewise, without the 100. With
// a measured nuclear curve RESULTI.res gives epsnp (its first value) and
// epsni (its third, unless it equals the first: an X-ray engine's file). At
// the first run the curves and merits become the initial ones.
void OnGrNucl(Context& c);

// Gr-Xray (32809): graph 3, the X-ray reflectivity. Before the first X-ray
// run the measured curve is loaded from its file (when its flag is set);
// from the first run on PROMP2.res, scaled by the first run's measured
// maximum (the computed one without a measured curve), so the curves of the
// first run reach 1. With a measured curve RESULTI.res gives eps0p and epsnp
// (its first value); without one it is not looked for, as the X-ray engines
// then write no merit (TobrikGr no RESULTI.res at all).
void OnGrXray(Context& c);

// Gr-CEM (32837): graph 4, the CEMS spectra. With a CEMS experiment set, the
// counts of its file (channel i = 1, 2, ... at (i - chan0) * Hmms / Hchan
// mm/s), normalised to 0..1 between the smallest count that is not 0 and the
// largest. From the first run on CEMfit.res (the run's multiplets: the
// values of a line less 3) and EpsCEM.res, as the engine wrote them; at the
// first run they become the initial ones.
void OnGrCem(Context& c);

// S-Gr (32835): the latest results become the initial ones. The first-run
// model names and merits take the latest; the depth profiles are read again;
// then each graph with a run is reloaded as at its first run, its counter set
// to 1: CEMS, X-ray, nuclear, spectra, in that order (the last one called
// stays on screen; with no run at all the graph does not change).
void OnSGr(Context& c);

// The depth profiles of the initial model: EL_mod.RES (the electronic
// susceptibility, divided by the largest real part) and MODELN.RES (the
// multiplet densities and their sum), at most 2500 points (" Model includes
// more than 2500 points!" beyond).
void ReadElModel(Context& c);
void ReadNuclModel(Context& c);

}  // namespace orv::fe
