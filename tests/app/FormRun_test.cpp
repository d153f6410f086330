// Convert File and Cancel: a run on its own thread, its status texts and
// their repaints, its errors, and the converter's state from run to run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/FormTest.h"
#include "toolkit/FileErrors.h"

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

// A pipe typed as the input would hold the run before Cancel could stop
// it, and a link to /dev/zero never end: neither is converted.
TEST_F(FormTest, APipeOrADeviceTypedAsTheInputIsRefused) {
  Start();
  ASSERT_EQ(0, ::mkfifo(dir.Path("fifo.acp").c_str(), 0600));
  std::filesystem::create_symlink("/dev/zero", dir.Path("zero.acp"));
  for (const char* input : {"fifo.acp", "zero.acp"}) {
    SCOPED_TRACE(input);
    dialogs.errors.clear();
    Child<QLineEdit>("Edit1")->setText(input);
    Child<QLineEdit>("Edit2")->setText("out.rtf");
    ::alarm(10);  // a wait or an endless run ends the test
    Click("Button3");
    ::alarm(0);
    EXPECT_EQ(
        dialogs.errors,
        std::vector<QString>{QString::fromStdString(OpenErrorMessage(input, kNotRegularReason))});
    EXPECT_FALSE(dir.Exists("out.rtf"));
  }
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
    // The text is set every time, a progress text with its share.
    EXPECT_EQ(s.shown.substr(0, s.text.size()), s.text);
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
