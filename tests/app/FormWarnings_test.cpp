// The warnings of a run: counted on the status line, listed, and jumped
// to in the input pane.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <string>
#include <vector>

#include "app/RunHost.h"
#include "tests/app/FormTest.h"
#include "tests/support/ProgramRun.h"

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
  EXPECT_EQ(rows, (QStringList{"2:4: cluster in no table 'XA'", "2:7: cluster in no table 'ZI'",
                               "3:4: cluster in no table 'QO'"}));
  // Worded as the command line words them.
  const ProgramResult cli = RunAcip2rtf(dir.Path(), {"-qW", "-o", "cli.rtf", "lama.acp"});
  EXPECT_TRUE(
      cli.err.ends_with("lama.acp:2:4: warning: cluster in no table 'XA'\n"
                        "lama.acp:2:7: warning: cluster in no table 'ZI'\n"
                        "lama.acp:3:4: warning: cluster in no table 'QO'\n"))
      << cli.err;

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

// The list keeps a bounded number of warnings, whatever the input: the rest
// are counted, on the status line and in a last row of the list.
TEST_F(FormTest, PastTheBoundWarningsAreCountedNotKept) {
  const std::size_t count = RunHost::kListedWarnings + 2;
  std::string lama;
  for (std::size_t i = 0; i < count; ++i) lama += i % 16 == 15 ? "XA\n" : "XA ";
  Start(lama);
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(Status().toStdString(),
            EndOfInputMessage(lama) + "; " + std::to_string(count) + " warnings");
  Click("WarningsButton");
  auto* list = form->findChild<QListWidget*>("WarningsView");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), static_cast<int>(RunHost::kListedWarnings) + 1);
  EXPECT_EQ(list->item(0)->text(), "1:1: cluster in no table 'XA'");
  EXPECT_EQ(list->item(list->count() - 1)->text().toStdString(),
            "(the first " + std::to_string(RunHost::kListedWarnings) + " of " +
                std::to_string(count) + " warnings are shown)");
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

// Unicode input: the places of its warnings count bytes, the pane shows
// characters; a jump selects the characters of the warning's bytes, a
// glyph run's cluster as the syllable of the input it comes from.
TEST_F(FormTest, AJumpInUnicodeInputSelectsTheCharactersOfItsBytes) {
  // KA, tsheg, KA over three KAs; then a vowel sign with no letter.
  const std::string text = "\u0F40\u0F0B\u0F40\u0F90\u0F90\u0F90\n\u0F40 \u0F72\n";
  Start(text);
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
  // The sign, which the ACIP for the glyph engine keeps as a comment (a
  // second warning), and the cluster of the stack.
  ASSERT_TRUE(Status().contains("; 3 warnings")) << Status().toStdString();
  static const struct {
    int warning;
    int line;  // of the input pane, from 0
    int column;
    const char* selected;
  } kJumps[] = {{0, 1, 2, "\u0F72"}, {2, 0, 2, "\u0F40\u0F90\u0F90\u0F90"}};
  for (const auto& jump : kJumps) {
    SCOPED_TRACE(jump.warning);
    form->JumpToWarning(jump.warning);
    QTextCursor cursor = Pane("RichEdit1")->textCursor();
    EXPECT_EQ(cursor.selectedText(), QString::fromUtf8(jump.selected));
    EXPECT_EQ(cursor.block().blockNumber(), jump.line);
    EXPECT_EQ(cursor.selectionStart() - cursor.block().position(), jump.column);
  }
}
