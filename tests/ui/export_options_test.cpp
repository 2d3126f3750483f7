// The export dialog's finishing options: they follow the file type chosen, come back as they were
// left in the next dialog, and an export through the window's dialog writes the finished file and
// says how it was finished in the row under the pages. Runs offscreen.
#include "ui/export_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "fakes.h"
#include "files/audio_import.h"
#include "recording_window.h"
#include "ui/program_settings.h"

using namespace murmitron;

namespace {

template <typename T>
T* Named(QWidget* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

// As a user's choice of the file type does: the filter selected and the dialog's signal.
void ChooseFileType(QFileDialog& dialog, SaveFormat format) {
  const QString filter = QString::fromLatin1(Info(format).ExportFilter);
  dialog.selectNameFilter(filter);
  emit dialog.filterSelected(filter);
}

// The options of a game sound: -16 LUFS, trimmed, 5 ms fades, 24-bit 48 kHz.
void SetGameOptions(ExportOptions* options) {
  Named<QComboBox>(options, "ExportLevel")->setCurrentIndex(2);
  Named<QCheckBox>(options, "ExportTrim")->setChecked(true);
  Named<QDoubleSpinBox>(options, "ExportFadeIn")->setValue(5);
  Named<QDoubleSpinBox>(options, "ExportFadeOut")->setValue(5);
  Named<QComboBox>(options, "ExportRate")->setCurrentIndex(1);
  Named<QComboBox>(options, "ExportDepth")->setCurrentIndex(1);
}

ExportFinishing GameFinishing() {
  ExportFinishing finishing;
  finishing.Level = LevelTarget::kLoudnessLufs;
  finishing.LevelValue = -16;
  finishing.TrimBelowDbfs = kDefaultTrimDbfs;
  finishing.FadeInMs = finishing.FadeOutMs = 5;
  finishing.Rate = 48000;
  finishing.Depth = SampleDepth::k24;
  return finishing;
}

}  // namespace

class ExportOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each run starts from what a new user has: nothing remembered.
  void init() { ProgramSettings().remove(QStringLiteral("ExportFinishing")); }
  void OptionsFollowTheFileTypeAndAreRemembered();
  void ExportThroughTheDialogWritesTheFinishedFile();
};

void ExportOptionsTest::OptionsFollowTheFileTypeAndAreRemembered() {
  QFileDialog dialog;
  QStringList filters;
  for (const SaveFormatInfo& entry : kSaveFormats) filters << QString::fromLatin1(entry.ExportFilter);
  dialog.setNameFilters(filters);
  ExportOptions* options = AddExportOptions(dialog);
  QVERIFY(dialog.isAncestorOf(options));
  QCOMPARE(options->Finishing(), ExportFinishing{});
  SetGameOptions(options);
  QCOMPARE(options->Finishing(), GameFinishing());

  auto* depth = Named<QComboBox>(options, "ExportDepth");
  auto* crossfade = Named<QDoubleSpinBox>(options, "ExportLoopCrossfade");
  ChooseFileType(dialog, SaveFormat::Wav);
  QVERIFY(!options->isEnabled());
  ChooseFileType(dialog, SaveFormat::Ogg);
  QVERIFY(options->isEnabled() && !depth->isEnabled() && !crossfade->isEnabled());
  ChooseFileType(dialog, SaveFormat::WavLoop);
  QVERIFY(depth->isEnabled() && crossfade->isEnabled());
  depth->setCurrentIndex(2);
  ChooseFileType(dialog, SaveFormat::Flac);
  QCOMPARE(depth->currentIndex(), 1);  // FLAC holds at most 24 bits
  auto* model = qobject_cast<QStandardItemModel*>(depth->model());
  QVERIFY(!model->item(2)->isEnabled());

  options->Remember();
  QFileDialog next;
  next.setNameFilters(filters);
  next.selectNameFilter(filters.value(0));  // FLAC
  QCOMPARE(AddExportOptions(next)->Finishing(), GameFinishing());
}

void ExportOptionsTest::ExportThroughTheDialogWritesTheFinishedFile() {
  FakeWaveOut waveOut;
  FakeMidiIn midiIn;
  FakeCatalog catalog;
  RecordingWindow window(CoreDevices{&waveOut, &midiIn, &catalog, nullptr});
  window.Start();
  window.Boxes.clear();  // the start-up's: the help text and default samples are not here
  window.Core().Store().UserSet(ParamId::Oscillator1CheckBox, 1);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("game"));
  bool answered = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    ChooseFileType(*dialog, SaveFormat::Flac);
    SetGameOptions(Named<ExportOptions>(dialog, "ExportOptions"));
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
    answered = true;
  });
  window.Files().ExportSound();
  QVERIFY(answered);
  QVERIFY2(window.Boxes.empty(), qPrintable(window.Boxes.front().Text));
  const QString written = path + QStringLiteral(".flac");
  DecodedAudio audio;
  QVERIFY(!DecodeAudioFile(written.toStdString(), audio));
  QCOMPARE(audio.SourceRate, 48000);
  auto* status = window.findChild<QLabel*>(QStringLiteral("StatusLabel"));
  QCOMPARE(status->toolTip(), QStringLiteral("Exported %1 (FLAC, -16 LUFS, trim, 5 ms fades, "
                                             "24-bit 48 kHz).")
                                  .arg(written));
}

QTEST_MAIN(ExportOptionsTest)
#include "export_options_test.moc"
