// The rich-text pane: lines, lists, fonts, and loading RTF and plain files.
#include "app/TRichEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tests/app/PaneFormats.h"
#include "tests/support/TempDir.h"
#include "toolkit/FileErrors.h"

namespace {

TEST(TRichEditTest, LinesCountsParagraphsButNotAFinalBreak) {
  const struct {
    const char* text;
    std::int64_t lines;
  } cases[] = {
      {"", 0}, {"a", 1}, {"a\n", 1}, {"a\nb", 2}, {"\n", 1}, {"\n\n", 2}, {"a\n\nb\n", 3},
  };
  TRichEdit pane;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    pane.setPlainText(c.text);
    EXPECT_EQ(pane.Lines(), c.lines);
  }
  pane.Clear();
  EXPECT_EQ(pane.Lines(), 0);
}

TEST(TRichEditTest, SetLinesReplacesTheTextByTheListAsWindows1252) {
  TRichEdit pane;
  pane.setPlainText("old text\nthat goes");
  TStringList list;
  list.Add("75+");
  list.Add("");
  list.Add("\x80\xe9");
  pane.SetLines(list);
  EXPECT_EQ(pane.Lines(), 3);
  EXPECT_EQ(pane.toPlainText(), QString::fromUtf16(u"75+\n\n\u20ac\u00e9\n"));

  TStringList empty;
  pane.SetLines(empty);
  EXPECT_EQ(pane.Lines(), 0);
}

class PaneFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  TRichEdit pane;
};

TEST_F(PaneFileTest, LoadsRtfWithFontsSizesAndBold) {
  std::string path = dir.Write(
      "doc.rtf",
      "{\\rtf1\\mac {\\fonttbl {\\f3\\fnil Geneva;}{\\f42\\fnil LTibetan;}}{\\f42\\fs48 k\x8a}"
      "{\\f3\\fs20 \\b 1}\\par {\\f42\\fs36 g}}");
  pane.LoadFromFile(path);
  EXPECT_EQ(pane.toPlainText(), QString::fromUtf16(u"k\u00e4\u0031\ng"));
  EXPECT_EQ(pane.Lines(), 2);
  std::vector<Fragment> expected = {
      {"k\u00e4", "LTibetan", 24, -1, false},
      {"1", "Geneva", 10, -1, true},
      {"g", "LTibetan", 18, -1, false},
  };
  EXPECT_EQ(Fragments(pane), expected);
}

TEST_F(PaneFileTest, LoadsOtherFilesAsWindows1252PlainText) {
  std::string path = dir.Write("plain.acp", "KA KHA\r\n\x80\xe9\rlast\n");
  pane.LoadFromFile(path);
  EXPECT_EQ(pane.toPlainText(), QString::fromUtf16(u"KA KHA\n\u20ac\u00e9\nlast\n"));
  EXPECT_EQ(pane.Lines(), 3);
}

TEST_F(PaneFileTest, LoadingReplacesTheFormattingOfEarlierText) {
  pane.LoadFromFile(dir.Write("a.rtf", "{\\rtf1 {\\b bold}}"));
  pane.LoadFromFile(dir.Write("b.txt", "plain"));
  ASSERT_EQ(Fragments(pane).size(), 1u);
  EXPECT_FALSE(Fragments(pane)[0].bold);
}

TEST_F(PaneFileTest, FileErrorsNameTheFileAndLeaveThePaneAlone) {
  pane.setPlainText("kept");
  const struct {
    const char* name;
    std::string path;
    std::string message;
  } cases[] = {
      {"missing file", dir.Path("missing.rtf"),
       OpenErrorMessage(dir.Path("missing.rtf"), std::strerror(ENOENT))},
      {"missing folder", dir.Path("no/such.rtf"),
       OpenErrorMessage(dir.Path("no/such.rtf"), std::strerror(ENOENT))},
      {"empty name", "", OpenErrorMessage("", std::strerror(ENOENT))},
      {"a folder", dir.Path(), ReadErrorMessage(dir.Path(), std::strerror(EISDIR))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      pane.LoadFromFile(c.path);
      ADD_FAILURE() << "no error";
    } catch (const EFileStreamError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.FileName(), c.path);
    }
    EXPECT_EQ(pane.toPlainText(), "kept");
  }
  EXPECT_THROW(pane.LoadFromFile(dir.Path("missing.rtf")), EFOpenError);
}

// A file of a megabyte or more is loaded while events go on being processed
// (the pane keeps its text until the new one is whole), and only its first
// part is shown, with a note that says so; a smaller one is loaded at once,
// whole.
TEST_F(PaneFileTest, LargeFilesLoadWhileTheWindowAnswers) {
  const std::string rtfHead = "{\\rtf1{\\fonttbl{\\f0 Geneva;}{\\f1 LTibetan;}}\\f1\\fs48 ";
  // head, then "KA KHA GA " over and over, then tail: size bytes in all.
  auto filled = [](std::string head, std::size_t size, const std::string& tail) {
    while (head.size() < size) head += "KA KHA GA ";
    head.resize(size - tail.size());
    return head + tail;
  };
  const std::size_t large = TRichEdit::kBackgroundBytes;
  const struct {
    const char* name;
    std::string bytes;
    bool inBackground;
    QStringList documentFonts;
  } cases[] = {
      {"large RTF", filled(rtfHead, large, "{\\f0 END}}"), true, {"Geneva", "LTibetan"}},
      {"large plain text", filled("", large, "END"), true, {}},
      {"small RTF", filled(rtfHead, 4096, "{\\f0 END}}"), false, {"Geneva", "LTibetan"}},
      {"small plain text", filled("", large - 1, "END"), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pane.setPlainText("old");
    bool answered = false;
    QString shownMeanwhile;
    QTimer::singleShot(0, [&] {
      answered = true;
      shownMeanwhile = pane.toPlainText();
    });
    pane.LoadFromFile(dir.Write("file", c.bytes));
    EXPECT_EQ(answered, c.inBackground);
    if (c.inBackground) {
      EXPECT_EQ(shownMeanwhile, "old");
    }
    const QString text = pane.toPlainText();
    EXPECT_TRUE(text.startsWith("KA KHA GA KA KHA GA "));
    EXPECT_EQ(pane.DocumentFonts(), c.documentFonts);
    EXPECT_EQ(pane.document()->parent(), &pane);
    if (!c.documentFonts.isEmpty()) {
      EXPECT_EQ(Fragments(pane).front().family, "LTibetan");
    }
    if (c.inBackground) {
      const QString note = QString(
                               "[Only the first part of this file is shown here: %1 characters "
                               "of its %2 bytes. The file itself is whole.]")
                               .arg(TRichEdit::kShownCharacters)
                               .arg(c.bytes.size());
      EXPECT_TRUE(text.endsWith("\n\n" + note)) << text.right(200).toStdString();
      EXPECT_EQ(text.size(), TRichEdit::kShownCharacters + 2 + note.size());
    } else {
      EXPECT_TRUE(text.endsWith("END"));
      if (!c.documentFonts.isEmpty()) {
        EXPECT_EQ(Fragments(pane).back(), (Fragment{"END", "Geneva", 24, -1, false}));
      }
    }
    QApplication::processEvents();
  }
}

TEST_F(PaneFileTest, SetFontChangesOnlyTheFontOfEveryFragment) {
  pane.LoadFromFile(
      dir.Write("doc.rtf", "{\\rtf1{\\fonttbl{\\f1 Geneva;}}\\f1\\fs20 a{\\b b}\\par c}"));
  QString text = pane.toPlainText();
  pane.SetFont("LTibetan", 30);
  EXPECT_EQ(pane.toPlainText(), text);
  std::vector<Fragment> expected = {
      {"a", "LTibetan", -1, 30, false},
      {"b", "LTibetan", -1, 30, true},
      {"c", "LTibetan", -1, 30, false},
  };
  EXPECT_EQ(Fragments(pane), expected);
  EXPECT_EQ(pane.font().family(), "LTibetan");
  EXPECT_EQ(pane.font().pixelSize(), 30);

  // Text shown later takes the pane's font.
  EXPECT_EQ(pane.document()->defaultFont().family(), "LTibetan");
  EXPECT_EQ(pane.document()->defaultFont().pixelSize(), 30);
}

// A document as the converter writes it, about 10 MB: many short runs in
// alternating fonts. Its first part is shown in seconds at most.
TEST_F(PaneFileTest, LoadsATenMegabyteDocumentQuickly) {
  std::string rtf =
      "{\\rtf1\\mac {\\fonttbl {\\f3\\fnil Geneva;}{\\f44\\fnil LMantra;}"
      "{\\f46\\fnil LTibetanExtension;}{\\f42\\fnil LTibetan;}}{\\f42\\fs48 ";
  const std::string unit =
      "kaK-g\x8a\xdb-}{\\f3\\fs24 12}{\\f42\\fs48 \\b G\\{-\\b0 }{\\f42\\fs48 ";
  int units = 0;
  while (rtf.size() < (10u << 20)) {
    rtf += unit;
    if (++units % 20 == 0) rtf += "\\par ";
  }
  rtf += "}\\par }}";
  std::string path = dir.Write("big.rtf", rtf);
  pane.resize(300, 260);
  pane.show();

  auto start = std::chrono::steady_clock::now();
  pane.LoadFromFile(path);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[          ] loaded " << rtf.size() << " bytes in " << seconds << " s\n";
  EXPECT_LT(seconds, 30.0);
  EXPECT_GT(pane.Lines(), 100);
  EXPECT_TRUE(pane.toPlainText().startsWith(QString::fromUtf16(u"kaK-g\u00e4\u20ac-12G{-")));
  EXPECT_TRUE(pane.toPlainText().endsWith("The file itself is whole.]"));
}

}  // namespace

TEST(TRichEditTest, SelectAtSelectsWithinOneLine) {
  TRichEdit pane;
  pane.setPlainText("KA KHA\nGA NGA DA\n\nLAST");
  const struct {
    const char* name;
    std::int64_t line, column, length;
    int block, start;
    QString selected;
  } cases[] = {
      {"inside a line", 2, 4, 3, 1, 3, "NGA"},
      {"first byte", 1, 1, 2, 0, 0, "KA"},
      {"cut at the line's end", 1, 5, 10, 0, 4, "HA"},
      {"an empty line", 3, 1, 2, 2, 0, ""},
      {"column past the end", 4, 9, 1, 3, 4, ""},
      {"line past the end", 9, 1, 4, 3, 0, "LAST"},
      {"line 0", 0, 1, 2, 0, 0, "KA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pane.SelectAt(c.line, c.column, c.length);
    QTextCursor cursor = pane.textCursor();
    EXPECT_EQ(cursor.block().blockNumber(), c.block);
    EXPECT_EQ(cursor.selectionStart() - cursor.block().position(), c.start);
    EXPECT_EQ(cursor.selectedText(), c.selected);
  }
}

TEST_F(PaneFileTest, ShowsFontAndDocumentFontsFollowWhatIsShown) {
  pane.SetFont("LTibetan", 28);
  pane.LoadFromFile(dir.Write(
      "doc.rtf", "{\\rtf1{\\fonttbl{\\f0 Geneva;}{\\f1 LTibetan;}{\\f2 Unused;}}\\f1 k{\\f0 1}}"));
  EXPECT_EQ(pane.DocumentFonts(), (QStringList{"Geneva", "LTibetan", "Unused"}));
  EXPECT_TRUE(pane.ShowsFont("LTibetan"));
  EXPECT_TRUE(pane.ShowsFont("Geneva"));
  EXPECT_FALSE(pane.ShowsFont("Unused"));

  pane.SetFont("MS Sans Serif", 12);
  EXPECT_FALSE(pane.ShowsFont("LTibetan"));
  EXPECT_TRUE(pane.ShowsFont("MS Sans Serif"));
  EXPECT_EQ(pane.DocumentFonts().size(), 3);

  // Plain text is shown in the pane's font; an empty pane shows none.
  pane.LoadFromFile(dir.Write("plain.acp", "KA"));
  EXPECT_TRUE(pane.DocumentFonts().isEmpty());
  EXPECT_TRUE(pane.ShowsFont("MS Sans Serif"));
  pane.Clear();
  EXPECT_FALSE(pane.ShowsFont("MS Sans Serif"));
}
