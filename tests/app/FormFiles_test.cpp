// Choosing the files: Select Input File, Select Output File, the file
// dialogs' folders and filters, and dropped files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/QtDialogs.h"
#include "tests/app/FormTest.h"
#include "toolkit/FileErrors.h"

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
