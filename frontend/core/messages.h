// Every text the front-end shows in a message box, once, letter for letter:
// capitals, blanks (two after some colons) and spelling ("calcultions",
// "experimantal") are the program's own and must stay, since users and
// scripts know the boxes by their texts. Texts that name a settings file
// name the fixed word the program has always used ("TIMinp"), whatever name
// EXEC.INP gives now; the message adds the file itself on a line of its own
// (optionFileMissing, execfile.h). A missing engine or measured file is
// named as configured.
//
// Texts that take a number are printf formats (cfmt). The texts the
// front-end adds of its own (limits of the tables, files that cannot be
// written) follow at the end.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace orv::fe::msg {

using Text = std::string_view;

// A settings file that ends before a line that is read; the model file's
// variants name the place.
inline constexpr Text kInvalidParametersFile = "Invalid parameters file";
inline constexpr Text kInvalidGran1 = "Invalid parameters file gran1";
inline constexpr Text kInvalidGran2 = "Invalid parameters file gran2";
inline constexpr Text kInvalidGran3 = "Invalid parameters file gran3";
inline constexpr Text kInvalidGran4 = "Invalid parameters file gran4";
inline constexpr Text kInvalidGran5 = "Invalid parameters file gran5";
inline constexpr Text kInvalidGran6 = "Invalid parameters file gran6";
inline constexpr Text kInvalidGran7 = "gran7 Invalid parameters file ";
inline constexpr Text kInvalidG8 = "G8 Invalid parameters file";
inline constexpr Text kInvalidG9 = "G9 Invalid parameters file";
inline constexpr Text kInvalidG10 = "G10 Invalid parameters file";

// Engine runs.
inline constexpr Text kNoNextInpSpc = "can not find file: NEXT.inp";
inline constexpr Text kNoNextInp = "CAN NOT FIND FILE: NEXT.inp";
// An engine that cannot be found, by the name EXEC.INP gives it (cfmt): the
// calculate commands, the spectra and X-ray fits and the joint fits in
// small letters, the nuclear fit in capitals.
inline constexpr Text kNoEngine = "can not find file: %s";
inline constexpr Text kNoEngineCaps = "CAN NOT FIND FILE: %s";
inline constexpr Text kNoCemsExpFile = "CAN NOT FIND FILE: CEMS_exp_dat";
inline constexpr Text kNoAngleRes = "CAN NOT FIND FILE: ANGLE.res";
inline constexpr Text kOrvane5 = "Orvane5";

// Result loading.
// A measured reflectivity file that is missing (cfmt with "X-ray" or
// "nuclear", and the file with where its name came from: kNamedIn,
// kNotNamedMissing, kNotNamedEnds).
inline constexpr Text kNoMeasuredRefl = "CAN NOT FIND FILE with exper.%s refl. data: %s";
inline constexpr Text kNoResultFirst = "can not find file: RESULT.RES";
inline constexpr Text kNoResultLatest = "Can not find file: RESULT.res";
inline constexpr Text kNoBuffSp = "can not find file: BUFFsp1.res";
inline constexpr std::array<Text, 4> kNoBuffEn = {"can not find file: BUFFEN1.RES", "can not find file: BUFFEN2.RES",
                                                 "can not find file: BUFFEN3.RES", "can not find file: BUFFEN4.RES"};
inline constexpr Text kNoESpcN = "can not find file: E_spcN.RES";
inline constexpr Text kNoNuclGraph = "CAN NOT FIND FILE:  NuclGraph";
inline constexpr Text kNoXrayGraphGrNucl = "CAN NOT FIND FILE:  XrayGraph";
inline constexpr Text kNoXrayGraphGrXray = "CAN NOT FIND FILE: XrayGraph";
inline constexpr Text kNoResultiGrNucl = "CAN NOT FIND FILE:  RESULTI.RES";
inline constexpr Text kNoResultiGrXray = "CAN NOT FIND FILE: RESULTI.RES";
inline constexpr Text kNoCemsGr = "CAN NOT FIND FILE: CEMSgr";
inline constexpr Text kNoEpsCem = "CAN NOT FIND FILE: EpsCEM.res";
inline constexpr Text kNoElModRes = "CAN NOT FIND FILE:  EL_MOD.RES";
inline constexpr Text kNoModelnRes = "CAN NOT FIND FILE:  MODELN.RES";
inline constexpr Text kProfileTooLong = " Model includes more than 2500 points!";

// Energy and depth-profile windows.
inline constexpr std::array<Text, 4> kNoBuffEnWindow = {"CAN NOT FIND FILE: BUFFEN1.RES", "CAN NOT FIND FILE: BUFFEN2.RES",
                                                       "CAN NOT FIND FILE: BUFFEN3.RES", "CAN NOT FIND FILE: BUFFEN4.RES"};
inline constexpr Text kNoElModWindow = "can not find file: EL_MOD.RES";
inline constexpr Text kNoModelnWindow = "can not find file: MODELN.RES";

// Settings reload.
inline constexpr Text kNoExecInp = "can not find file: EXEC.INP";
inline constexpr Text kNoSpcInput = "CAN NOT FIND INPUT FILE for spectrum calculations";
inline constexpr Text kNoReflInput = "CAN NOT FIND INPUT FILE for reflectivity calcultions";
inline constexpr Text kNoCemsInput = "CAN NOT FIND INPUT FILE for CEMS calcultions";
inline constexpr Text kNoTconst = "CAN NOT FIND FILE: Tconst.INI";
inline constexpr Text kNoNextInpReload = "CAN NOT FIND FILE: NEXT.INP";
inline constexpr Text kNoStopInp = "CAN NOT FIND FILE: STOP.INP";
inline constexpr Text kNoTimInpReload = "CAN NOT FIND FILE: TIMinp";
inline constexpr Text kNoFilem = "CAN NOT FIND FILE: FILEM.INP";
inline constexpr Text kAngleZero = "angle for calculation is 0 !";
inline constexpr Text kNoModelFile = "CAN NOT FIND theoretical model FILE";
inline constexpr Text kNoDelInpReload = "CAN NOT FIND FILE: DELinp";
inline constexpr Text kNoAxisf = "CAN NOT FIND FILE: AXISF.INP";
inline constexpr Text kNoFilExp = "CAN NOT FIND FILE: FIL_exp.INP";
inline constexpr Text kNoSpectraReload = "CAN NOT FIND FILES with experimental time spectra";
inline constexpr Text kNoCemInp = "can not find file: CEMinp";

// Working directory, isotope and executables.
inline constexpr Text kNoFeConst = "can not find file: FeConst.INI";
inline constexpr Text kNoEuConst = "can not find file: EuConst.INI";
inline constexpr Text kNoSmConst = "can not find file: SmConst.INI";
inline constexpr Text kNoSnConst = "can not find file: SnConst.INI";
inline constexpr Text kYourChoice = "That is your choice";
inline constexpr Text kNoSpcExeFile = "CAN NOT FIND exe FILE for spectrum calculations";
inline constexpr Text kNoXrayExeFile = "CAN NOT FIND exe FILE for X-ray refl.calcultions";
inline constexpr Text kNoNuclExeFile = "CAN NOT FIND exe FILE for nucl.refl.calcultions";
inline constexpr Text kNoCemsExeFile = "CAN NOT FIND exe FILE for CEMS calcultions";

// Computation, reflectivity and CEMS options.
inline constexpr Text kNoTimInp = "CAN NOT FIND FILE:  TIMinp";
inline constexpr Text kNoDelInp = "CAN NOT FIND FILE:  DELinp";

// Experiments.
inline constexpr Text kNoSpectraLoad = "CAN NOT FIND FILES with experimantal time spectra";

// Model creation (printf formats with the multiplet or layer number).
inline constexpr Text kMultipletNo = " \t Multiplet No. %u\t";
inline constexpr Text kLayerNo = " \t Layer No. %u\t";
inline constexpr Text kSubstrate = " \t Substrate \t";

// The front-end's own texts.
// Second line of the message of a settings file that ends early (cfmt with
// the file, the line that is missing, what was expected there and a note in
// parentheses or nothing); the program goes on.
inline constexpr Text kFileEndsBefore = "%s ends before line %d, where %s is expected%s";
// What becomes of it: ends the line above.
inline constexpr Text kEndTaken = ": what stands before it is taken, the rest keeps its values.";
// A number beyond the range of a float in a settings file (cfmt with the
// file, the line, the text and what was read): refused as the engines refuse
// it. The second form for a row, which stops there.
inline constexpr Text kBeyondSingle =
    "%s, line %d: \"%s\" is beyond the range of a single-precision number (about 3.4e38); %s keeps its value.";
inline constexpr Text kBeyondSingleRow =
    "%s, line %d: \"%s\" is beyond the range of a single-precision number (about 3.4e38); %s keeps its values "
    "from there on.";
// The same in a measured spectrum, which ends there (cfmt with the file, the
// line, the text and the points before it).
inline constexpr Text kSpectrumBeyondSingle =
    "%s, line %d: \"%s\" is beyond the range of a single-precision number (about 3.4e38); the spectrum ends before "
    "it (%d points).";
// A measured reflectivity curve without its count or any point (cfmt with
// the file), after "Invalid parameters file".
inline constexpr Text kMeasuredCurveInvalid =
    "%s holds no number of points on its line 1, or no point after it; nothing of it is drawn.";
// A file that cannot be read, after the message that names it by its role
// ("CAN NOT FIND theoretical model FILE", "can not find file: CEMinp"; cfmt
// with the file as named: "film.inf (named in FILEM.INP, line 1)").
inline constexpr Text kFileNotOpened = "%s cannot be opened.";
inline constexpr Text kFileIsFolder = "%s is a folder.";
// Where a file's name came from (cfmt with the name, the file and line).
inline constexpr Text kNamedIn = "%s (named in %s, line %d)";
// A name the settings file that gives it did not give (cfmt with the name
// and the file): the name the front-end had.
inline constexpr Text kNotNamedMissing = "%s (%s is missing)";
inline constexpr Text kNotNamedEnds = "%s (%s ends before the line that names it)";
// A word where a number is expected in a settings file or the model file
// ("abc", "nan", "inf", and "1e-999", below the range of a double; cfmt with
// the file, the line, the word and what it was read for). The second form for a row, which
// stops there.
inline constexpr Text kNotANumber = "%s, line %d: \"%s\" is not a number; %s keeps its value.";
inline constexpr Text kNotANumberRow = "%s, line %d: \"%s\" is not a number; %s keeps its values from there on.";
// A whole-number field whose number lies beyond the range of an integer
// (cfmt as kNotANumber), as the engines refuse it.
inline constexpr Text kBeyondInteger =
    "%s, line %d: \"%s\" is beyond the range of an integer (-2147483648..2147483647); %s keeps its value.";
inline constexpr Text kBeyondIntegerRow =
    "%s, line %d: \"%s\" is beyond the range of an integer (-2147483648..2147483647); %s keeps its values from "
    "there on.";
// A number below 0 in a whole-number field that the front-end writes back
// without a sign ("%u": a count, a flag, a kind; cfmt as kNotANumber).
inline constexpr Text kBelowZero = "%s, line %d: \"%s\" is below 0, where a whole number of 0 or more is expected; %s "
                                   "keeps its value.";
inline constexpr Text kBelowZeroRow = "%s, line %d: \"%s\" is below 0, where a whole number of 0 or more is expected; "
                                      "%s keeps its values from there on.";
// A value of a settings file followed directly by a comma and a digit (cfmt
// with the file, the line and the text), as the engines warn of it: a comma
// separates values, so the number is read as two.
inline constexpr Text kDecimalComma = "%s, line %d: \"%s\" is read as two values, because a comma separates values; "
                                      "a decimal fraction is written with a point.";
// A number with a fraction in a whole-number field of a file that only the
// front-end reads and writes (AXISF.INP, LIST_PAR.txt; cfmt as kNotANumber).
inline constexpr Text kNotWhole = "%s, line %d: \"%s\" is not a whole number; %s keeps its value.";
inline constexpr Text kNotWholeRow =
    "%s, line %d: \"%s\" is not a whole number; %s keeps its values from there on.";
// A word of a depth profile beyond the range of a float (cfmt as kUnreadWord
// and kUnreadHeader).
inline constexpr Text kBeyondSingleWord =
    "%s, line %d: \"%s\" is beyond the range of a single-precision number; %d of its %d points are drawn.";
inline constexpr Text kBeyondSingleHeader =
    "%s, line %d: \"%s\" is beyond the range of a single-precision number; its header cannot be read, nothing of "
    "it is drawn.";
// The note of a reflectivity options file that ends before its nuclear lines
// (cfmt with the model file and its JMODEL).
inline constexpr Text kModelKindNote = "%s gives JMODEL = %d on its line 1: a model with multiplets, whose options "
                                       "hold 30 lines";
// A settings file not written because a value in it is not finite (cfmt with
// its name).
inline constexpr Text kNotWrittenNotFinite = "%s is not written: a value in it is not a finite number.";
// A model whose counts the tables cannot hold (cfmt with the file name, the
// line, the value's name, the value and the limits).
inline constexpr Text kModelLimit = "%s, line %d: %s = %d is outside %d..%d; the model is not read.";
// After the refusal of NNN, which says how many layer lines follow.
inline constexpr Text kModelNotRead = "The model is not read.";
// A model the view cannot write (cfmt with the value and the limits).
inline constexpr Text kModelNotWritten = "The model has NNN = %d layers; the tables hold %d..%d. No file is written.";
// A file that cannot be created (cfmt with its name).
inline constexpr Text kCannotWrite = "can not write file: %s";
// A copy that failed (cfmt with the source and the target).
inline constexpr Text kCannotCopy = "can not copy file %s to %s";
// Before a model file is replaced with other content (cfmt with the name as
// the user gave it); Yes and No.
inline constexpr Text kReplaceFile = "'%s' exists. Replace it?";
// Before a settings file or the model file is written over values the
// window did not read (mayOverwrite): why it holds such values (cfmt with
// the file; the unread kind with the file and the line), the lines the write
// would change, and the question. No (the default) keeps the file.
inline constexpr Text kOverwriteNotRead = "%s has not been read in this window (Get previous settings reads it).";
inline constexpr Text kOverwriteUnread = "%s was read only in part (line %d), and what follows was not read:";
inline constexpr Text kOverwriteChanges = "Writing %s now changes what it holds:";
inline constexpr Text kOverwriteLineChanged = "  line %d: \"%s\" becomes \"%s\"";
inline constexpr Text kOverwriteLineRemoved = "  line %d: \"%s\" is removed";
inline constexpr Text kOverwriteMoreLines = "  and %d more lines";
inline constexpr Text kOverwriteComments = "  %d lines keep their value and change the text after it";
inline constexpr Text kOverwriteQuestion = "Replace %s? No keeps it as it is, and nothing of it is written.";
// NEXT.INP whose set on a line holds a word, so that the sets after it are
// not read (cfmt with the file and the line).
inline constexpr Text kNextSetUnread = "%s, line %d: the set there does not read; the sets after it are not read.";
// Start from zero, before it writes anything, when the working directory
// holds files it writes (cfmt with their names, one per line).
inline constexpr Text kStartFromZeroReplaces =
    "Start from zero writes a default set of input files. These files of the working directory would be "
    "replaced:\n%s\nReplace them? No keeps them all, and nothing is written.";
// Select isotope, before it replaces a Tconst.INI that differs from the
// isotope file (cfmt with the isotope file).
inline constexpr Text kReplaceTconst =
    "Tconst.INI differs from %s. Replace Tconst.INI with %s? No keeps it as it is.";
// A working directory that cannot be entered (cfmt with the folder and the
// directory that stays).
inline constexpr Text kNoDirectory = "can not enter the directory %s; the working directory stays %s";
// FIL_exp.INP ending before the name of a spectrum it counts, after
// "CAN NOT FIND FILES with experimental time spectra" (cfmt with the line
// and the spectrum).
inline constexpr Text kExpListEnds =
    "FIL_exp.INP, line %d: the name of spectrum %d is missing (the file ends before it).";
// FIL_exp.INP with a count the view cannot hold (cfmt with the count read and
// the count used).
inline constexpr Text kExpSpectraCount = "FIL_exp.INP names %d spectra; %d are read (0 to 4).";
// FIL_exp.INP with a count below 0 (cfmt with the line and the count): no
// list can be read from it, so the list and its spectra stay as they were.
inline constexpr Text kExpSpectraNegative =
    "FIL_exp.INP, line %d: a count of %d spectra is below 0; the list, its spectra and the file stay as they were.";
// A measured spectrum longer than the engines compare (cfmt with the file
// name and the points drawn).
inline constexpr Text kSpectrumTooLong =
    "%s holds more than 1024 points: the engines compare only the first 1024 (%d are drawn).";
// An edited parameter list the front-end cannot take (cfmt with the line and
// what is on it).
inline constexpr Text kListParCell =
    "LIST_PAR.txt, line %d: the cell (%d,%d) is outside the parameter table (rows 1..97, columns 1..27). Nothing "
    "is changed.";
inline constexpr Text kNoListPar = "can not find file: LIST_PAR.txt";
// After what made an edited list refused.
inline constexpr Text kNothingChanged = "Nothing is changed.";
// NEXT.INP holding sets that List_par cannot show, said before the list
// opens: the first line, then one line each (cfmt with the line of NEXT.INP,
// the cell "(2,1), thickness of layer 2", and for a second set the line of
// the first).
inline constexpr Text kNextSetsUnshown =
    "NEXT.INP holds what the list cannot show; closing the list writes NEXT.INP from what it shows:";
inline constexpr Text kNextSetNoLine = "NEXT.INP, line %d: the set of cell %s: the list has no line for that cell.";
inline constexpr Text kNextSetAgain =
    "NEXT.INP, line %d: a second set of cell %s (the first is on line %d): the list shows the first.";
inline constexpr Text kNextSetStepZero =
    "NEXT.INP, line %d: the set of cell %s has step 0, which the list shows as no set.";
inline constexpr Text kNextSetNotFitted =
    "NEXT.INP, line %d: the set of cell %s is shown, but a step on its line does not reach NEXT.INP (INORM, ISQ or "
    "the layer's interface kind rules it out).";
inline constexpr Text kNextSetsBrokenOff =
    "NEXT.INP, line %d: the list of sets breaks off here; the sets after it are not shown.";
inline constexpr Text kNextSetsOrder =
    "The list shows the sets in its own order, not in the order of NEXT.INP; closing it writes them in the list's "
    "order.";
inline constexpr Text kListParLine =
    "LIST_PAR.txt, line %d: seven numbers are expected (in1 ip1 value step in2 ip2 f2). Nothing is changed.";
// An engine name that leads to no program: the second line of the message
// (cfmt with the name and where it was looked for, Platform::engineSearch).
inline constexpr Text kEngineLookedFor = "%s was looked for %s.";
// A run that failed: the first line (cfmt with the engine's name and the
// status, the signal, the reason or the missing file), then its last output.
inline constexpr Text kRunNotStarted = "%s could not be started: %s";
inline constexpr Text kRunStatus = "%s ended with exit status %d.";
inline constexpr Text kRunSignal = "%s was ended by signal %d (%s).";
inline constexpr Text kRunNoResult = "%s ended without writing %s.";
inline constexpr Text kRunOutput = "Its last output:";
// On the status bar after a run that failed, and at the display command of
// its graph (cfmt with the first line of the failure).
inline constexpr Text kRunLeftNoResult = "%s No curve or merit of that run is shown.";
// On the status bar while a run started from the Fitting menu has not been
// loaded (cfmt with the engine).
inline constexpr Text kFitNoResultYet = "%s started: no result of this run yet.";
inline constexpr Text kRunNoOutput = "It wrote no output.";
// A command refused while a Fitting-menu engine runs (cfmt with its name).
inline constexpr Text kFitStillRuns =
    "%s, started from the Fitting menu, is still running. Wait until it has ended, or stop it with Stop "
    "calculations.";
// A display command after a Fitting-menu run that has not written its result
// yet (cfmt with the file's name).
inline constexpr Text kResultNotRewritten =
    "%s has not been written since the fit was started from the Fitting menu; nothing is loaded.";
// What a display command or graph window could not read of a result file
// (cfmt). A line file: the file, the first line passed over and what stands
// on it, the count of such lines ("line" or "lines") and the points drawn.
inline constexpr Text kUnreadLines =
    "%s, line %d: \"%s\" is not a line of numbers; %d %s passed over, %d points are drawn.";
// The same for a line that begins with numbers but not with those a point
// needs (cfmt with the file, the line, its text, what it holds - "2
// numbers", "1 number, then \"**\", which is not a number" - what a line
// needs, the count of lines, "line" or "lines", and the points drawn).
inline constexpr Text kUnreadPartLine = "%s, line %d: \"%s\" holds %s (%s); %d %s passed over, %d points are drawn.";
// A curve file with no point at all (cfmt with its name).
inline constexpr Text kEmptyCurve = "%s holds no point; nothing of it is drawn.";
// A curve file shorter than the measured curve it was compared with (cfmt
// with the file, its last line, the measured count, the measured file and
// the points missing).
inline constexpr Text kShortCurve =
    "%s ends after line %d, of the %d points of the measured curve %s: the last %d are missing.";
// A file of numbers one after another (the depth profiles) stopped by a word
// that is not a number (cfmt with the file, the line, the word, the points
// drawn and the points the file gives), or ending early (the file, its last
// line, the points drawn and given).
inline constexpr Text kUnreadWord = "%s, line %d: \"%s\" is not a number; %d of its %d points are drawn.";
inline constexpr Text kShortProfile = "%s ends after line %d: %d of its %d points are drawn.";
// A profile whose header cannot be read (cfmt with the file, the line and
// the word; or the file alone).
inline constexpr Text kUnreadHeader =
    "%s, line %d: \"%s\" is not a number; its header cannot be read, nothing of it is drawn.";
inline constexpr Text kNoHeader = "%s ends before its header; nothing of it is drawn.";
// A merit that could not be read (cfmt with the file, the line and the word,
// and the merit; or the file and the merit).
inline constexpr Text kUnreadMerit = "%s, line %d: \"%s\" is not a number; %s not shown.";
inline constexpr Text kNoMerit = "%s holds no value for %s; not shown.";
// A merit file the last run did not write (cfmt with the file and the merit).
inline constexpr Text kStaleMerit = "%s was not written by the last run (it is an earlier run's); %s not shown.";

// ANGLE.RES with fewer angles than spectra shown (cfmt with the file, the
// angles it holds, the spectra shown and those left without a label).
inline constexpr Text kAnglesShort = "%s holds %d of the %d angles of the spectra shown: no angle is shown for %s.";

// New_M and New model without a fitted model to save.
inline constexpr Text kNoFittedModel =
    "CAN NOT FIND FILE: LAYSPC.RES\nNo engine run has left a fitted model in the working directory: nothing to "
    "save.";
// A calculate command whose NEXT.INP holds no set it can read on line 2: the
// reading's text or kNextSetLine (cfmt with the line), then kNextNoFit.
inline constexpr Text kNextSetLine = "NEXT.INP, line %d: a parameter set needs six numbers (in1 ip1 sp1 in2 ip2 f2).";
inline constexpr Text kNextNoFit =
    "The list holds no parameter that can be read: \"F I T   ?\" is not asked, and the calculation is a plain one.";

// The joint fits. A list they cannot use (cfmt with the line, and the cell).
inline constexpr Text kJointCell =
    "NEXT.INP, line %d: the cell (%d,%d) is outside the parameter table (rows 1..97, columns 1..27). The joint fit "
    "does not start.";
inline constexpr Text kJointSetLine =
    "NEXT.INP, line %d: a parameter set needs six numbers (in1 ip1 sp1 in2 ip2 f2). The joint fit does not start.";
// After a number of NEXT.INP the joint fit cannot take (the reader's text).
inline constexpr Text kJointNotStarted = "The joint fit does not start.";
// The first calculation failed (followed by what the run left).
inline constexpr Text kJointFirstFailed =
    "The joint fit ends at its first calculation; NEXT.INP and the model file are as they were.";
// The model file could not be written for a trial.
inline constexpr Text kJointModelNotWritten =
    "The joint fit ends: the model file of a trial could not be written. The best parameters found are kept in "
    "the tables.";
// A trial failed on an input that is missing (cfmt with the fit's name, the
// count of calculations and the input with where it is named), followed by
// what the run left.
inline constexpr Text kJointCannotGoOn =
    "%s ends at calculation %d: %s is missing, and every later calculation would fail on it. NEXT.INP and the "
    "model file are as they were; the best parameters found are kept in the tables.";
// Trials whose engine failed (cfmt with their count and the count of all
// calculations).
inline constexpr Text kJointTrialsFailed =
    "%d of the joint fit's %d calculations failed and counted as the worst merit; Joint.res names them.";
// A run that ended well but left no merit (cfmt with the engine and the file).
inline constexpr Text kRunNoMerit = "%s left no merit in %s.";
// STOP.INP without a number: the joint fit goes on.
inline constexpr Text kStopNoNumber = "STOP.INP holds no number; the joint fit goes on.";
// A print job that the printer does not take.
inline constexpr Text kPrinterNotStarted = "The printer could not be started; nothing is printed.";

// Every text above, for the checks that no text stands twice.
std::vector<Text> catalogue();

}  // namespace orv::fe::msg
