// The window's test fixture: a folder with two tables and lama.acp as the
// working directory, the window recording what runs show through it, and
// dialogs the test answers.
#ifndef ACIP_TESTS_APP_FORMTEST_H_
#define ACIP_TESTS_APP_FORMTEST_H_

#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/Converter.h"
#include "app/RtfReader.h"
#include "app/TForm1.h"
#include "app/TRichEdit.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/PaneFormats.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"

inline const std::string kPrefixTable = "K k\nKH K\nG g\n";
inline const std::string kSuffixTable = "S s\nD d\n";
inline const std::string kLama = "KA KHA GA ";

// Counts the paint events a label receives, and the texts it painted.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      paintedTexts.push_back(static_cast<QLabel*>(object)->text().toStdString());
    }
    return false;
  }
  int paints = 0;
  std::vector<std::string> paintedTexts;
};

// The window, recording what the converter shows through it.
class RecordingForm : public TForm1 {
 public:
  using TForm1::TForm1;

  struct Status {
    std::string text;
    std::string shown;     // Label2's text when ShowStatus returned.
    bool painted;          // Label2 was painted before ShowStatus returned.
    bool eventsProcessed;  // A pending event had been delivered by then.
    bool onWindowThread;   // ShowStatus ran on the window's thread.
  };

  void ShowList(const TStringList& list) override {
    TForm1::ShowList(list);
    shownLines.push_back(findChild<TRichEdit*>("RichEdit2")->Lines());
  }

  // The font lookup answers from installedFonts.
  bool FontInstalled(const QString& family) const override {
    return installedFonts.contains(family);
  }

  void ShowStatus(const std::string& text) override {
    int before = paintCounter.paints;
    TForm1::ShowStatus(text);
    statuses.push_back({text, findChild<QLabel*>("Label2")->text().toStdString(),
                        paintCounter.paints > before, pendingEventDelivered,
                        QThread::currentThread() == thread()});
    if (onStatus) onStatus(text);
  }

  QStringList installedFonts;
  std::function<void(const std::string&)> onStatus;  // called after each status text
  PaintCounter paintCounter;
  bool pendingEventDelivered = false;
  std::vector<std::int64_t> shownLines;
  std::vector<Status> statuses;
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Prefix.txt", kPrefixTable);
    dir.Write("Suffix.txt", kSuffixTable);
  }

  // Writes lama.acp and opens the window in the test's folder.
  void Start(const std::string& lama = kLama) {
    dir.Write("lama.acp", lama);
    form = std::make_unique<RecordingForm>(converter, dialogs);
    Child<QLabel>("Label2")->installEventFilter(&form->paintCounter);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  template <class T>
  T* Child(const char* name) {
    T* child = form->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

  QString Text(const char* edit) { return Child<QLineEdit>(edit)->text(); }
  TRichEdit* Pane(const char* name) { return Child<TRichEdit>(name); }
  QString PaneText(const char* name) { return Pane(name)->toPlainText(); }
  QString Status() { return Child<QLabel>("Label2")->text(); }

  // The text a pane shows for the RTF file name, as the reader reads it.
  QString DocumentText(const std::string& name) {
    QString text;
    for (const RtfRun& run : ReadRtf(dir.Read(name)).runs) {
      text += QString::fromUtf16(run.text.data(), static_cast<qsizetype>(run.text.size()));
    }
    return text;
  }

  // The first fragment of the output pane that holds c.
  Fragment OutputFragmentWith(QChar c) {
    for (const Fragment& f : Fragments(*Pane("RichEdit2"))) {
      if (f.text.contains(c)) return f;
    }
    ADD_FAILURE() << "no fragment holds " << QString(c).toStdString();
    return {};
  }

  std::string EndOfInputMessage(const std::string& input) {
    return "Converted input file: " + std::to_string(input.size()) + " characters";
  }

  TempDir dir;
  WorkingDirectory cwd{dir.Path()};
  Converter converter;
  FakeDialogs dialogs;
  std::unique_ptr<RecordingForm> form;
};

#endif  // ACIP_TESTS_APP_FORMTEST_H_
