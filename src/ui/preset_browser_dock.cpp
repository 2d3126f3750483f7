/*
 * Puts the preset browser in a dock at the window's left and connects it to the window. A chosen
 * preset opens through a PresetAuditions made on the window, Esc returns the auditions to their
 * start, and the save button opens a dialog that saves the settings into the user's library
 * folder. Toggle is the one path that shows or hides the dock: it grows or shrinks a window that
 * is not maximized by the dock's width, and it stores the shown flag and the width in
 * ProgramSettings. The free functions find the dock among the window's children by type and do
 * nothing when there is none.
 */
#include "ui/preset_browser_dock.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QStyle>
#include <algorithm>

#include "ui/generate_actions.h"
#include "ui/main_window.h"
#include "ui/preset_auditions.h"
#include "ui/preset_browser.h"
#include "ui/program_settings.h"

namespace murmitron {
namespace {

// These keys hold whether the dock showed and its last width; InstallPresetBrowser and Toggle read
// them back, and kStartWidth is the width used before any has been stored.
const QString kShownKey = QStringLiteral("PresetBrowser/Shown");
const QString kWidthKey = QStringLiteral("PresetBrowser/Width");
constexpr int kStartWidth = 230;

// A file or folder name the library can hold: no folder in it, nothing hidden, nothing that
// leaves the library.
bool FitsTheLibrary(const QString& name) {
  // An empty name or one starting with "." fails, so "." and ".." cannot climb out of the folder.
  // Either slash also fails, so on both separators the name is one path element.
  return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// A category may stand in another ("Pad/Warm"), each folder fitting the library.
bool CategoryFits(const QString& category) {
  // Each part is checked on its own: "Pad/Warm" passes, while "", "Pad/" and "Pad//Warm" fail
  // because splitting them yields an empty part.
  const QStringList folders = category.split(QLatin1Char('/'));
  return std::all_of(folders.begin(), folders.end(), FitsTheLibrary);
}

// The category of a preset that stands in one of the libraries; empty for one from elsewhere.
QString LibraryCategory(const QString& path) {
  if (path.isEmpty()) return {};
  // The user's library is tried before the factory's; a preset in the user folder's "Pad/Warm"
  // gives "Pad/Warm".
  for (const QString& root : {UserPresetFolder(), FactoryPresetFolder()}) {
    const QString folder = QDir(root).relativeFilePath(QFileInfo(path).path());
    // A file directly in a library's root gives ".", and one outside it gives a path starting with
    // "..". Neither is a category, so the next root is tried and the result is empty in the end.
    if (folder != QLatin1String(".") && !folder.startsWith(QLatin1String(".."))) return folder;
  }
  return {};
}

}  // namespace

PresetBrowserDock::PresetBrowserDock(MainWindow& window)
    : QDockWidget(tr("Presets"), &window), window_(window) {
  setObjectName(QStringLiteral("PresetBrowserDock"));
  // Shown and hidden from the menu only, always at the left: no title bar to drag or close.
  setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty widget stands in for the title bar, so none is drawn.
  setTitleBarWidget(new QWidget(this));
  auditions_ = new PresetAuditions(window);
  browser_ = new PresetBrowser({.Chosen =
                                    [this](const QString& path) {
                                      // browsing_ is set only while Open runs, so a change to the
                                      // recent list made during the opening finds it set and
                                      // RecentChanged leaves the Recent tab in its order.
                                      browsing_ = true;
                                      auditions_->Open(path);
                                      browsing_ = false;
                                    },
                                .Escaped = [this] { auditions_->ReturnToStart(); },
                                .SaveToLibrary = [this] { SaveToLibrary(); }},
                               this);
  browser_->OfferGenerating(GenerateActions(window));
  setWidget(browser_);
  // It starts hidden, so Toggle's isHidden check takes the showing branch.
  hide();
}

// The window grows by the panel's width as it shows and gives the width back as it hides, so
// the pages keep their room; a maximized window keeps its size.
void PresetBrowserDock::Toggle() {
  // isHidden is read before anything changes; true means this call shows the panel, and that is
  // stored at once as the state to restore next run.
  const bool shows = isHidden();
  ProgramSettings().setValue(kShownKey, shows);
  // Only a normal window is resized; when it is maximized or full screen, the dock takes its room
  // from the pages instead.
  const bool sized = !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
  const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
  if (!shows) {
    // The auditions end before the panel hides.
    auditions_->End();
    // The width handed back is the dock's current width plus the separator, matching what the
    // showing branch added. For example, a 230 px dock with a 4 px separator shrinks the window by
    // 234.
    const int given = width() + separator;
    hide();
    if (sized) window_.resize(window_.width() - given, window_.height());
    return;
  }
  const int wide = ProgramSettings().value(kWidthKey, kStartWidth).toInt();
  show();
  if (sized) window_.resize(window_.width() + wide + separator, window_.height());
  // This sets the dock itself to the stored width after the window has grown by it.
  window_.resizeDocks({this}, {wide}, Qt::Horizontal);
  // Each show lists the folders anew, so the panel reflects them as they are now.
  browser_->Refresh();
  // The search field is looked up by its object name; focusing it and selecting its text lets a
  // new search be typed over the old one.
  auto* search = browser_->findChild<QLineEdit*>(QStringLiteral("PresetSearchField"));
  search->setFocus();
  search->selectAll();
}

void PresetBrowserDock::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  // The width is stored only while the dock is visible, so sizes it takes while hidden don't
  // replace the width the next show restores.
  if (isVisible()) ProgramSettings().setValue(kWidthKey, width());
}

void PresetBrowserDock::SaveToLibrary() {
  QDialog dialog(&window_);
  dialog.setWindowTitle(tr("Save to library"));
  auto* form = new QFormLayout(&dialog);
  auto* category = new QComboBox(&dialog);
  category->setObjectName(QStringLiteral("LibraryCategoryBox"));
  category->setEditable(true);
  // The box is editable, so a new category can be typed besides the listed ones.
  category->addItems(browser_->Categories());
  auto* name = new QLineEdit(&dialog);
  name->setObjectName(QStringLiteral("LibraryNameField"));
  // The window's path arrives as an encoded std::string and is decoded to a QString. For example,
  // a current preset "/x/Pad/Warm Pad.mrp" offers the name "Warm Pad", and the category box gets
  // its library category, which is empty for a file outside the libraries.
  const QFileInfo current(QFile::decodeName(QByteArray::fromStdString(window_.PresetPath())));
  name->setText(window_.PresetPath().empty() ? tr("Untitled") : current.completeBaseName());
  category->setCurrentText(LibraryCategory(current.filePath()));
  form->addRow(tr("Category"), category);
  form->addRow(tr("Name"), name);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  // Both fields are trimmed so spaces around them never reach the file name; the checking is left
  // to SaveToLibraryAs.
  SaveToLibraryAs(category->currentText().trimmed(), name->text().trimmed());
}

bool PresetBrowserDock::SaveToLibraryAs(const QString& category, const QString& name) {
  // An empty category fails too, since its only part is empty, so a library preset always sits in
  // a category folder.
  if (!FitsTheLibrary(name) || !CategoryFits(category)) {
    window_.ShowError(tr("A library preset needs a name without \"/\" and a category, "
                         "neither starting with \".\"")
                          .toStdString());
    return false;
  }
  const QString folder = QDir(UserPresetFolder()).filePath(category);
  // For example, category "Pad/Warm" and name "Soft" give <user folder>/Pad/Warm/Soft.mrp.
  const QString path = QDir(folder).filePath(name + QStringLiteral(".mrp"));
  const std::string file = QFile::encodeName(path).toStdString();
  // The question comes before any folder is made, so a declined replace leaves the disk untouched.
  if (QFileInfo::exists(path) && !window_.ConfirmReplace(file)) return false;
  QDir().mkpath(folder);
  bool saved = false;
  // The settings are now those of the library's file, as after "Save preset...".
  window_.Guarded([this, &file, &saved] {
    if (FileResult error = window_.Core().SavePreset(file)) {
      window_.ShowFileError(error->Text, file);
      return;
    }
    window_.PresetFileUsed(file);
    window_.PresetNamed(file);
    saved = true;
  });
  // The browser is refreshed whether or not the save succeeded.
  browser_->Refresh();
  return saved;
}

void PresetBrowserDock::RecentChanged() {
  // Nothing happens when the dock is hidden or another tab is shown, since the next showing Toggle
  // refreshes anyway.
  if (!browsing_ && !isHidden() && browser_->Source() == PresetSource::kRecent) {
    browser_->Refresh();
  }
}

void InstallPresetBrowser(MainWindow& window) {
  auto* dock = new PresetBrowserDock(window);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  // The dock is hidden again after addDockWidget, so the Toggle below finds it hidden and shows
  // it, resizing the window.
  dock->hide();
  if (ProgramSettings().value(kShownKey, false).toBool()) dock->Toggle();
}

bool PresetBrowserShown(const MainWindow& window) {
  // findChild searches by type, so this is null when no dock was installed.
  const auto* dock = window.findChild<const PresetBrowserDock*>();
  return dock != nullptr && !dock->isHidden();
}

void TogglePresetBrowser(MainWindow& window) {
  if (auto* dock = window.findChild<PresetBrowserDock*>()) dock->Toggle();
}

void SaveToLibrary(MainWindow& window) {
  if (auto* dock = window.findChild<PresetBrowserDock*>()) dock->SaveToLibrary();
}

void RecentPresetsChanged(QWidget& window) {
  if (auto* dock = window.findChild<PresetBrowserDock*>()) dock->RecentChanged();
}
}  // namespace murmitron
