// The main window: its start-up state, its five commands, the host
// operations it gives the converter, the warnings list, the font notice and
// dropped files.
#include "app/TForm1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/Convert.h"
#include "api/Format.h"
#include "app/QtDialogs.h"
#include "app/RtfReader.h"
#include "app/TRichEdit.h"
#include "tests/app/FakeDialogs.h"
#include "tests/app/PaneFormats.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"
#include "toolkit/FileErrors.h"

namespace {

const std::string kPrefixTable = "K k\nKH K\nG g\n";
const std::string kSuffixTable = "S s\nD d\n";
const std::string kLama = "KA KHA GA ";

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
  CConvertACIP converter;
  FakeDialogs dialogs;
  std::unique_ptr<RecordingForm> form;
};

TEST_F(FormTest, StartUpShowsTheLayoutAndTheDefaultInput) {
  Start("KA KHA\r\nGA\n");
  EXPECT_EQ(form->windowTitle(), "ACIP Conversion into Mervallon Tibetan Font");
  EXPECT_EQ(form->size(), QSize(696, 480));
  EXPECT_EQ(form->font().family(), "MS Sans Serif");
  EXPECT_EQ(form->font().pixelSize(), 11);

  const struct {
    const char* name;
    QRect geometry;
    QString shows;
    const char* family;
    int pixels;
    bool boldItalic;
  } controls[] = {
      {"Label1", {96, 3, 361, 32}, "ACIP to Mervallon Conversion", "Arial", 28, false},
      {"Label2", {135, 54, 3, 16}, "", "MS Sans Serif", 15, false},
      {"Button3", {504, 8, 121, 49}, "Convert File", "MS Sans Serif", 16, true},
      {"Button1", {16, 80, 121, 33}, "Select Input File", "MS Sans Serif", 15, false},
      {"Button2", {368, 80, 121, 33}, "Select Output File", "MS Sans Serif", 11, false},
      {"TibView", {504, 88, 73, 25}, "View Tibetan", "MS Sans Serif", 11, false},
      {"EngView", {592, 88, 65, 25}, "View English", "MS Sans Serif", 11, false},
      {"Edit1", {16, 120, 289, 24}, "lama.acp", "MS Sans Serif", 11, false},
      {"Edit2", {368, 120, 297, 24}, "lama.acp.rtf", "MS Sans Serif", 11, false},
      {"RichEdit1", {16, 160, 289, 265}, "KA KHA\nGA\n", "MS Sans Serif", 11, false},
      {"RichEdit2", {368, 160, 297, 265}, "\n", "LTibetan", 28, false},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* w = Child<QWidget>(c.name);
    ASSERT_NE(w, nullptr);
    if (w->objectName() == "Label1") {
      // The heading may widen to fit its text in the fonts at hand.
      EXPECT_EQ(w->geometry().topLeft(), c.geometry.topLeft());
      EXPECT_EQ(w->height(), c.geometry.height());
      EXPECT_GE(w->width(),
                std::max(c.geometry.width(), w->fontMetrics().horizontalAdvance(c.shows)));
      EXPECT_LT(w->geometry().right(), Child<QWidget>("Button3")->x());
    } else {
      EXPECT_EQ(w->geometry(), c.geometry);
    }
    QString shows;
    if (auto* label = qobject_cast<QLabel*>(w)) shows = label->text();
    if (auto* button = qobject_cast<QPushButton*>(w)) shows = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shows = edit->text();
    if (auto* pane = qobject_cast<TRichEdit*>(w)) shows = pane->toPlainText();
    EXPECT_EQ(shows, c.shows);
    EXPECT_EQ(w->font().family(), c.family);
    EXPECT_EQ(w->font().pixelSize(), c.pixels);
    EXPECT_EQ(w->font().bold(), c.boldItalic);
    EXPECT_EQ(w->font().italic(), c.boldItalic);
  }
  EXPECT_EQ(Pane("RichEdit1")->Lines(), 2);
  EXPECT_EQ(Pane("RichEdit2")->Lines(), 1);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FormTest, FocusGoesRoundInTheLaidOutOrder) {
  Start();
  const std::vector<QString> order = {"Button1", "RichEdit1", "Edit1",   "RichEdit2", "Edit2",
                                      "Button3", "Button2",   "TibView", "EngView"};
  std::vector<QString> seen;
  QWidget* w = Child<QWidget>("Button1");
  do {
    if (std::find(order.begin(), order.end(), w->objectName()) != order.end()) {
      seen.push_back(w->objectName());
    }
    w = w->nextInFocusChain();
  } while (w != Child<QWidget>("Button1"));
  EXPECT_EQ(seen, order);
  // The control that takes the focus when the window is activated.
  EXPECT_EQ(form->focusWidget(), Child<QWidget>("Button1"));
}

TEST_F(FormTest, SelectInputFileShowsTheInputAndAnExistingRtfBesideIt) {
  Start();
  std::string input = dir.Write("other.acp", "KA\r\nKHA");
  dir.Write("other.acp.rtf", "{\\rtf1 {\\b hello}}");
  dialogs.Answer(QString::fromStdString(input));
  Click("Button1");

  EXPECT_EQ(dialogs.titles, std::vector<QString>{"Select ACIP file to Convert"});
  EXPECT_EQ(Text("Edit1").toStdString(), input);
  EXPECT_EQ(Text("Edit2").toStdString(), input + ".rtf");
  EXPECT_EQ(PaneText("RichEdit1"), "KA\nKHA");
  EXPECT_EQ(PaneText("RichEdit2"), "hello");
  EXPECT_TRUE(OutputFragmentWith('h').bold);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FormTest, SelectInputFileWithoutAnRtfBesideItLeavesTheOutputPane) {
  Start();
  Click("Button3");
  QString converted = PaneText("RichEdit2");
  ASSERT_FALSE(converted.trimmed().isEmpty());

  std::string input = dir.Write("other.acp", "GA");
  dialogs.Answer(QString::fromStdString(input));
  Click("Button1");
  EXPECT_EQ(Text("Edit1").toStdString(), input);
  EXPECT_EQ(Text("Edit2").toStdString(), input + ".rtf");
  EXPECT_EQ(PaneText("RichEdit1"), "GA");
  EXPECT_EQ(PaneText("RichEdit2"), converted);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FormTest, SelectInputFileCancelledChangesNothing) {
  Start();
  dialogs.Answer(std::nullopt);
  Click("Button1");
  EXPECT_EQ(Text("Edit1"), "lama.acp");
  EXPECT_EQ(Text("Edit2"), "lama.acp.rtf");
  EXPECT_EQ(PaneText("RichEdit1").toStdString(), kLama);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FormTest, SelectInputFileThatDoesNotExistShowsTheOpenErrorAndKeepsTheNames) {
  Start();
  dialogs.Answer("typed.acp");
  Click("Button1");
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                OpenErrorMessage("typed.acp", std::strerror(ENOENT)))});
  EXPECT_EQ(Text("Edit1"), "typed.acp");
  EXPECT_EQ(Text("Edit2"), "typed.acp.rtf");
  EXPECT_EQ(Pane("RichEdit1")->Lines(), 0);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(FormTest, SelectOutputFileRefusesExactlyTheInputName) {
  Start();
  dialogs.Answer("lama.acp");
  Click("Button2");
  EXPECT_EQ(dialogs.titles, std::vector<QString>{"Select File to Write Converted ACIP File"});
  EXPECT_EQ(Text("Edit2"), "lama.acp.rtf");
  EXPECT_EQ(PaneText("RichEdit2"), "\n");
  EXPECT_TRUE(dialogs.errors.empty());

  // Another spelling of the same file passes this test.
  dialogs.Answer("./lama.acp");
  Click("Button2");
  EXPECT_EQ(Text("Edit2"), "./lama.acp");
  EXPECT_EQ(PaneText("RichEdit2").toStdString(), kLama);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FormTest, SelectOutputFileShowsAnExistingDocument) {
  Start();
  std::string output = dir.Write("chosen.rtf", "{\\rtf1 {\\fs20 small}}");
  dialogs.Answer(QString::fromStdString(output));
  Click("Button2");
  EXPECT_EQ(Text("Edit2").toStdString(), output);
  EXPECT_EQ(Text("Edit1"), "lama.acp");
  EXPECT_EQ(PaneText("RichEdit2"), "small");
  EXPECT_EQ(OutputFragmentWith('s').pointSize, 10);
}

TEST_F(FormTest, SelectOutputFileThatDoesNotExistYetEmptiesThePaneThenConvertWritesIt) {
  Start();
  dialogs.Answer("new.rtf");
  Click("Button2");
  EXPECT_EQ(Text("Edit2"), "new.rtf");
  EXPECT_EQ(Pane("RichEdit2")->Lines(), 0);
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                OpenErrorMessage("new.rtf", std::strerror(ENOENT)))});

  Click("Button3");
  EXPECT_TRUE(dir.Exists("new.rtf"));
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
  EXPECT_EQ(PaneText("RichEdit2"), DocumentText("new.rtf"));
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(FormTest, ConvertWithTheDefaultNamesShowsTheDocumentAndTheEndOfInput) {
  Start();
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
  std::string rtf = dir.Read("lama.acp.rtf");
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\mac {\\fonttbl")) << rtf;
  EXPECT_TRUE(rtf.ends_with("}\\par }}")) << rtf;
  EXPECT_EQ(PaneText("RichEdit2"), DocumentText("lama.acp.rtf"));
  Fragment first = Fragments(*Pane("RichEdit2")).at(0);
  EXPECT_TRUE(first.text.startsWith('k')) << first.text.toStdString();
  EXPECT_EQ(first.family, "LTibetan");
  EXPECT_EQ(first.pointSize, 24);

  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(kLama));
  QLabel* label2 = Child<QLabel>("Label2");
  EXPECT_EQ(label2->pos(), QPoint(135, 54));
  EXPECT_GE(label2->width(), label2->fontMetrics().horizontalAdvance(Status()));
  EXPECT_EQ(PaneText("RichEdit1").toStdString(), kLama);
}

TEST_F(FormTest, ConvertWritesToATypedOutputName) {
  Start();
  QLineEdit* edit2 = Child<QLineEdit>("Edit2");
  edit2->clear();
  QTest::keyClicks(edit2, "typed.rtf");
  Click("Button3");
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dir.Exists("typed.rtf"));
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
  EXPECT_EQ(PaneText("RichEdit2"), DocumentText("typed.rtf"));
}

TEST_F(FormTest, ViewTibetanThenViewEnglishChangeOnlyTheFont) {
  Start("_KA_ KHA ");
  Click("Button3");
  std::vector<Fragment> converted = Fragments(*Pane("RichEdit2"));
  ASSERT_FALSE(converted.empty());
  QString text = PaneText("RichEdit2");
  QString status = Status();

  const struct {
    const char* button;
    const char* family;
    int pixels;
  } views[] = {{"TibView", "LTibetan", 30}, {"EngView", "MS Sans Serif", 12}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.button);
    Click(view.button);
    EXPECT_EQ(PaneText("RichEdit2"), text);
    std::vector<Fragment> shown = Fragments(*Pane("RichEdit2"));
    ASSERT_EQ(shown.size(), converted.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, converted[i].text);
      EXPECT_EQ(shown[i].bold, converted[i].bold);
      EXPECT_EQ(shown[i].family, view.family);
      EXPECT_EQ(shown[i].pixelSize, view.pixels);
      EXPECT_EQ(shown[i].pointSize, -1);
    }
    EXPECT_EQ(Pane("RichEdit2")->font().family(), view.family);
    EXPECT_EQ(Pane("RichEdit2")->font().pixelSize(), view.pixels);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(Text("Edit1"), "lama.acp");
    EXPECT_EQ(Text("Edit2"), "lama.acp.rtf");
  }
  EXPECT_TRUE(std::any_of(converted.begin(), converted.end(), [](auto& f) { return f.bold; }));
}

TEST_F(FormTest, AConversionErrorIsShownAndThePaneNotReloaded) {
  Start();
  Click("Button3");
  std::string firstOutput = dir.Read("lama.acp.rtf");

  Child<QLineEdit>("Edit1")->setText("missing.acp");
  Click("Button3");
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                OpenErrorMessage("missing.acp", std::strerror(ENOENT)))});
  // The pane still shows the last table the run loaded (Suffix.txt, now held twice).
  EXPECT_EQ(Pane("RichEdit2")->Lines(), 4);
  EXPECT_EQ(PaneText("RichEdit2"), "68+\n68+\n83+\n83+\n");
  EXPECT_EQ(dir.Read("lama.acp.rtf"), firstOutput);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(FormTest, AnOutputNamingTheInputIsRefusedAndTheInputKept) {
  Start();
  Child<QLineEdit>("Edit2")->setText("./lama.acp");
  Click("Button3");
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                CreateErrorMessage("./lama.acp", kSameFileReason))});
  EXPECT_EQ(dir.Read("lama.acp"), kLama);
  EXPECT_NE(PaneText("RichEdit2").toStdString(), kLama);
}

// The tables and the size and bold state live in the converter from run to run.
TEST_F(FormTest, TwoConversionsInARowDoubleTheTablesAndCarrySizeAndBold) {
  Start("1_KA(KA ");
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(form->shownLines, (std::vector<std::int64_t>{3, 2}));
  // A fresh run: the digit in Geneva at 12 points, bold Tibetan at 24.
  EXPECT_EQ(OutputFragmentWith('1').family, "Geneva");
  EXPECT_EQ(OutputFragmentWith('1').pointSize, 12);
  EXPECT_EQ(OutputFragmentWith('k').pointSize, 24);
  EXPECT_TRUE(OutputFragmentWith('k').bold);

  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(form->shownLines, (std::vector<std::int64_t>{3, 2, 6, 4}));
  // The run ended between '(' and ')' after one underscore: the second run
  // starts small, and its underscore turns bold off.
  EXPECT_EQ(OutputFragmentWith('1').pointSize, 10);
  EXPECT_EQ(OutputFragmentWith('k').pointSize, 18);
  EXPECT_FALSE(OutputFragmentWith('k').bold);
  EXPECT_NE(dir.Read("lama.acp.rtf").find("\\b0 "), std::string::npos);
}

// The run has a thread of its own: the window processes its events meanwhile,
// and every status text reaches it, in order, on its own thread.
TEST_F(FormTest, TheWindowAnswersDuringARunAndShowsEveryStatus) {
  std::string lama;
  while (lama.size() < 4500) lama += "KA ";
  Start(lama);
  QTimer::singleShot(0, form.get(), [this] { form->pendingEventDelivered = true; });
  form->Button3Click();

  std::vector<std::string> texts;
  for (const auto& s : form->statuses) {
    SCOPED_TRACE(s.text);
    texts.push_back(s.text);
    EXPECT_EQ(s.text, s.shown);  // the text is set every time
    EXPECT_TRUE(s.eventsProcessed);
    EXPECT_TRUE(s.onWindowThread);
  }
  // The first text is painted at once, and the last one by the end of the run.
  ASSERT_FALSE(form->statuses.empty());
  EXPECT_TRUE(form->statuses.front().painted);
  ASSERT_FALSE(form->paintCounter.paintedTexts.empty());
  EXPECT_EQ(form->paintCounter.paintedTexts.back(), form->statuses.back().text);
  std::vector<std::string> expected = {
      "Initialize File: Prefix.txt",
      "Initialize File: Sanskrit.txt",
      "Initialize File: Xtras.txt",
      "Initialize File: Suffix.txt",
      "Convert input file: 2000 characters converted.",
      "Convert input file: 4000 characters converted.",
      EndOfInputMessage(lama),
  };
  // Progress texts that come faster than the window shows them give way to
  // the latest; the others all show, in order.
  std::vector<std::string> kept;
  std::copy_if(expected.begin(), expected.end(), std::back_inserter(kept), [&](auto& text) {
    return !text.starts_with("Convert input file:") ||
           std::find(texts.begin(), texts.end(), text) != texts.end();
  });
  EXPECT_EQ(texts, kept);
  EXPECT_EQ(Status().toStdString(), expected.back());
  EXPECT_TRUE(Child<QPushButton>("Button3")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>("CancelButton")->isEnabled());
}

// Cancel stops a run at its next status text, in either engine: the earlier
// document stays, on disk and in the pane, no temporary is left, and the
// window is ready for the next run.
TEST_F(FormTest, CancelStopsTheRunAndKeepsTheEarlierOutput) {
  std::string lama;
  while (lama.size() < 10'000) lama += "KA KHA GA ";
  Start(lama);
  for (bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "unicode" : "ltibetan");
    Child<QCheckBox>("UnicodeOutput")->setChecked(unicode);
    const std::string out = unicode ? "lama.acp.unicode.rtf" : "lama.acp.rtf";
    EXPECT_EQ(Text("Edit2").toStdString(), out);
    dir.Write(out, "{\\rtf1 earlier}");
    form->statuses.clear();
    bool cancelEnabled = false, convertEnabled = true;
    form->onStatus = [&](const std::string&) {
      if (!convertEnabled) return;
      cancelEnabled = Child<QPushButton>("CancelButton")->isEnabled();
      convertEnabled = Child<QPushButton>("Button3")->isEnabled();
      Click("CancelButton");
    };
    Click("Button3");
    form->onStatus = nullptr;
    EXPECT_TRUE(cancelEnabled);
    EXPECT_FALSE(convertEnabled);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dir.Read(out), "{\\rtf1 earlier}");
    EXPECT_EQ(PaneText("RichEdit2"), "earlier");
    EXPECT_EQ(Status().toStdString(), "Conversion cancelled; " + out + " was not written");
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    // Stopped at the text after the first.
    ASSERT_EQ(form->statuses.size(), 2u);
    EXPECT_EQ(form->statuses[0].text, unicode ? "Convert input file: 2000 characters converted."
                                              : "Initialize File: Prefix.txt");
    EXPECT_TRUE(Child<QPushButton>("Button3")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("CancelButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("WarningsButton")->isEnabled());

    Click("Button3");
    EXPECT_EQ(Status().toStdString(), EndOfInputMessage(lama));
    EXPECT_NE(dir.Read(out), "{\\rtf1 earlier}");
  }
  // Cancel between runs does nothing.
  Click("CancelButton");
  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(lama));
}

// Closed during a run, the window stops the run and closes when it has ended.
TEST_F(FormTest, ClosingDuringARunCancelsItAndThenCloses) {
  Start();
  bool closed = false, stillShown = false;
  form->onStatus = [&](const std::string&) {
    if (std::exchange(closed, true)) return;
    form->close();
    stillShown = form->isVisible();
  };
  Click("Button3");
  EXPECT_TRUE(stillShown);
  EXPECT_FALSE(dir.Exists("lama.acp.rtf"));
  QTRY_VERIFY(!form->isVisible());
}

TEST_F(FormTest, StatusRepaintsAreAtLeast15MillisecondsApart) {
  Start();
  for (int i = 0; i < 50; ++i) form->ShowStatus("text " + std::to_string(i));
  // Fifty texts in a row take far less than 15 ms: the first is painted only.
  EXPECT_TRUE(form->statuses.front().painted);
  EXPECT_LT(form->paintCounter.paints, 5);
  EXPECT_EQ(Status().toStdString(), "text 49");
  QTest::qWait(20);
  form->ShowStatus("later");
  EXPECT_TRUE(form->statuses.back().painted);
}

TEST_F(FormTest, TheLastStatusOfAFailedRunIsPainted) {
  Start();
  Child<QLineEdit>("Edit1")->setText("missing.acp");
  form->Button3Click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  ASSERT_FALSE(form->paintCounter.paintedTexts.empty());
  EXPECT_EQ(form->paintCounter.paintedTexts.back(), "Initialize File: Suffix.txt");
}

TEST_F(FormTest, SavesAPictureOfTheWindowAfterAConversion) {
  Start("KA KHA GA NGA \r\n_KA_ (KHA) GA 1 2 3 \r\n[A comment in Latin] KA ");
  const QImage before = form->grab().toImage();
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  QImage picture = form->grab().toImage();
  EXPECT_EQ(picture.size(), form->size() * form->devicePixelRatioF());
  // The converted document and the status text show in the picture.
  EXPECT_NE(picture, before);
  const QString path = ACIP_APP_TEST_OUTPUT_DIR "/acip-convert-window.png";
  ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
  QImage saved(path);
  EXPECT_EQ(saved.size(), picture.size());
  std::cout << "[          ] window picture: " << path.toStdString() << "\n";
}

}  // namespace

// Each control added to the layout lies inside the window and clear of every
// control the layout places.
TEST_F(FormTest, AddedControlsSitInFreeSpace) {
  Start();
  const char* laidOut[] = {"Label1",  "Button3", "Button1", "Button2",   "TibView",
                           "EngView", "Edit1",   "Edit2",   "RichEdit1", "RichEdit2"};
  const char* added[] = {"UnicodeOutput", "FontNotice", "WarningsButton", "CancelButton",
                         "FormatLabel",   "FormatList", "TableNotice"};
  for (const char* name : added) {
    SCOPED_TRACE(name);
    QWidget* w = Child<QWidget>(name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(form->rect().contains(w->geometry()));
    for (const char* other : laidOut) {
      EXPECT_FALSE(w->geometry().intersects(Child<QWidget>(other)->geometry())) << other;
    }
    // The status line is at its longest after a run with warnings.
    QRect status(QPoint(135, 54), QSize(400, 16));
    EXPECT_FALSE(w->geometry().intersects(status));
  }
  EXPECT_FALSE(Child<QPushButton>("WarningsButton")->isEnabled());
  EXPECT_FALSE(Child<QLabel>("FontNotice")->isVisible());
}

// Larger than laid out, the window gives the room to the panes, half to
// each; the controls above the right pane move with it, those below the
// panes move down. Back at the laid-out size, every control is where it was.
TEST_F(FormTest, ThePanesTakeTheRoomOfALargerWindow) {
  Start();
  const char* names[] = {"Label1",         "Label2",        "Button1",     "Button2",
                         "Button3",        "TibView",       "EngView",     "Edit1",
                         "Edit2",          "RichEdit1",     "RichEdit2",   "FontNotice",
                         "WarningsButton", "UnicodeOutput", "CancelButton"};
  std::map<std::string, QRect> laidOut;
  for (const char* name : names) laidOut[name] = Child<QWidget>(name)->geometry();

  form->resize(1000, 700);
  QTRY_COMPARE(form->size(), QSize(1000, 700));
  const int left = 152, right = 152, taller = 220;
  const struct {
    const char* name;
    QRect expected;
  } moved[] = {
      {"RichEdit1", {16, 160, 289 + left, 265 + taller}},
      {"RichEdit2", {368 + left, 160, 297 + right, 265 + taller}},
      {"Edit1", {16, 120, 289 + left, 24}},
      {"Edit2", {368 + left, 120, 297 + right, 24}},
      {"Button1", {16, 80, 121, 33}},
      {"Button2", {368 + left, 80, 121, 33}},
      {"Button3", {504 + left, 8, 121, 49}},
      {"TibView", {504 + left, 88, 73, 25}},
      {"EngView", {592 + left, 88, 65, 25}},
      {"WarningsButton", laidOut["WarningsButton"].translated(0, taller)},
      {"CancelButton", laidOut["CancelButton"].translated(left, 0)},
  };
  for (const auto& m : moved) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(Child<QWidget>(m.name)->geometry(), m.expected);
  }
  // Nothing overlaps, and everything stays inside the window.
  for (const char* a : names) {
    QWidget* w = Child<QWidget>(a);
    if (w->objectName() == "Label2" || w->objectName() == "FontNotice") continue;
    EXPECT_TRUE(form->rect().contains(w->geometry())) << a;
    for (const char* b : names) {
      if (std::string(a) < std::string(b) && std::string(b) != "Label2" &&
          std::string(b) != "FontNotice") {
        EXPECT_FALSE(w->geometry().intersects(Child<QWidget>(b)->geometry())) << a << " " << b;
      }
    }
  }

  form->resize(696, 480);
  QTRY_COMPARE(form->size(), QSize(696, 480));
  for (const char* name : names) EXPECT_EQ(Child<QWidget>(name)->geometry(), laidOut[name]) << name;
  EXPECT_EQ(form->minimumSize(), QSize(696, 480));
}

// Select Input File shows ACIP files (and all files) in the input's folder;
// Select Output File starts in the output's.
TEST_F(FormTest, TheFileDialogsStartInTheFilesFoldersAndFilterAcipFiles) {
  Start();
  std::filesystem::create_directory(dir.Path("texts"));
  const std::string chosen = dir.Write("texts/a.acp", "KA");
  dialogs.Answer(QString::fromStdString(chosen));
  Click("Button1");
  dialogs.Answer(std::nullopt);
  Click("Button1");
  dialogs.Answer(std::nullopt);
  Click("Button2");
  ASSERT_EQ(dialogs.questions.size(), 3u);
  EXPECT_EQ(dialogs.questions[0].folder.toStdString(), dir.Path());
  EXPECT_EQ(dialogs.questions[0].filters, AcipFileFilters());
  EXPECT_EQ(dialogs.questions[1].folder.toStdString(), dir.Path("texts"));
  EXPECT_EQ(dialogs.questions[2].folder.toStdString(), dir.Path("texts"));
  EXPECT_EQ(dialogs.questions[2].filters.back(), AllFilesFilter());
  EXPECT_EQ(AcipFileFilters().back(), AllFilesFilter());

  // The desktop start's copy of the example lies in the user's data, out of
  // sight: the dialogs start in the home folder instead.
  form->SetSampleFolder(QString::fromStdString(dir.Path()));
  dialogs.Answer(QString::fromStdString(dir.Path("lama.acp")));
  Click("Button1");
  dialogs.Answer(std::nullopt);
  Click("Button2");
  ASSERT_EQ(dialogs.questions.size(), 5u);
  EXPECT_EQ(dialogs.questions[3].folder.toStdString(), dir.Path("texts"));
  EXPECT_EQ(dialogs.questions[4].folder, QDir::homePath());
}

// The ACIP filter takes the four extensions in any letter case, as Qt's
// file dialog matches its name filters on this system: case-sensitively.
TEST(FileFilterTest, AcipFilesInAnyLetterCaseAndNothingElse) {
  const QString filter = AcipFileFilters().front();
  const qsizetype open = filter.indexOf('('), close = filter.lastIndexOf(')');
  ASSERT_GT(open, 0);
  const QStringList globs = filter.mid(open + 1, close - open - 1).split(' ');
  auto matches = [&](const QString& name) {
    return std::any_of(globs.begin(), globs.end(), [&](const QString& glob) {
      return QRegularExpression(QRegularExpression::wildcardToRegularExpression(glob))
          .match(name)
          .hasMatch();
    });
  };
  for (const char* name : {"lama.acp", "LAMA.ACP", "Text.Act", "x.ace", "TD4222I1.INC", "y.iNc"}) {
    EXPECT_TRUE(matches(name)) << name;
  }
  for (const char* name : {"lama.acp.rtf", "a.txt", "acp", "x.incx", "Prefix.txt"}) {
    EXPECT_FALSE(matches(name)) << name;
  }

  QFileDialog dialog;
  QtDialogs::SetUp(dialog, {"Title", QDir::tempPath(), AcipFileFilters()});
  EXPECT_EQ(dialog.windowTitle(), "Title");
  EXPECT_EQ(dialog.nameFilters(), AcipFileFilters());
  // The letter sets are hidden from the reader: the filter shows by its name.
  EXPECT_EQ(dialog.selectedNameFilter(), "ACIP files");
  EXPECT_EQ(dialog.directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
  EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
}

TEST_F(FormTest, TheWindowHasItsIcon) {
  Start();
  EXPECT_FALSE(form->windowIcon().pixmap(32).isNull());
}

// The line above the output pane says so when the pane shows LTibetan text
// that this computer has no font for; it never opens a message box.
TEST_F(FormTest, MissingLTibetanFontIsNoticedAboveTheOutputPane) {
  Start();
  auto notice = [this] { return Child<QLabel>("FontNotice"); };
  const struct {
    const char* name;
    QStringList installed;
    std::function<void()> act;
    bool shown;
  } steps[] = {
      {"converted, no font", {}, [this] { Click("Button3"); }, true},
      {"View English", {}, [this] { Click("EngView"); }, false},
      {"View Tibetan", {}, [this] { Click("TibView"); }, true},
      {"converted, font installed", {"LTibetan"}, [this] { Click("Button3"); }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    form->installedFonts = step.installed;
    step.act();
    EXPECT_EQ(notice()->isVisible(), step.shown);
  }
  EXPECT_TRUE(notice()->text().contains("LTibetan font"));
  EXPECT_TRUE(notice()->text().contains("Unicode output"));
  EXPECT_LE(notice()->fontMetrics().horizontalAdvance(notice()->text()), notice()->width());
  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(kLama));
  EXPECT_TRUE(dialogs.errors.empty());
}

// Clusters in no table: their count after the status text, the list of
// them, and a double click that selects one in the input pane.
TEST_F(FormTest, WarningsAreCountedListedAndJumpedTo) {
  const std::string lama = "KA GA\r\nKA XA ZI\rGA QO\n";
  Start(lama);
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(lama) + "; 3 warnings");
  QPushButton* button = Child<QPushButton>("WarningsButton");
  ASSERT_TRUE(button->isEnabled());
  Click("WarningsButton");
  auto* list = form->findChild<QListWidget*>("WarningsView");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
  EXPECT_EQ(rows, (QStringList{"2:4: cluster 'X' is in no table", "2:7: cluster 'Z' is in no table",
                               "3:4: cluster 'Q' is in no table"}));

  const struct {
    int row;
    int line;  // of the input pane, from 0
    int column;
    QString selected;
  } jumps[] = {{1, 1, 6, "ZI"}, {2, 2, 3, "QO"}, {0, 1, 3, "XA"}};
  for (const auto& jump : jumps) {
    SCOPED_TRACE(jump.row);
    // A person's double click starts with a press and release, which
    // QTest's double click on a widget leaves out.
    const QPoint at = list->visualItemRect(list->item(jump.row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTextCursor cursor = Pane("RichEdit1")->textCursor();
    EXPECT_EQ(cursor.selectedText(), jump.selected);
    EXPECT_EQ(cursor.block().blockNumber(), jump.line);
    EXPECT_EQ(cursor.selectionStart() - cursor.block().position(), jump.column);
  }

  // A run without warnings empties the list and leaves the status as it was.
  dir.Write("lama.acp", kLama);
  Click("Button3");
  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(kLama));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(list->count(), 0);
}

// A jump selects the warned bytes of the input, by their length in input
// bytes: one character for a tab, a control byte or a byte past ASCII, the
// whole of a syllable longer than the list shows.
TEST_F(FormTest, AJumpSelectsTheWarnedBytesByTheirLength) {
  const std::string longSyllable(70, 'K');
  const std::string lama =
      "KA\tKHA\n"
      "KA \x01KHA\n"
      "KA \xe9 GA\n"
      "KA " +
      longSyllable + "A GA\n";
  Start(lama);
  Child<QCheckBox>("UnicodeOutput")->setChecked(true);
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  const struct {
    int line;  // of the input pane, from 0
    int column;
    QString selected;
  } jumps[] = {
      {0, 2, "\t"},
      {1, 3, "\x01"},
      {2, 3, QString::fromUtf16(u"\u00e9")},
      {3, 3, QString::fromStdString(longSyllable + "A")},
  };
  std::vector<int> rows;
  for (int i = 0; i < 16; ++i) {
    form->JumpToWarning(i);
    QTextCursor cursor = Pane("RichEdit1")->textCursor();
    if (!cursor.hasSelection()) continue;
    for (const auto& jump : jumps) {
      if (cursor.block().blockNumber() == jump.line &&
          cursor.selectionStart() - cursor.block().position() == jump.column &&
          (rows.empty() || rows.back() != jump.line)) {
        // More than the 40 bytes a row shows of a long syllable.
        if (jump.selected.size() > 40) {
          EXPECT_GT(cursor.selectedText().size(), 43) << "row " << i;
          EXPECT_TRUE(jump.selected.startsWith(cursor.selectedText())) << "row " << i;
        } else {
          EXPECT_EQ(cursor.selectedText(), jump.selected) << "row " << i;
        }
        rows.push_back(jump.line);
      }
    }
    Pane("RichEdit1")->setTextCursor(QTextCursor(Pane("RichEdit1")->document()));
  }
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3}));
}

// The format list holds every format of the library's table, in its order;
// each writes the document the command line writes, under the default name
// the format gives, and the pane shows RTF and HTML rendered, text as text.
TEST_F(FormTest, EveryFormatIsWrittenAsTheCommandLineWritesIt) {
  Start("KA KHA GA [note]\n");
  auto* list = Child<QComboBox>("FormatList");
  ASSERT_EQ(list->count(), static_cast<int>(Formats().size()));
  for (int i = 0; i < list->count(); ++i) {
    const FormatInfo& format = Formats()[static_cast<std::size_t>(i)];
    const std::string name(format.name);
    SCOPED_TRACE(name);
    EXPECT_EQ(list->itemData(i).toString().toStdString(), name);
    list->setCurrentIndex(i);
    const std::string output = DefaultOutputName("lama.acp", format.format);
    EXPECT_EQ(Text("Edit2").toStdString(), output);
    EXPECT_EQ(Child<QCheckBox>("UnicodeOutput")->isChecked(), name == "unicode-rtf");
    Click("Button3");
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
    ASSERT_EQ(RunAcip2rtf(dir.Path(), {"--to", name, "-o", "cli.out", "lama.acp"}).status, 0);
    EXPECT_EQ(dir.Read(output), dir.Read("cli.out"));
    const QString shown = PaneText("RichEdit2");
    EXPECT_FALSE(shown.contains("\\rtf")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("<html")) << shown.toStdString();
    if (name != "ltibetan-rtf" && name != "ewts") {
      EXPECT_TRUE(shown.contains(QChar(0x0F40))) << shown.toStdString();
    }
  }
}

// The tables are found as the command line finds them: $ACIP_TABLES first;
// a table missing there is named above the input pane.
TEST_F(FormTest, TablesAreFoundAsTheCommandLineFindsThemAndMissingOnesNamed) {
  Start("XA ");
  Click("Button3");
  QLabel* notice = Child<QLabel>("TableNotice");
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(),
            "No table file \"Sanskrit.txt\", \"Xtras.txt\": their clusters fall "
            "back to Latin.");
  EXPECT_TRUE(Child<QPushButton>("WarningsButton")->isEnabled());

  TempDir tables;
  for (const char* name : {"Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) {
    tables.Write(name, "X x\n");
  }
  setenv("ACIP_TABLES", tables.Path().c_str(), 1);
  Click("Button3");
  unsetenv("ACIP_TABLES");
  EXPECT_FALSE(notice->isVisible());
  // X is in that folder's tables.
  EXPECT_FALSE(Child<QPushButton>("WarningsButton")->isEnabled());
  EXPECT_NE(dir.Read("lama.acp.rtf").find("x"), std::string::npos);
}

TEST_F(FormTest, AnotherInputForgetsTheWarnings) {
  Start("XA ");
  Click("Button3");
  ASSERT_TRUE(Child<QPushButton>("WarningsButton")->isEnabled());
  dialogs.Answer(QString::fromStdString(dir.Write("other.acp", "KA")));
  Click("Button1");
  EXPECT_FALSE(Child<QPushButton>("WarningsButton")->isEnabled());
}

// An input typed into Edit1 is converted without being shown: a jump shows it.
TEST_F(FormTest, AJumpShowsTheInputTheRunRead) {
  Start();
  dir.Write("typed.acp", "KA\nGA QA ");
  Child<QLineEdit>("Edit1")->setText("typed.acp");
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  form->JumpToWarning(0);
  EXPECT_EQ(PaneText("RichEdit1"), "KA\nGA QA ");
  EXPECT_EQ(Pane("RichEdit1")->textCursor().selectedText(), "QA");
}

// A file dropped anywhere on the window, the panes too, becomes the input.
TEST_F(FormTest, ADroppedFileIsSelectedAsTheInput) {
  Start();
  std::string input = dir.Write("dropped.acp", "GA KA");
  dir.Write("dropped.acp.rtf", "{\\rtf1 shown}");
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(input))});
  files.setText(QString::fromStdString(input));
  QMimeData text;
  text.setText("just text");

  QWidget* target = Pane("RichEdit1")->viewport();
  const QPoint at = target->rect().center();
  // Dragged text is no file: the window does not take it.
  QDragEnterEvent textEnter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  textEnter.ignore();
  QApplication::sendEvent(form.get(), &textEnter);
  EXPECT_FALSE(textEnter.isAccepted());

  QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());

  EXPECT_EQ(Text("Edit1").toStdString(), input);
  EXPECT_EQ(Text("Edit2").toStdString(), input + ".rtf");
  EXPECT_EQ(PaneText("RichEdit1"), "GA KA");
  EXPECT_EQ(PaneText("RichEdit2"), "shown");
  EXPECT_TRUE(dialogs.titles.empty());
  EXPECT_TRUE(dialogs.errors.empty());
}

// Ticked, Convert File writes the Unicode RTF and the pane shows Tibetan
// script in the writer's font; unticked, the LTibetan document as before.
TEST_F(FormTest, UnicodeOutputWritesUnicodeRtfAndThePaneShowsTibetanScript) {
  Start();
  QCheckBox* box = Child<QCheckBox>("UnicodeOutput");
  EXPECT_EQ(box->shortcut(), QKeySequence(Qt::ALT | Qt::Key_U));
  ASSERT_FALSE(box->isChecked());
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(box->isChecked());
  // The default name follows the format, as the command line's does.
  EXPECT_EQ(Text("Edit2"), "lama.acp.unicode.rtf");
  EXPECT_EQ(Child<QComboBox>("FormatList")->currentData().toString(), "unicode-rtf");
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();

  ASSERT_TRUE(
      Succeeded(RunAcip2rtf(dir.Path(), {"--to", "unicode-rtf", "lama.acp", "-o", "cli.rtf"}),
                static_cast<long long>(kLama.size())));
  EXPECT_EQ(dir.Read("lama.acp.unicode.rtf"), dir.Read("cli.rtf"));
  const QString ka(QChar(0x0F40)), kha(QChar(0x0F41)), ga(QChar(0x0F42));
  EXPECT_TRUE(PaneText("RichEdit2").contains(ka + QChar(0x0F0B) + kha))
      << PaneText("RichEdit2").toStdString();
  EXPECT_EQ(OutputFragmentWith(ka[0]).family, "Tibetan Machine Uni");
  EXPECT_EQ(OutputFragmentWith(ga[0]).family, "Tibetan Machine Uni");
  ASSERT_FALSE(form->statuses.empty());
  EXPECT_EQ(Status().toStdString(), form->statuses.back().text);
  EXPECT_FALSE(Child<QLabel>("FontNotice")->isVisible());

  // The Tibetan view stays Unicode for a Unicode document, after English too.
  const struct {
    const char* button;
    const char* family;
    int pixels;
  } views[] = {{"TibView", "Tibetan Machine Uni", 30},
               {"EngView", "MS Sans Serif", 12},
               {"TibView", "Tibetan Machine Uni", 30}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.button);
    Click(view.button);
    EXPECT_EQ(OutputFragmentWith(ka[0]).family, view.family);
    EXPECT_EQ(OutputFragmentWith(ka[0]).pixelSize, view.pixels);
  }

  // Unticked: the LTibetan document, byte for byte as acip2rtf writes it.
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(Text("Edit2"), "lama.acp.rtf");
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  ASSERT_TRUE(Succeeded(RunAcip2rtf(dir.Path(), {"lama.acp", "-o", "cli.rtf"}),
                        static_cast<long long>(kLama.size())));
  EXPECT_EQ(dir.Read("lama.acp.rtf"), dir.Read("cli.rtf"));
  EXPECT_EQ(OutputFragmentWith('k').family, "LTibetan");
  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(kLama));
}

TEST_F(FormTest, UnicodeOutputRefusesAnOutputNamingTheInput) {
  Start();
  Child<QCheckBox>("UnicodeOutput")->setChecked(true);
  Child<QLineEdit>("Edit2")->setText("./lama.acp");
  Click("Button3");
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                CreateErrorMessage("./lama.acp", kSameFileReason))});
  EXPECT_EQ(dir.Read("lama.acp"), kLama);
  EXPECT_TRUE(form->isVisible());
}

// The Unicode run's warnings come with their own places and words.
TEST_F(FormTest, UnicodeWarningsAreCountedListedAndJumpedTo) {
  const std::string lama = "KA GA\r\nKA XA ZI\rGA QO ?\n";
  Start(lama);
  Child<QCheckBox>("UnicodeOutput")->setChecked(true);
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(lama) + "; 4 warnings");
  Click("WarningsButton");
  auto* list = form->findChild<QListWidget*>("WarningsView");
  ASSERT_NE(list, nullptr);
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
  EXPECT_EQ(rows,
            (QStringList{"2:4: letter that ACIP does not use 'X'",
                         "2:9: CR without LF taken as a line end '\\x0D'",
                         "3:4: letter that ACIP does not use 'Q'", "3:7: unknown symbol '?'"}));
  form->JumpToWarning(3);
  QTextCursor cursor = Pane("RichEdit1")->textCursor();
  EXPECT_EQ(cursor.selectedText(), "?");
  EXPECT_EQ(cursor.block().blockNumber(), 2);
  EXPECT_EQ(cursor.selectionStart() - cursor.block().position(), 6);
}
