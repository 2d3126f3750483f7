// Every control of the program that holds a value, declared once. Everything else (the store,
// the preset layout, the window's widgets, the handlers and labels) refers to these rows by id.
//
// X(Name, Kind, Min, Max, Page, Start, Creation, Group, Caption)
//   Start:    the value after start-up, which "New preset" restores as well.
//   Creation: the value the control is created with, before start-up replaces it.
//   Group:    the radio group, the item list of a drop-down list, or the wording of a
//             modulation list.
//   Caption:  the text a check box or radio button carries.
// Modulation lists hold their ten item flags as bits (bit i = item i); None alone is 1.
#pragma once

// clang-format off
#define MURMITRON_MIXER_PARAMETERS(X) \
  X(SamplesVolumeBar,             kScrollBar, 0,    256,   64,  128,  128,  kNoGroup, "") \
  X(CrossFaderBar,                kScrollBar, 0,    256,   1,   0,    0,    kNoGroup, "") \
  X(Sample1CheckBox,              kCheckBox,  0,    1,     1,   0,    0,    kNoGroup, "Sample #1") \
  X(Sample2CheckBox,              kCheckBox,  0,    1,     1,   0,    0,    kNoGroup, "Sample #2") \
  X(SampleFrequencyScrollBar,     kScrollBar, -512, 512,   256, 256,  256,  kNoGroup, "") \
  X(SampleFrequencyModulationBox, kModList,   0,    1023,  1,   1,    0,    kWordingA, "") \
  X(SampleLengthComboBox,         kComboBox,  0,    2,     1,   2,    -1,   kItemsSampleLength, "") \
  X(SilenceLengthScrollBar,       kScrollBar, 1,    256,   1,   10,   10,   kNoGroup, "") \
  X(FrequencyBar,                 kScrollBar, 200,  8820,  1,   4410, 4410, kNoGroup, "")

#define MURMITRON_AMPLIFIER_PARAMETERS(X) \
  X(MainVolumeBar,              kScrollBar, 0,  256,   1,  256, 256, kNoGroup, "") \
  X(VolumeModulationBox,        kModList,   0,  1023,  1,  1,   0,   kWordingA, "") \
  X(PreOverdriveScrollBar,      kScrollBar, 16, 256,   16, 16,  16,  kNoGroup, "") \
  X(PostOverdriveScrollBar,     kScrollBar, 16, 256,   16, 16,  16,  kNoGroup, "") \
  X(WrapOverdriveCheckBox,      kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Active") \
  X(WrapOverdriveScrollBar,     kScrollBar, 32, 256,   32, 32,  32,  kNoGroup, "") \
  X(FeedBackActiveCheckBox,     kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Active") \
  X(FeedBackCyclicCheckBox,     kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Cyclic") \
  X(FeedBackVolumeScrollBar,    kScrollBar, 0,  256,   1,  256, 256, kNoGroup, "") \
  X(FeedBackDelayScrollBar,     kScrollBar, 0,  4096,  32, 220, 220, kNoGroup, "") \
  X(AdditionalSilenceScrollBar, kScrollBar, 0,  256,   1,  0,   0,   kNoGroup, "") \
  X(ReverbActiveCheckBox,       kCheckBox,  0,  1,     1,  0,   0,   kNoGroup, "Active") \
  X(ReverbVolumeScrollBar,      kScrollBar, 0,  16384, 1,  800, 800, kNoGroup, "") \
  X(ReverbLengthScrollBar,      kScrollBar, 0,  2000,  1,  200, 200, kNoGroup, "") \
  X(ReverbAttackScrollBar,      kScrollBar, 0,  2000,  1,  15,  15,  kNoGroup, "") \
  X(ReverbCutOffScrollBar,      kScrollBar, 0,  256,   1,  192, 192, kNoGroup, "")

#define MURMITRON_OSCILLATOR_BANK_PARAMETERS(X) \
  X(Oscillator1CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator2CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator3CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator4CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator5CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator6CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator7CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator8CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator9CheckBox,        kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator10CheckBox,       kCheckBox,   0, 1,   1,  0,   0,   kNoGroup, "Active") \
  X(Oscillator1RadioButton,     kRadioButton, 0, 1,  1,  1,   1,   kRadioOscillatorChoice, "#&1") \
  X(Oscillator2RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&2") \
  X(Oscillator3RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&3") \
  X(Oscillator4RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&4") \
  X(Oscillator5RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&5") \
  X(Oscillator6RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&6") \
  X(Oscillator7RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&7") \
  X(Oscillator8RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&8") \
  X(Oscillator9RadioButton,     kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#&9") \
  X(Oscillator10RadioButton,    kRadioButton, 0, 1,  1,  0,   0,   kRadioOscillatorChoice, "#1&0") \
  X(OscillatorsVolumeScrollBar, kScrollBar,  0, 256, 32, 256, 256, kNoGroup, "") \
  X(OscillatorsCalmCheckBox,    kCheckBox,   0, 1,   1,  1,   1,   kNoGroup, "Calm")

// The editing controls of the selected oscillator.
#define MURMITRON_SIGNAL_GENERATOR_PARAMETERS(X) \
  X(SineGeneratorVolumeBar,              kScrollBar,   0, 256,   16, 128,  128,  kNoGroup, "") \
  X(SineGeneratorVolumeModulationBox,    kModList,     0, 1023,  1,  1,    0,    kWordingB, "") \
  X(SineGeneratorFrequencyBar,           kScrollBar,   0, 11000, 10, 440,  0,    kNoGroup, "") \
  X(SineGeneratorFrequencyModulationBox, kModList,     0, 1023,  1,  1,    0,    kWordingB, "") \
  X(SineGeneratorRelativeFrequencyBar,   kScrollBar,   0, 4000,  10, 1000, 1000, kNoGroup, "") \
  X(SineGeneratorShapeBar,               kScrollBar,   0, 2048,  32, 1024, 1024, kNoGroup, "") \
  X(SineGeneratorShapeModulationBox,     kModList,     0, 1023,  1,  1,    0,    kWordingB, "") \
  X(SineGeneratorPhaseBar,               kScrollBar,   0, 256,   1,  0,    0,    kNoGroup, "") \
  X(OscillatorSineRadioButton,           kRadioButton, 0, 1,     1,  1,    1,    kRadioWaveType, "Sin") \
  X(OscillatorAbsSineRadioButton,        kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "| Sin |") \
  X(OscillatorSquareRadioButton,         kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Square") \
  X(OscillatorTriangleRadioButton,       kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Triangle") \
  X(OscillatorSawRadioButton,            kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Saw") \
  X(OscillatorRandomRadioButton,         kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Noise") \
  X(OscillatorCustomRadioButton,         kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Custom") \
  X(OscillatorSample1RadioButton,        kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Sample1") \
  X(OscillatorSample2RadioButton,        kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "Sample2") \
  X(OscillatorDoubleSawRadioButton,      kRadioButton, 0, 1,     1,  0,    0,    kRadioWaveType, "2xSaw") \
  X(OscillatorFilteredCheckBox,          kCheckBox,    0, 1,     1,  1,    1,    kNoGroup, "Filter") \
  X(SineGeneratorMidiThruCheckBox,       kCheckBox,    0, 1,     1,  1,    1,    kNoGroup, "Response to MIDI keyboard") \
  X(Harmonic1Bar,  kScrollBar, 0, 256, 1, 0,   0, kNoGroup, "") \
  X(Harmonic2Bar,  kScrollBar, 0, 256, 1, 128, 0, kNoGroup, "") \
  X(Harmonic3Bar,  kScrollBar, 0, 256, 1, 171, 0, kNoGroup, "") \
  X(Harmonic4Bar,  kScrollBar, 0, 256, 1, 192, 0, kNoGroup, "") \
  X(Harmonic5Bar,  kScrollBar, 0, 256, 1, 205, 0, kNoGroup, "") \
  X(Harmonic6Bar,  kScrollBar, 0, 256, 1, 214, 0, kNoGroup, "") \
  X(Harmonic7Bar,  kScrollBar, 0, 256, 1, 220, 0, kNoGroup, "") \
  X(Harmonic8Bar,  kScrollBar, 0, 256, 1, 224, 0, kNoGroup, "") \
  X(Harmonic9Bar,  kScrollBar, 0, 256, 1, 228, 0, kNoGroup, "") \
  X(Harmonic10Bar, kScrollBar, 0, 256, 1, 231, 0, kNoGroup, "") \
  X(Harmonic11Bar, kScrollBar, 0, 256, 1, 233, 0, kNoGroup, "") \
  X(Harmonic12Bar, kScrollBar, 0, 256, 1, 235, 0, kNoGroup, "") \
  X(Harmonic13Bar, kScrollBar, 0, 256, 1, 237, 0, kNoGroup, "") \
  X(Harmonic14Bar, kScrollBar, 0, 256, 1, 238, 0, kNoGroup, "") \
  X(Harmonic15Bar, kScrollBar, 0, 256, 1, 239, 0, kNoGroup, "") \
  X(Harmonic16Bar, kScrollBar, 0, 256, 1, 240, 0, kNoGroup, "") \
  X(HarmonicsActiveCheckBox, kCheckBox, 0, 1, 1, 0, 0, kNoGroup, "Active") \
  X(NoiseVolumeBar,          kScrollBar, 0, 256, 1, 0, 0, kNoGroup, "")

#define MURMITRON_ENVELOPE_PARAMETERS(X, N) \
  X(Env##N##AttackBar,     kScrollBar, 0,     256,  1, 0,    0,    kNoGroup, "") \
  X(Env##N##SustainBar,    kScrollBar, 0,     256,  1, 0,    0,    kNoGroup, "") \
  X(Env##N##FadeOutBar,    kScrollBar, 0,     256,  1, 180,  180,  kNoGroup, "") \
  X(Env##N##AmplitudeBar,  kScrollBar, 0,     1024, 1, 1024, 1024, kNoGroup, "") \
  X(Env##N##BaseBar,       kScrollBar, -1024, 1024, 1, 0,    0,    kNoGroup, "") \
  X(Env##N##ShapeBar,      kScrollBar, 0,     512,  1, 256,  256,  kNoGroup, "") \
  X(Env##N##IterationsBar, kScrollBar, 1,     32,   1, 1,    1,    kNoGroup, "")

#define MURMITRON_LFO_PARAMETERS(X, N, SINE_AT_CREATION) \
  X(LFO##N##FrequencyBar,   kScrollBar,   0,    1600, 1, 32,  32,  kNoGroup, "") \
  X(LFO##N##AmplitudeBar,   kScrollBar,   0,    4096, 1, 256, 256, kNoGroup, "") \
  X(LFO##N##BaseBar,        kScrollBar,   -256, 256,  1, 0,   0,   kNoGroup, "") \
  X(LFO##N##SineRadioButton,   kRadioButton, 0, 1,    1, 1, SINE_AT_CREATION, kRadioLfo##N##Kind, "Sine") \
  X(LFO##N##RandomRadioButton, kRadioButton, 0, 1,    1, 0, 0,               kRadioLfo##N##Kind, "Random")

#define MURMITRON_MODULATOR_PARAMETERS(X) \
  MURMITRON_ENVELOPE_PARAMETERS(X, 1) \
  MURMITRON_ENVELOPE_PARAMETERS(X, 2) \
  MURMITRON_ENVELOPE_PARAMETERS(X, 3) \
  MURMITRON_LFO_PARAMETERS(X, 1, 1) \
  MURMITRON_LFO_PARAMETERS(X, 2, 0) \
  X(NoiseFrequencyScrollBar, kScrollBar, 0,    8820, 1, 32,  32,  kNoGroup, "") \
  X(NoiseAmplitudeScrollBar, kScrollBar, 0,    4096, 1, 256, 256, kNoGroup, "") \
  X(NoiseBaseScrollBar,      kScrollBar, -256, 256,  1, 0,   0,   kNoGroup, "")

#define MURMITRON_FILTER_PARAMETERS(X) \
  X(AverageFilterCheckBox,           kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active") \
  X(AverageFilterWindowWidthBar,     kScrollBar, 1, 100,  1,  1,   1,   kNoGroup, "") \
  X(AverageFilterTrebleVolumeBar,    kScrollBar, 0, 256,  1,  256, 256, kNoGroup, "") \
  X(AverageFilterBassVolumeBar,      kScrollBar, 0, 256,  1,  256, 256, kNoGroup, "") \
  X(WindowFilterActiveBox,           kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active") \
  X(FW_WindowPosBar,                 kScrollBar, 0, 256,  1,  0,   0,   kNoGroup, "") \
  X(FW_WindowWidthBar,               kScrollBar, 1, 256,  1,  1,   1,   kNoGroup, "") \
  X(ResonanceActiveBox,              kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active") \
  X(ResonanceVolumeBar,              kScrollBar, 0, 512,  16, 256, 256, kNoGroup, "") \
  X(ResonanceFrequencyBar,           kScrollBar, 0, 2048, 1,  0,   0,   kNoGroup, "") \
  X(ResonanceFrequencyModulationBox, kModList,   0, 1023, 1,  1,   0,   kWordingB, "") \
  X(ResonanceCalmingSpeedBar,        kScrollBar, 0, 256,  1,  240, 240, kNoGroup, "") \
  X(ResonanceDependenceScrollBar,    kScrollBar, 0, 256,  1,  128, 128, kNoGroup, "") \
  X(CutOffActiveBox,                 kCheckBox,  0, 1,    1,  0,   0,   kNoGroup, "Active") \
  X(CutOffBar,                       kScrollBar, 0, 256,  1,  128, 128, kNoGroup, "") \
  X(CutOffModulationBox,             kModList,   0, 1023, 1,  1,   0,   kWordingB, "")

// Each family of step controls is contiguous, so step K's control is the first plus K - 1.
#define MURMITRON_STEP_FAMILY(X, KIND, SUFFIX, MAX, CREATION, GROUP, CAPTION) \
  X(Note1##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note2##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note3##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note4##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note5##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note6##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note7##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note8##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note9##SUFFIX,  KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note10##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note11##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note12##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note13##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note14##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note15##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION) \
  X(Note16##SUFFIX, KIND, 0, MAX, 1, 0, CREATION, GROUP, CAPTION)

#define MURMITRON_SEQUENCER_PARAMETERS(X) \
  MURMITRON_STEP_FAMILY(X, kComboBox, ComboBox,           73, -1, kItemsNotes, "") \
  MURMITRON_STEP_FAMILY(X, kCheckBox, PortamentoCheckBox, 1,  0,  kNoGroup, "P") \
  MURMITRON_STEP_FAMILY(X, kCheckBox, SustainCheckBox,    1,  0,  kNoGroup, "S") \
  X(Pattern1RadioButton,            kRadioButton, 0, 1,   1, 1,   1,  kRadioPatternChoice, "Pattern 1") \
  X(Pattern2RadioButton,            kRadioButton, 0, 1,   1, 0,   0,  kRadioPatternChoice, "Pattern 2") \
  X(PatternLengthComboBox,          kComboBox,    0, 15,  1, 0,   -1, kItemsPatternLength, "") \
  X(NumberOfPatternsComboBox,       kComboBox,    0, 1,   1, 0,   -1, kItemsPatternCount, "") \
  X(SequencerSustainScrollBar,      kScrollBar,   0, 256, 1, 0,   0,   kNoGroup, "") \
  X(SequencerDecayScrollBar,        kScrollBar,   0, 256, 1, 0,   0,   kNoGroup, "") \
  X(SequencerAmplitudeScrollBar,    kScrollBar,   0, 256, 1, 256, 256, kNoGroup, "") \
  X(SequencerDecayStartScrollBar,   kScrollBar,   0, 256, 1, 128, 128, kNoGroup, "") \
  X(SequencerAttackLengthScrollBar, kScrollBar,   0, 256, 1, 0,   0,   kNoGroup, "")

// Controls outside the pages that hold state: the render switches and lamps, the waveform
// view's choices, the saving format and the byte-swap marks of the Convert menu.
#define MURMITRON_SHELL_PARAMETERS(X) \
  X(Byteswapsample1,                kMenuMark,    0, 1,   1, 0, 0, kNoGroup, "Byte swap - sample 1") \
  X(Byteswapsample2,                kMenuMark,    0, 1,   1, 0, 0, kNoGroup, "Byte swap - sample 2") \
  X(SaveTypeMotorolaPCMRadioButton, kRadioButton, 0, 1,   1, 0, 0, kRadioSaveType, "Raw PCM (Motorola)") \
  X(SaveTypeIntelPCMRadioButton,    kRadioButton, 0, 1,   1, 0, 0, kRadioSaveType, "Raw PCM (Intel)") \
  X(SaveTypeWAVRadioButton,         kRadioButton, 0, 1,   1, 0, 0, kRadioSaveType, "Microsoft WAV") \
  X(SaveTypeXIRadioButton,          kRadioButton, 0, 1,   1, 1, 1, kRadioSaveType, "FastTracker's XI") \
  X(AutoRegenerateCheckBox,         kCheckBox,    0, 1,   1, 1, 1, kNoGroup, "Auto Render") \
  X(RenderingRadioButton,           kRadioButton, 0, 1,   1, 0, 0, kRadioRenderingLamp, "Rendering") \
  X(RenderProgressBar,              kProgressBar, 0, 6,   1, 6, 6, kNoGroup, "") \
  X(PeakCheckButton,                kCheckBox,    0, 1,   1, 0, 0, kNoGroup, "Overdriven") \
  X(ViewTrackBar,                   kScrollBar,   0, 256, 32, 0, 0, kNoGroup, "") \
  X(DrawWaveRadioButton,            kRadioButton, 0, 1,   1, 1, 1, kRadioView, "Zoomed") \
  X(DrawFullWaveRadioButton,        kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Full") \
  X(DrawEnv1RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Env1") \
  X(DrawEnv2RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Env2") \
  X(DrawEnv3RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Env3") \
  X(DrawLFO1RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "LFO1") \
  X(DrawLFO2RadioButton,            kRadioButton, 0, 1,   1, 0, 0, kRadioView, "LFO2") \
  X(DrawSeqRadioButton,             kRadioButton, 0, 1,   1, 0, 0, kRadioView, "Seq") \
  X(DrawSeqEnvRadioButton,          kRadioButton, 0, 1,   1, 0, 0, kRadioView, "SeqEnv")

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
