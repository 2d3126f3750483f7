// The help window: how the manual's lines become paragraphs, the missing-file error and the
// layout rule.
#include "ui/help_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <string>

namespace murmitron {

// Each test builds a HelpForm from a file written into a temporary folder that lives as long as
// the test object.
class HelpFormTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  // The name is always the same, so each call replaces the previous file. Binary mode keeps the CR
  // LF bytes as written, which the CR LF row depends on.
  std::string WriteFile(const std::string& content) {
    const std::string name = dir_.filePath("ReadThis.TXT").toStdString();
    std::ofstream(name, std::ios::binary) << content;
    return name;
  }

 private slots:
  // The expected memo lines are exact, leading spaces included. A line after an empty one carries
  // two leading spaces. Two empty lines in a row leave a memo line of a single space.
  void ParagraphsFromLines_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("memo");
    QTest::newRow("empty line ends a paragraph") << "Hello\nworld\n\nNext\n"
                                                 << QStringList{" Hello world", "  Next"};
    QTest::newRow("indented line starts one") << "Title\n  indented\n"
                                              << QStringList{" Title", "   indented"};
    QTest::newRow("two empty lines") << "A\n\n\nB" << QStringList{" A", " ", "  B"};
    QTest::newRow("empty file") << "" << QStringList{""};
    QTest::newRow("empty first line") << "\nA\n" << QStringList{"", "  A"};
    QTest::newRow("tab does not indent") << "A\n\tB\n" << QStringList{" A \tB"};
    QTest::newRow("CR LF line breaks") << "A\r\nB\r\n\r\nC" << QStringList{" A B", "  C"};
  }
  // An empty error text shows the file was read. The memo is split at '\n' so that each row's list
  // is compared line by line.
  void ParagraphsFromLines() {
    QFETCH(QString, file);
    QFETCH(QStringList, memo);
    HelpForm form(nullptr, WriteFile(file.toStdString()));
    QCOMPARE(form.ReadErrorText(), std::string());
    QCOMPARE(form.Memo()->toPlainText().split('\n'), memo);
  }

  // A missing file gives the error text and an empty memo that is still read-only.
  void MissingFileIsReportedAndTheWindowStillWorks() {
    HelpForm form(nullptr, dir_.filePath("none.TXT").toStdString());
    QCOMPARE(form.ReadErrorText(), std::string("File not found"));
    QCOMPARE(form.Memo()->toPlainText(), QString());
    QVERIFY(form.Memo()->isReadOnly());
  }

  // The figures are exact pixels at the default size. Widening by 100 widens the memo from 409 to
  // 509 and moves the button by half, from 181 to 231, so the button stays centred.
  void LayoutFollowsTheWindowsSize() {
    HelpForm form(nullptr, WriteFile("x"));
    form.show();
    QCOMPARE(form.objectName(), QString("HelpForm"));
    QCOMPARE(form.Memo()->geometry(), QRect(8, 8, 409, 236));
    QCOMPARE(form.CloseButton()->geometry(), QRect(181, 248, 73, 23));
    form.resize(form.width() + 100, form.height());
    QCOMPARE(form.Memo()->width(), 509);
    QCOMPARE(form.CloseButton()->x(), 231);
    QVERIFY(form.CloseButton()->isDefault());
  }
};

}  // namespace murmitron

QTEST_MAIN(murmitron::HelpFormTest)
#include "help_form_test.moc"
