// Every control of the program that holds a value, declared once. Everything else (the store,
// the preset layout, the window's widgets, the handlers, labels and dumps, the mutation, the undo
// history and the renderer's --set) refers to these rows by id and asks them, never the names.
//
// X(Name, Kind, Min, Max, PageStep, Start, Creation, Group, Caption, Role, Unit, Title)
//   PageStep: how far a scroll bar moves on a click beside its thumb (and its tick spacing).
//   Start:    the value after start-up, which "New preset" restores as well.
//   Creation: the value the control is created with, before start-up replaces it.
//   Group:    the radio group, the item list of a drop-down list, or the wording of a
//             modulation list.
//   Caption:  the text a check box or radio button carries.
//   Role:     what the value is (ParamRole): a setting of the sound, a choice of the view or the
//             saving format, the render switch, a device choice, or a status the program shows.
//   Unit:     how a position reads for people (ParamUnit, params/param_units.h).
//   Title:    the control's name for people, as the undo history names a change.
// Modulation lists hold their ten item flags as bits (bit i = item i); None alone is 1.
#pragma once

// clang-format off
#define MURMITRON_MIXER_PARAMETERS(X) \
  X(SamplesVolumeBar,             kScrollBar, 0,    256,   64,  128,  128,  kNoGroup, "", kSound, kLevelOf256, "Samples Volume") \
  X(CrossFaderBar,                kScrollBar, 0,    256,   1,   0,    0,    kNoGroup, "", kSound, kPercentOf256, "Cross Fader") \
  X(Sample1CheckBox,              kCheckBox,  0,    1,     1,   0,    0,    kNoGroup, "Sample #1", kSound, kOnOff, "Sample1") \
  X(Sample2CheckBox,              kCheckBox,  0,    1,     1,   0,    0,    kNoGroup, "Sample #2", kSound, kOnOff, "Sample2") \
  X(SampleFrequencyScrollBar,     kScrollBar, -512, 512,   256, 256,  256,  kNoGroup, "", kSound, kPercentOf256, "Sample Frequency") \
  X(SampleFrequencyModulationBox, kModList,   0,    1023,  1,   1,    0,    kWordingA, "", kSound, kSources, "Sample Frequency Modulation") \
  X(SampleLengthComboBox,         kComboBox,  0,    2,     1,   2,    -1,   kItemsSampleLength, "", kSound, kItem, "Sample Length") \
  X(SilenceLengthScrollBar,       kScrollBar, 1,    256,   1,   10,   10,   kNoGroup, "", kSound, kKiloSamples, "Silence Length") \
  X(FrequencyBar,                 kScrollBar, 200,  8820,  1,   4410, 4410, kNoGroup, "", kSound, kHzTimes5, "Frequency")

// The amplifier rows follow the mixer rows and come before the oscillator bank when the full table
// expands. VolumeModulationBox shows the modulation-list rule: Max 1023 is all ten item bits set
// (2^10 - 1), Start 1 is bit 0 alone, the None item, and Creation 0 leaves no item set until
// start-up. Each overdrive bar has its Min equal to its Start (16, 16 and 32), so it starts at its
// lowest position. FeedBackDelayScrollBar spans 0..4096 with a page step of 32.
#define MURMITRON_AMPLIFIER_PARAMETERS(X) \
  X(MainVolumeBar,              kScrollBar, 0,  256,   1,  256, 256, kNoGroup, "", kSound, kLevelOf256, "Main Volume") \
  X(VolumeModulationBox,        kModList,   0,  1023,  1,  1,   0,   kWordingA, "", kSound, kSources, "Volume Modulation") \
  X(PreOverdriveScrollBar,      kScrollBar, 16, 256,   16, 16,  16,  kNoGroup, "", kSound, kGainSixteenths, "Pre Overdrive") \
  X(PostOverdriveScrollBar,     kScrollBar, 16, 256,   16, 16,  16,  kNoGroup, "", kSound, kGainSixteenths, "Post Overdrive") \
  X(WrapOverdriveCheckBox,      kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Wrap Overdrive") \
  X(WrapOverdriveScrollBar,     kScrollBar, 32, 256,   32, 32,  32,  kNoGroup, "", kSound, kGainThirtySeconds, "Wrap Overdrive") \
  X(FeedBackActiveCheckBox,     kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Feed Back Active") \
  X(FeedBackCyclicCheckBox,     kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Cyclic", kSound, kOnOff, "Feed Back Cyclic") \
  X(FeedBackVolumeScrollBar,    kScrollBar, 0,  256,   1,  256, 256, kNoGroup, "", kSound, kLevelOf256, "Feed Back Volume") \
  X(FeedBackDelayScrollBar,     kScrollBar, 0,  4096,  32, 220, 220, kNoGroup, "", kSound, kDelaySteps, "Feed Back Delay") \
  X(AdditionalSilenceScrollBar, kScrollBar, 0,  256,   1,  0,   0,   kNoGroup, "", kSound, kSecondsOf128, "Additional Silence") \
  X(ReverbActiveCheckBox,       kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Reverb Active") \
  X(ReverbVolumeScrollBar,      kScrollBar, 0,  16384, 1,  800, 800, kNoGroup, "", kSound, kLevel, "Reverb Volume") \
  X(ReverbLengthScrollBar,      kScrollBar, 0,  2000,  1,  200, 200, kNoGroup, "", kSound, kPlain, "Reverb Length") \
  X(ReverbAttackScrollBar,      kScrollBar, 0,  2000,  1,  15,  15,  kNoGroup, "", kSound, kPlain, "Reverb Attack") \
  X(ReverbCutOffScrollBar,      kScrollBar, 0,  256,   1,  192, 192, kNoGroup, "", kSound, kPercentOf256, "Reverb Cut Off")

// The ten Active boxes must stay together and in order. ActiveBox(k) in oscillator_bank.cpp is
// Oscillator1CheckBox plus k, and a static_assert checks that the tenth one lands on
// Oscillator10CheckBox. Each box starts at 0, as StartOscillatorParams sets Active to 0. The ten
// radio buttons share kRadioOscillatorChoice and have the view role. Only #1 has Start and
// Creation 1, so exactly one of them is checked after creation and again after start-up.
// OscillatorsCalmCheckBox starts checked.
#define MURMITRON_OSCILLATOR_BANK_PARAMETERS(X) \
  X(Oscillator1CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator1") \
  X(Oscillator2CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator2") \
  X(Oscillator3CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator3") \
  X(Oscillator4CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator4") \
  X(Oscillator5CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator5") \
  X(Oscillator6CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator6") \
  X(Oscillator7CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator7") \
  X(Oscillator8CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator8") \
  X(Oscillator9CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator9") \
  X(Oscillator10CheckBox,       kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Oscillator10") \
  X(Oscillator1RadioButton,     kRadioButton, 0, 1,  1,  1,   1,   kRadioOscillatorChoice, "#&1", kView, kChoice, "Oscillator1") \
  X(Oscillator2RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&2", kView, kChoice, "Oscillator2") \
  X(Oscillator3RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&3", kView, kChoice, "Oscillator3") \
  X(Oscillator4RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&4", kView, kChoice, "Oscillator4") \
  X(Oscillator5RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&5", kView, kChoice, "Oscillator5") \
  X(Oscillator6RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&6", kView, kChoice, "Oscillator6") \
  X(Oscillator7RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&7", kView, kChoice, "Oscillator7") \
  X(Oscillator8RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&8", kView, kChoice, "Oscillator8") \
  X(Oscillator9RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&9", kView, kChoice, "Oscillator9") \
  X(Oscillator10RadioButton,    kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#1&0", kView, kChoice, "Oscillator10") \
  X(OscillatorsVolumeScrollBar, kScrollBar,  0, 256, 32, 256, 256, kNoGroup, "", kSound, kLevelOf256, "Oscillators Volume") \
  X(OscillatorsCalmCheckBox,    kCheckBox,   0, 1,   1,  1,   1,   kNoGroup, "Calm", kSound, kOnOff, "Oscillators Calm")

// The editing controls of the selected oscillator.
#define MURMITRON_SIGNAL_GENERATOR_PARAMETERS(X) \
  X(SineGeneratorVolumeBar,              kScrollBar,   0, 256,   16, 128,  128,  kNoGroup, "", kSound, kLevelOf256, "Sine Generator Volume") \
  X(SineGeneratorVolumeModulationBox,    kModList,     0, 1023,  1,  1,    0,    kWordingB, "", kSound, kSources, "Sine Generator Volume Modulation") \
  X(SineGeneratorFrequencyBar,           kScrollBar,   0, 11000, 10, 440,  0,    kNoGroup, "", kSound, kHz, "Sine Generator Frequency") \
  X(SineGeneratorFrequencyModulationBox, kModList,     0, 1023,  1,  1,    0,    kWordingB, "", kSound, kSources, "Sine Generator Frequency Modulation") \
  X(SineGeneratorRelativeFrequencyBar,   kScrollBar,   0, 4000,  10, 1000, 1000, kNoGroup, "", kSound, kPercentOf1000, "Sine Generator Relative Frequency") \
  X(SineGeneratorShapeBar,               kScrollBar,   0, 2048,  32, 1024, 1024, kNoGroup, "", kSound, kRatioOf1024, "Sine Generator Shape") \
  X(SineGeneratorShapeModulationBox,     kModList,     0, 1023,  1,  1,    0,    kWordingB, "", kSound, kSources, "Sine Generator Shape Modulation") \
  X(SineGeneratorPhaseBar,               kScrollBar,   0, 256,   1,  0,    0,    kNoGroup, "", kSound, kDegreesOf256, "Sine Generator Phase") \
  X(OscillatorSineRadioButton,           kRadioButton, 0, 1,     1,  1,    1,    kRadioWaveType, "Sin", kSound, kChoice, "Oscillator Sine") \
  X(OscillatorAbsSineRadioButton,        kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "| Sin |", kSound, kChoice, "Oscillator Abs Sine") \
  X(OscillatorSquareRadioButton,         kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Square", kSound, kChoice, "Oscillator Square") \
  X(OscillatorTriangleRadioButton,       kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Triangle", kSound, kChoice, "Oscillator Triangle") \
  X(OscillatorSawRadioButton,            kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Saw", kSound, kChoice, "Oscillator Saw") \
  X(OscillatorRandomRadioButton,         kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Noise", kSound, kChoice, "Oscillator Random") \
  X(OscillatorCustomRadioButton,         kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Custom", kSound, kChoice, "Oscillator Custom") \
  X(OscillatorSample1RadioButton,        kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Sample1", kSound, kChoice, "Oscillator Sample1") \
  X(OscillatorSample2RadioButton,        kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Sample2", kSound, kChoice, "Oscillator Sample2") \
  X(OscillatorDoubleSawRadioButton,      kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "2xSaw", kSound, kChoice, "Oscillator Double Saw") \
  X(OscillatorFilteredCheckBox,          kCheckBox,    0, 1,     1,  1,    1,    kNoGroup, "Filter", kSound, kOnOff, "Oscillator Filtered") \
  X(SineGeneratorMidiThruCheckBox,       kCheckBox,    0, 1,     1,  1,    1,    kNoGroup, "Response to MIDI keyboard", kDevice, kOnOff, "Sine Generator Midi Thru") \
  X(Harmonic1Bar,  kScrollBar, 0, 256, 1, 0,   0, kNoGroup, "", kSound, kLevelOf256, "Harmonic1") \
  X(Harmonic2Bar,  kScrollBar, 0, 256, 1, 128, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic2") \
  X(Harmonic3Bar,  kScrollBar, 0, 256, 1, 171, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic3") \
  X(Harmonic4Bar,  kScrollBar, 0, 256, 1, 192, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic4") \
  X(Harmonic5Bar,  kScrollBar, 0, 256, 1, 205, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic5") \
  X(Harmonic6Bar,  kScrollBar, 0, 256, 1, 214, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic6") \
  X(Harmonic7Bar,  kScrollBar, 0, 256, 1, 220, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic7") \
  X(Harmonic8Bar,  kScrollBar, 0, 256, 1, 224, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic8") \
  X(Harmonic9Bar,  kScrollBar, 0, 256, 1, 228, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic9") \
  X(Harmonic10Bar, kScrollBar, 0, 256, 1, 231, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic10") \
  X(Harmonic11Bar, kScrollBar, 0, 256, 1, 233, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic11") \
  X(Harmonic12Bar, kScrollBar, 0, 256, 1, 235, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic12") \
  X(Harmonic13Bar, kScrollBar, 0, 256, 1, 237, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic13") \
  X(Harmonic14Bar, kScrollBar, 0, 256, 1, 238, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic14") \
  X(Harmonic15Bar, kScrollBar, 0, 256, 1, 239, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic15") \
  X(Harmonic16Bar, kScrollBar, 0, 256, 1, 240, 0, kNoGroup, "", kSound, kLevelOf256, "Harmonic16") \
  X(HarmonicsActiveCheckBox, kCheckBox, 0, 1, 1, 0, 0, kNoGroup, "Active", kSound, kOnOff, "Harmonics Active") \
  X(NoiseVolumeBar,          kScrollBar, 0, 256, 1, 0, 0, kNoGroup, "", kSound, kLevelOf256, "Noise Volume")

// One expansion gives seven rows for envelope N. Token pasting forms each id, so N = 2 gives
// Env2AttackBar. The title is built from adjacent literals, so "Env" #N " Attack" becomes "Env2
// Attack". BaseBar is the only signed range here (-1024..1024). IterationsBar starts at 1 and
// cannot go below 1. AmplitudeBar starts at its maximum of 1024. Each row has the same Start and
// Creation, so start-up changes no envelope control from its created value.
#define MURMITRON_ENVELOPE_PARAMETERS(X, N) \
  X(Env##N##AttackBar,     kScrollBar, 0,     256,  1, 0,    0,    kNoGroup, "", kSound, kPercentOf256, "Env" #N " Attack") \
  X(Env##N##SustainBar,    kScrollBar, 0,     256,  1, 0,    0,    kNoGroup, "", kSound, kPercentOf256, "Env" #N " Sustain") \
  X(Env##N##FadeOutBar,    kScrollBar, 0,     256,  1, 180,  180,  kNoGroup, "", kSound, kPercentOf256, "Env" #N " Fade Out") \
  X(Env##N##AmplitudeBar,  kScrollBar, 0,     1024, 1, 1024, 1024, kNoGroup, "", kSound, kLevelOf1024, "Env" #N " Amplitude") \
  X(Env##N##BaseBar,       kScrollBar, -1024, 1024, 1, 0,    0,    kNoGroup, "", kSound, kPercentOf1024, "Env" #N " Base") \
  X(Env##N##ShapeBar,      kScrollBar, 0,     512,  1, 256,  256,  kNoGroup, "", kSound, kRatioOf256, "Env" #N " Shape") \
  X(Env##N##IterationsBar, kScrollBar, 1,     32,   1, 1,    1,    kNoGroup, "", kSound, kPlain, "Env" #N " Iterations")

// One expansion gives five rows for LFO N. SINE_AT_CREATION is only the Creation value of the Sine
// button. With 0, both of that LFO's buttons are created unchecked until start-up applies Start,
// which checks Sine and leaves Random unchecked. kRadioLfo##N##Kind gives each LFO its own radio
// group, so choosing a kind on one LFO does not clear the other's buttons. BaseBar spans
// -256..256, and FrequencyBar spans 0..1600 with a start of 32.
#define MURMITRON_LFO_PARAMETERS(X, N, SINE_AT_CREATION) \
  X(LFO##N##FrequencyBar,   kScrollBar,   0,    1600, 1, 32,  32,  kNoGroup, "", kSound, kHzSixteenths, "LFO" #N " Frequency") \
  X(LFO##N##AmplitudeBar,   kScrollBar,   0,    4096, 1, 256, 256, kNoGroup, "", kSound, kLevelOf4096, "LFO" #N " Amplitude") \
  X(LFO##N##BaseBar,        kScrollBar,   -256, 256,  1, 0,   0,   kNoGroup, "", kSound, kPercentOf256, "LFO" #N " Base") \
  X(LFO##N##SineRadioButton,   kRadioButton, 0, 1,    1, 1, SINE_AT_CREATION, kRadioLfo##N##Kind, "Sine", kSound, kChoice, "LFO" #N " Sine") \
  X(LFO##N##RandomRadioButton, kRadioButton, 0, 1,    1, 0, 0,               kRadioLfo##N##Kind, "Random", kSound, kChoice, "LFO" #N " Random")

// The modulator rows expand in this order: envelopes 1 to 3 (7 rows each), LFO 1 and 2 (5 rows
// each), then the three noise bars, for 21 + 10 + 3 = 34 rows. LFO 1 passes 1 and LFO 2 passes 0
// as the Sine button's Creation value. The noise frequency bar shares the mixer FrequencyBar's
// kHzTimes5 unit but has a lower Min (0 against 200) and a start of 32.
#define MURMITRON_MODULATOR_PARAMETERS(X) \
  MURMITRON_ENVELOPE_PARAMETERS(X, 1) \
  MURMITRON_ENVELOPE_PARAMETERS(X, 2) \
  MURMITRON_ENVELOPE_PARAMETERS(X, 3) \
  MURMITRON_LFO_PARAMETERS(X, 1, 1) \
  MURMITRON_LFO_PARAMETERS(X, 2, 0) \
  X(NoiseFrequencyScrollBar, kScrollBar, 0,    8820, 1, 32,  32,  kNoGroup, "", kSound, kHzTimes5, "Noise Frequency") \
  X(NoiseAmplitudeScrollBar, kScrollBar, 0,    4096, 1, 256, 256, kNoGroup, "", kSound, kLevelOf4096, "Noise Amplitude") \
  X(NoiseBaseScrollBar,      kScrollBar, -256, 256,  1, 0,   0,   kNoGroup, "", kSound, kPercentOf256, "Noise Base")

// Both modulation lists here use kWordingB, like the signal generator's lists, while the mixer and
// amplifier lists use kWordingA. Like every kModList row, they start at 1 (None alone) and are
// created at 0. Both window-width bars have a Min of 1, so a width of zero cannot be chosen.
// ResonanceVolumeBar spans 0..512 and starts at its midpoint, 256. Its page step of 16 is used for
// both the click-beside-thumb move and the tick spacing.
#define MURMITRON_FILTER_PARAMETERS(X) \
  X(AverageFilterCheckBox,           kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Average Filter") \
  X(AverageFilterWindowWidthBar,     kScrollBar, 1, 100,  1,  1,   1,   kNoGroup, "", kSound, kPlain, "Average Filter Window Width") \
  X(AverageFilterTrebleVolumeBar,    kScrollBar, 0, 256,  1,  256, 256, kNoGroup, "", kSound, kLevelOf256, "Average Filter Treble Volume") \
  X(AverageFilterBassVolumeBar,      kScrollBar, 0, 256,  1,  256, 256, kNoGroup, "", kSound, kLevelOf256, "Average Filter Bass Volume") \
  X(WindowFilterActiveBox,           kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Window Filter Active") \
  X(FW_WindowPosBar,                 kScrollBar, 0, 256,  1,  0,   0,   kNoGroup, "", kSound, kPlain, "FW Window Pos") \
  X(FW_WindowWidthBar,               kScrollBar, 1, 256,  1,  1,   1,   kNoGroup, "", kSound, kPlain, "FW Window Width") \
  X(ResonanceActiveBox,              kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Resonance Active") \
  X(ResonanceVolumeBar,              kScrollBar, 0, 512,  16, 256, 256, kNoGroup, "", kSound, kLevelOf256, "Resonance Volume") \
  X(ResonanceFrequencyBar,           kScrollBar, 0, 2048, 1,  0,   0,   kNoGroup, "", kSound, kResonanceSteps, "Resonance Frequency") \
  X(ResonanceFrequencyModulationBox, kModList,   0, 1023, 1,  1,   0,   kWordingB, "", kSound, kSources, "Resonance Frequency Modulation") \
  X(ResonanceCalmingSpeedBar,        kScrollBar, 0, 256,  1,  240, 240, kNoGroup, "", kSound, kCalming, "Resonance Calming Speed") \
  X(ResonanceDependenceScrollBar,    kScrollBar, 0, 256,  1,  128, 128, kNoGroup, "", kSound, kPercentOf256, "Resonance Dependence") \
  X(CutOffActiveBox,                 kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active", kSound, kOnOff, "Cut Off Active") \
  X(CutOffBar,                       kScrollBar, 0, 256,  1,  128, 128, kNoGroup, "", kSound, kPercentOf256, "Cut Off") \
  X(CutOffModulationBox,             kModList,   0, 1023, 1,  1,   0,   kWordingB, "", kSound, kSources, "Cut Off Modulation")

// Each family of step controls is contiguous, so step K's control is the first plus K - 1.
#define MURMITRON_STEP_FAMILY(X, KIND, SUFFIX, MAX, CREATION, GROUP, CAPTION, UNIT, TITLE) \
  X(Note1##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note1" TITLE) \
  X(Note2##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note2" TITLE) \
  X(Note3##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note3" TITLE) \
  X(Note4##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note4" TITLE) \
  X(Note5##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note5" TITLE) \
  X(Note6##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note6" TITLE) \
  X(Note7##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note7" TITLE) \
  X(Note8##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note8" TITLE) \
  X(Note9##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note9" TITLE) \
  X(Note10##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note10" TITLE) \
  X(Note11##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note11" TITLE) \
  X(Note12##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note12" TITLE) \
  X(Note13##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note13" TITLE) \
  X(Note14##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note14" TITLE) \
  X(Note15##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note15" TITLE) \
  X(Note16##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION, kSound, UNIT, "Note16" TITLE)

// Three step families of sixteen rows each come first, so step K's note, portamento box and
// sustain box are each family's first id plus K - 1. For example, step 5's note is Note1ComboBox +
// 4, which is Note5ComboBox. The combo family passes an empty TITLE, so its titles read "Note1",
// while the check box families give "Note1 Portamento" and "Note1 Sustain". Note combo boxes hold
// items 0..73 and, like every combo box in the table, are created at -1, below Min, until start-up
// sets their Start. PatternLengthComboBox offers sixteen items (0..15).
#define MURMITRON_SEQUENCER_PARAMETERS(X) \
  MURMITRON_STEP_FAMILY(X, kComboBox, ComboBox,           73, -1, kItemsNotes, "", kItem, "") \
  MURMITRON_STEP_FAMILY(X, kCheckBox, PortamentoCheckBox, 1,  0,  kNoGroup, "P", kOnOff, " Portamento") \
  MURMITRON_STEP_FAMILY(X, kCheckBox, SustainCheckBox,    1,  0,  kNoGroup, "S", kOnOff, " Sustain") \
  X(Pattern1RadioButton,            kRadioButton, 0, 1,   1, 1,   1,  kRadioPatternChoice, "Pattern 1", kView, kChoice, "Pattern1") \
  X(Pattern2RadioButton,            kRadioButton, 0, 1,   1, 0,   0,  kRadioPatternChoice, "Pattern 2", kView, kChoice, "Pattern2") \
  X(PatternLengthComboBox,          kComboBox,    0, 15,  1, 0,   -1, kItemsPatternLength, "", kSound, kItem, "Pattern Length") \
  X(NumberOfPatternsComboBox,       kComboBox,    0, 1,   1, 0,   -1, kItemsPatternCount, "", kSound, kItem, "Number Of Patterns") \
  X(SequencerSustainScrollBar,      kScrollBar,   0, 256, 1, 0,   0,   kNoGroup, "", kSound, kDegreesOf90, "Sequencer Sustain") \
  X(SequencerDecayScrollBar,        kScrollBar,   0, 256, 1, 0,   0,   kNoGroup, "", kSound, kDegreesOf90, "Sequencer Decay") \
  X(SequencerAmplitudeScrollBar,    kScrollBar,   0, 256, 1, 256, 256, kNoGroup, "", kSound, kLevelOf256, "Sequencer Amplitude") \
  X(SequencerDecayStartScrollBar,   kScrollBar,   0, 256, 1, 128, 128, kNoGroup, "", kSound, kPercentOf256, "Sequencer Decay Start") \
  X(SequencerAttackLengthScrollBar, kScrollBar,   0, 256, 1, 0,   0,   kNoGroup, "", kSound, kPercentOf256, "Sequencer Attack Length")

// Controls outside the pages that hold state: the render switches and lamps, the waveform
// view's choices, the saving format and the byte-swap marks of the Convert menu.
#define MURMITRON_SHELL_PARAMETERS(X) \
  X(Byteswapsample1,                kMenuMark,    0, 1,   1, 0, 0, kNoGroup, "Byte swap - sample 1", kSound, kOnOff, "Byteswapsample1") \
  X(Byteswapsample2,                kMenuMark,    0, 1,   1, 0, 0, kNoGroup, "Byte swap - sample 2", kSound, kOnOff, "Byteswapsample2") \
  X(SaveTypeMotorolaPCMRadioButton, kRadioButton, 0, 1,   1, 0, 0, kRadioSaveType, "Raw PCM (Motorola)", kView, kChoice, "Save Type Motorola PCM") \
  X(SaveTypeIntelPCMRadioButton,    kRadioButton, 0, 1,   1, 0, 0, kRadioSaveType, "Raw PCM (Intel)", kView, kChoice, "Save Type Intel PCM") \
  X(SaveTypeWAVRadioButton,         kRadioButton, 0, 1,   1, 0, 0, kRadioSaveType, "Microsoft WAV", kView, kChoice, "Save Type WAV") \
  X(SaveTypeXIRadioButton,          kRadioButton, 0, 1,   1, 1, 1, kRadioSaveType, "FastTracker's XI", kView, kChoice, "Save Type XI") \
  X(AutoRegenerateCheckBox,         kCheckBox,    0, 1,   1, 1, 1, kNoGroup, "Auto Render", kTransport, kOnOff, "Auto Regenerate") \
  X(RenderingRadioButton,           kRadioButton, 0, 1,   1, 0, 0, kRadioRenderingLamp, "Rendering", kStatus, kChoice, "Rendering") \
  X(RenderProgressBar,              kProgressBar, 0, 6,   1, 6, 6, kNoGroup, "", kStatus, kPlain, "Render Progress") \
  X(PeakCheckButton,                kCheckBox,    0, 1,   1, 0, 0, kNoGroup, "Overdriven", kStatus, kOnOff, "Peak") \
  X(ViewTrackBar,                   kScrollBar,   0, 256, 32, 0, 0, kNoGroup, "", kView, kPlain, "View Track") \
  X(DrawWaveRadioButton,            kRadioButton, 0, 1,   1, 1, 1, kRadioView, "Zoomed", kView, kChoice, "Draw Wave") \
  X(DrawFullWaveRadioButton,        kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Full", kView, kChoice, "Draw Full Wave") \
  X(DrawEnv1RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Env1", kView, kChoice, "Draw Env1") \
  X(DrawEnv2RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Env2", kView, kChoice, "Draw Env2") \
  X(DrawEnv3RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Env3", kView, kChoice, "Draw Env3") \
  X(DrawLFO1RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "LFO1", kView, kChoice, "Draw LFO1") \
  X(DrawLFO2RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "LFO2", kView, kChoice, "Draw LFO2") \
  X(DrawSeqRadioButton,             kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Seq", kView, kChoice, "Draw Seq") \
  X(DrawSeqEnvRadioButton,          kRadioButton, 0, 1,   1, 0, 0, kRadioView, "SeqEnv", kView, kChoice, "Draw Seq Env")

// The full table expands its groups in this order: mixer, amplifier, oscillator bank, signal
// generator, modulators, filter, sequencer, shell. Id arithmetic such as Offset(Harmonic1Bar, m)
// and Offset(OscillatorSineRadioButton, waveType) depends on rows staying adjacent within a
// family. The static_asserts in oscillator_bank.cpp check the harmonic, Active-box and wave-button
// runs, so an insertion inside one of those runs fails to compile. An insertion between groups is
// not caught there. In the shell group, SaveTypeXIRadioButton is the save-type button that starts
// and is created checked, and AutoRegenerateCheckBox has Start 1.
#define MURMITRON_PARAMETERS(X)          \
  MURMITRON_MIXER_PARAMETERS(X)          \
  MURMITRON_AMPLIFIER_PARAMETERS(X)      \
  MURMITRON_OSCILLATOR_BANK_PARAMETERS(X) \
  MURMITRON_SIGNAL_GENERATOR_PARAMETERS(X) \
  MURMITRON_MODULATOR_PARAMETERS(X)      \
  MURMITRON_FILTER_PARAMETERS(X)         \
  MURMITRON_SEQUENCER_PARAMETERS(X)      \
  MURMITRON_SHELL_PARAMETERS(X)
// clang-format on
