// The format list and the Unicode box: each format written as the command
// line writes it, the tables found as it finds them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "api/Convert.h"
#include "api/Format.h"
#include "tests/app/FormTest.h"
#include "tests/support/ProgramRun.h"
#include "toolkit/FileErrors.h"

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
    if (name != "ltibetan-rtf" && name != "ewts" && name != "acip") {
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

// The input list: a format chosen is read as such, else the file's is
// guessed as the command line guesses it and named in the status line.
TEST_F(FormTest, InputFormatIsChosenOrGuessed) {
  Start("bkra shis/\n");
  auto* inputs = Child<QComboBox>("InputList");
  ASSERT_EQ(inputs->count(), static_cast<int>(InputFormats().size()) + 1);
  Child<QComboBox>("FormatList")
      ->setCurrentIndex(Child<QComboBox>("FormatList")->findData(QString("text")));
  inputs->setCurrentIndex(inputs->findData(QString("ewts")));
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
  EXPECT_EQ(dir.Read("lama.acp.txt"), "\u0F56\u0F40\u0FB2\u0F0B\u0F64\u0F72\u0F66\u0F0D\n");
  // Unicode in a file named .acp: guessed from its bytes.
  dir.Write("lama.acp", "\u0F56\u0F40\u0FB2\u0F0B\u0F64\u0F72\u0F66\u0F0D\n");
  inputs->setCurrentIndex(0);
  Child<QComboBox>("FormatList")
      ->setCurrentIndex(Child<QComboBox>("FormatList")->findData(QString("acip")));
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
  EXPECT_EQ(dir.Read(Text("Edit2").toStdString()), "BKRA SHIS,\n");
  EXPECT_TRUE(Status().endsWith("(read as unicode)")) << Status().toStdString();
}

// Unicode input shows as Unicode in the input pane.
TEST_F(FormTest, UnicodeInputIsShownAsUnicode) {
  Start("\u0F56\u0F40\u0FB2\u0F0B\u0F64\u0F72\u0F66\u0F0D\n");
  EXPECT_TRUE(PaneText("RichEdit1").startsWith(QString::fromUtf8("\u0F56\u0F40\u0FB2")))
      << PaneText("RichEdit1").toStdString();
}

// Choosing the input format shows the input as that format reads it, the
// file's bytes as they are for ACIP and EWTS, its text for Unicode, and
// back again.
TEST_F(FormTest, ChoosingTheInputFormatReloadsTheInputPane) {
  const std::string unicode = "\u0F56\u0F40\u0FB2\u0F0B\u0F64\u0F72\u0F66\u0F0D\n";
  Start(unicode);
  auto* inputs = Child<QComboBox>("InputList");
  const QString asUnicode = QString::fromUtf8(unicode.c_str()).trimmed();
  // The first three bytes in the code page the pane reads transliteration
  // in (Windows-1252).
  const QString asBytes = QString::fromUtf8("\u00E0\u00BD\u2013");
  static const struct {
    const char* format;  // "": guessed
    bool shownAsUnicode;
  } kSteps[] = {{"acip", false}, {"unicode", true}, {"ewts", false}, {"", true}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.format);
    inputs->setCurrentIndex(inputs->findData(QString(step.format)));
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
    const QString shown = PaneText("RichEdit1");
    EXPECT_EQ(shown.startsWith(asUnicode), step.shownAsUnicode) << shown.toStdString();
    EXPECT_EQ(shown.startsWith(asBytes), !step.shownAsUnicode) << shown.toStdString();
  }
}

// A typed output name with a format's extension chooses that format, left
// or not before Convert; a name no format has keeps the format chosen.
TEST_F(FormTest, ATypedOutputNameChoosesItsFormat) {
  Start();
  auto* list = Child<QComboBox>("FormatList");
  auto* edit = Child<QLineEdit>("Edit2");
  static const struct {
    const char* name;
    const char* format;
    const char* start;
  } kCases[] = {
      {"mine.html", "html", "<!DOCTYPE html>"},       {"mine.tei", "tei", "<?xml"},
      {"mine.unicode.rtf", "unicode-rtf", "{\\rtf1"}, {"mine.TXT", "text", "\u0F40"},
      {"mine.rtf", "ltibetan-rtf", "{\\rtf1\\mac"},
  };
  list->setCurrentIndex(list->findData("ewts"));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    edit->setText(c.name);
    Click("Button3");
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
    EXPECT_EQ(form->FormatName(), c.format);
    EXPECT_EQ(Text("Edit2"), c.name);
    EXPECT_EQ(dir.Read(c.name).find(c.start), 0u) << dir.Read(c.name).substr(0, 30);
  }
  edit->setText("mine.html");
  QMetaObject::invokeMethod(edit, "editingFinished");
  EXPECT_EQ(form->FormatName(), "html");
  edit->setText("mine.md");
  Click("Button3");
  EXPECT_EQ(form->FormatName(), "html");
  EXPECT_EQ(dir.Read("mine.md").find("<!DOCTYPE html>"), 0u);
  EXPECT_TRUE(Status().endsWith("(written as html)")) << Status().toStdString();
  edit->setText("mine.htm");
  Click("Button3");
  EXPECT_FALSE(Status().contains("written as")) << Status().toStdString();
}

// Text formats are read in a plain font, not the Tibetan one at 30 pixels;
// a run's progress shows the share of the input done.
TEST_F(FormTest, TextFormatsShowInAPlainFontAndTheProgressInPercent) {
  std::string text;
  while (text.size() < 20000) text += "KA KHA GA ";
  Start(text);
  auto* list = Child<QComboBox>("FormatList");
  for (const char* format : {"ewts", "tei", "text"}) {
    SCOPED_TRACE(format);
    list->setCurrentIndex(list->findData(format));
    Click("Button3");
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
    const QFont font = Pane("RichEdit2")->font();
    EXPECT_EQ(font.family(), "Liberation Mono");
    EXPECT_LT(font.pixelSize(), 20);
  }
  bool percent = false;
  for (const auto& s : form->statuses) {
    if (s.text.starts_with("Convert input file: 2000 ")) {
      EXPECT_EQ(s.shown, s.text + " (" + std::to_string(2000 * 100 / text.size()) + "%)");
      percent = true;
    }
  }
  EXPECT_TRUE(percent);
}

// The threads box starts at one a core, as acip2rtf -j does; a large
// document on the threads chosen is the one a single thread writes.
TEST_F(FormTest, ALargeDocumentOnTheThreadsChosenIsTheOneOneThreadWrites) {
  std::string text;
  while (text.size() < 1100000) text += "BKRA SHIS BDE LEGS, KA3 GA\n\nNGA SHA ZHES,\r\n\r\n";
  Start(text);
  auto* threads = Child<QSpinBox>("ThreadsBox");
  ASSERT_NE(threads, nullptr);
  EXPECT_EQ(threads->value(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  form->ChooseFormat("text");
  std::vector<std::string> documents;
  for (const int n : {1, 4}) {
    threads->setValue(n);
    Click("Button3");
    ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
    documents.push_back(dir.Read("lama.acp.txt"));
  }
  ASSERT_EQ(
      RunAcip2rtf(dir.Path(), {"-j", "1", "--to", "text", "-o", "cli.out", "lama.acp"}).status, 0);
  EXPECT_EQ(documents[0], dir.Read("cli.out"));
  EXPECT_EQ(documents[1], documents[0]);
}
