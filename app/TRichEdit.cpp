// The rich-text pane.
#include "app/TRichEdit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFont>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "app/Background.h"
#include "app/Codepages.h"
#include "toolkit/FileErrors.h"

namespace {

QString FromUtf16(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads the file, at most limit bytes of it. Throws as LoadFromFile
// documents.
std::string ReadFile(const std::string& fileName,
                     std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  // Opened without waiting: a pipe would wait for a writer, and it, or a
  // device such as /dev/zero, is refused.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw EFOpenError(fileName, std::strerror(errno));
  struct stat st;
  const int statError = ::fstat(fd, &st) != 0 ? errno : 0;
  if (statError != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (statError != 0) throw EFOpenError(fileName, std::strerror(statError));
    if (S_ISDIR(st.st_mode)) throw EReadError(fileName, std::strerror(EISDIR));
    throw EFOpenError(fileName, kNotRegularReason);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
  if (!file) {
    const int error = errno;
    ::close(fd);
    throw EFOpenError(fileName, std::strerror(error));
  }
  std::string bytes;
  char buffer[1 << 16];
  std::size_t n;
  while (bytes.size() < limit &&
         (n = std::fread(buffer, 1, std::min(sizeof buffer, limit - bytes.size()), file.get())) >
             0) {
    bytes.append(buffer, n);
  }
  if (std::ferror(file.get())) throw EReadError(fileName, std::strerror(errno));
  return bytes;
}

// Said after the part of a file that a pane shows.
QString PartNote(std::int64_t fileBytes) {
  return QString(
             "\n\n[Only the first part of this file is shown here: %1 characters of its %2 "
             "bytes. The file itself is whole.]")
      .arg(TRichEdit::kShownCharacters)
      .arg(fileBytes);
}

// Plain text as the pane shows it: Windows-1252, with CR LF and lone CR as line breaks.
QString PlainText(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      text.append(QChar(u'\n'));
    } else {
      text.append(QChar(Windows1252ToUnicode(c)));
    }
  }
  return text;
}

// What the bytes of a file are, as the pane shows them.
enum class Kind { kRtf, kHtml, kUtf8, kLatin };

Kind KindOf(const std::string& bytes, TRichEdit::Content content) {
  if (LooksLikeRtf(bytes)) return Kind::kRtf;
  if (content == TRichEdit::Content::kRtfOrWindows1252) return Kind::kLatin;
  const std::size_t start = std::min(bytes.find_first_not_of(" \t\r\n"), bytes.size());
  const QByteArray head =
      QByteArray::fromRawData(bytes.data() + start, static_cast<qsizetype>(bytes.size() - start))
          .left(16)
          .toLower();
  if (head.startsWith("<!doctype html") || head.startsWith("<html")) return Kind::kHtml;
  QStringDecoder utf8(QStringConverter::Utf8);
  (void)QString(utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))));
  return utf8.hasError() ? Kind::kLatin : Kind::kUtf8;
}

// Text of Kind::kUtf8 as the pane shows it, with CR LF and lone CR as line breaks.
QString Utf8Text(const std::string& bytes) {
  QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

// A document of the calling thread, in font, that the caller owns: *fonts
// gets the RTF's font table, *shown the families its text is shown in.
QTextDocument* BuildRtfDocument(const RtfDocument& rtf, const QFont& font, QStringList* fonts,
                                QStringList* shown) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(font);
  doc->setUndoRedoEnabled(false);
  for (const std::u16string& name : rtf.fontNames) fonts->append(FromUtf16(name));
  QTextCursor cursor(doc.get());
  cursor.beginEditBlock();
  for (const RtfRun& run : rtf.runs) {
    QTextCharFormat format;
    const QString& family = run.font >= 0 ? (*fonts)[run.font] : font.family();
    if (run.font >= 0) format.setFontFamilies(QStringList{family});
    if (!shown->contains(family)) shown->append(family);
    format.setFontPointSize(run.halfPoints / 2.0);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(FromUtf16(run.text), format);
  }
  cursor.endEditBlock();
  doc->setUndoRedoEnabled(true);
  return doc.release();
}

// An HTML page as a document of the calling thread, in font.
QTextDocument* BuildHtmlDocument(const std::string& bytes, const QFont& font, QStringList* shown) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(font);
  doc->setUndoRedoEnabled(false);
  doc->setHtml(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
  shown->append(font.family());
  doc->setUndoRedoEnabled(true);
  return doc.release();
}

// As BuildRtfDocument, for the first bytes of a file of fileBytes bytes, of
// kind: at most TRichEdit::kShownCharacters of its text, and a note when that
// is not all of it.
QTextDocument* BuildDocument(const std::string& bytes, Kind kind, std::int64_t fileBytes,
                             const QFont& font, QStringList* fonts, QStringList* shown) {
  const bool whole = static_cast<std::int64_t>(bytes.size()) >= fileBytes;
  if (kind == Kind::kHtml) {
    QTextDocument* doc = BuildHtmlDocument(bytes, font, shown);
    QTextCursor cut(doc);
    if (doc->characterCount() > TRichEdit::kShownCharacters) {
      cut.setPosition(TRichEdit::kShownCharacters);
      cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      cut.removeSelectedText();
    }
    cut.movePosition(QTextCursor::End);
    cut.insertText(PartNote(fileBytes), QTextCharFormat());
    return doc;
  }
  if (kind == Kind::kRtf) {
    RtfDocument rtf = ReadRtf(bytes);
    std::size_t characters = 0, runs = 0;
    while (runs < rtf.runs.size() && characters < TRichEdit::kShownCharacters) {
      characters += rtf.runs[runs++].text.size();
    }
    const bool cut = runs < rtf.runs.size() || characters > TRichEdit::kShownCharacters;
    rtf.runs.resize(runs);
    if (cut)
      rtf.runs.back().text.resize(TRichEdit::kShownCharacters -
                                  (characters - rtf.runs.back().text.size()));
    QTextDocument* doc = BuildRtfDocument(rtf, font, fonts, shown);
    if (cut || !whole) {
      QTextCursor end(doc);
      end.movePosition(QTextCursor::End);
      end.insertText(PartNote(fileBytes), QTextCharFormat());
    }
    return doc;
  }
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(font);
  doc->setUndoRedoEnabled(false);
  QString text = kind == Kind::kUtf8 ? Utf8Text(bytes) : PlainText(bytes);
  if (!whole || text.size() > TRichEdit::kShownCharacters) {
    text.truncate(TRichEdit::kShownCharacters);
    text += PartNote(fileBytes);
  }
  doc->setPlainText(text);
  if (!text.isEmpty()) shown->append(font.family());
  doc->setUndoRedoEnabled(true);
  return doc.release();
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  setAcceptRichText(false);
}

std::int64_t TRichEdit::Lines() const {
  const QTextDocument* doc = document();
  std::int64_t lines = doc->blockCount();
  if (doc->lastBlock().length() <= 1) --lines;
  return lines;
}

void TRichEdit::Clear() {
  ShowPlainText(QString());
  unicodeText = false;
}

void TRichEdit::ShowPlainText(const QString& text) {
  // Qt keeps the cursor's format across a new text; plain text has none of its own.
  setCurrentCharFormat(QTextCharFormat());
  setPlainText(text);
  documentFonts.clear();
  shownFonts.clear();
  if (!text.isEmpty()) shownFonts.append(font().family());
}

bool TRichEdit::ShowsFont(const QString& name) const { return shownFonts.contains(name); }

namespace {

// The characters of text from from on that bytes bytes of its UTF-8 form
// take (a character begun counts whole).
std::int64_t CharactersOfBytes(const QString& text, std::int64_t from, std::int64_t bytes) {
  std::int64_t i = from;
  while (i < text.size() && bytes > 0) {
    const char16_t c = text[static_cast<qsizetype>(i)].unicode();
    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size();
    bytes -= pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    i += pair ? 2 : 1;
  }
  return i - from;
}

}  // namespace

void TRichEdit::SelectAt(std::int64_t line, std::int64_t column, std::int64_t length) {
  const QTextDocument* doc = document();
  int blockNumber = static_cast<int>(std::clamp<std::int64_t>(line - 1, 0, doc->blockCount() - 1));
  QTextBlock block = doc->findBlockByNumber(blockNumber);
  if (unicodeText) {
    // The columns count the file's bytes; the pane holds its characters.
    const QString text = block.text();
    const std::int64_t before = CharactersOfBytes(text, 0, column - 1);
    length = CharactersOfBytes(text, before, length);
    column = before + 1;
  }
  // A block's length counts its paragraph end.
  std::int64_t lineLength = block.length() - 1;
  std::int64_t start = std::clamp<std::int64_t>(column - 1, 0, lineLength);
  std::int64_t end = std::clamp<std::int64_t>(start + length, start, lineLength);
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + static_cast<int>(start));
  cursor.setPosition(block.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
}

bool TRichEdit::canInsertFromMimeData(const QMimeData* source) const {
  if (source->hasUrls()) return false;
  return QTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::SetLines(const TStringList& list) {
  QString text;
  for (std::int64_t i = 0; i < list.Count(); ++i) {
    text.append(FromUtf16(DecodeWindows1252(list.Strings(i))));
    text.append(QChar(u'\n'));
  }
  ShowPlainText(text);
  unicodeText = false;
}

void TRichEdit::SetFont(const QString& name, int pixelHeight) {
  QFont paneFont(name);
  paneFont.setPixelSize(pixelHeight);
  setFont(paneFont);
  if (!shownFonts.isEmpty()) shownFonts = QStringList{name};

  // Text loaded from RTF carries its own fonts and sizes; override them
  // range by range so that the weight of each range survives.
  QTextDocument* doc = document();
  struct Range {
    int start;
    int end;
    QTextCharFormat format;
  };
  std::vector<Range> ranges;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      ranges.push_back(
          {fragment.position(), fragment.position() + fragment.length(), fragment.charFormat()});
    }
  }
  auto retarget = [&](QTextCharFormat format) {
    format.clearProperty(QTextFormat::FontPointSize);
    format.setFontFamilies(QStringList{name});
    format.setProperty(QTextFormat::FontPixelSize, pixelHeight);
    return format;
  };
  bool undo = doc->isUndoRedoEnabled();
  doc->setUndoRedoEnabled(false);
  QTextCursor cursor(doc);
  cursor.beginEditBlock();
  for (const Range& range : ranges) {
    cursor.setPosition(range.start);
    cursor.setPosition(range.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(retarget(range.format));
  }
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    cursor.setPosition(block.position());
    cursor.setBlockCharFormat(retarget(block.charFormat()));
  }
  cursor.endEditBlock();
  doc->setUndoRedoEnabled(undo);
}

void TRichEdit::LoadFromFile(const std::string& fileName, Content content) {
  struct stat st;
  const bool large =
      ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kBackgroundBytes;
  if (!large) {
    std::string bytes = ReadFile(fileName);
    const Kind kind = KindOf(bytes, content);
    unicodeText = kind == Kind::kHtml || kind == Kind::kUtf8;
    switch (kind) {
      case Kind::kRtf:
        ShowDocument(ReadRtf(bytes));
        break;
      case Kind::kHtml: {
        QStringList shown;
        QTextDocument* doc = BuildHtmlDocument(bytes, font(), &shown);
        Adopt(doc, {}, std::move(shown));
        break;
      }
      case Kind::kUtf8:
        ShowPlainText(Utf8Text(bytes));
        break;
      case Kind::kLatin:
        ShowPlainText(PlainText(bytes));
        break;
    }
    return;
  }
  // Reading, converting and filling a document of many megabytes takes
  // seconds, and the view's layout of one grows slower than its size; the
  // window answers meanwhile, and shows the first part of what is larger.
  std::unique_ptr<QTextDocument> doc;
  QStringList fonts, shown;
  QThread* const here = thread();
  const QFont paneFont = font();
  const std::int64_t fileBytes = st.st_size;
  Kind kind = Kind::kLatin;
  RunInBackground([&] {
    const std::string bytes = ReadFile(fileName, kReadBytes);
    kind = KindOf(bytes, content);
    doc.reset(BuildDocument(bytes, kind, fileBytes, paneFont, &fonts, &shown));
    doc->moveToThread(here);
  });
  unicodeText = kind == Kind::kHtml || kind == Kind::kUtf8;
  Adopt(doc.release(), std::move(fonts), std::move(shown));
}

void TRichEdit::Adopt(QTextDocument* doc, QStringList fonts, QStringList shown) {
  documentFonts = std::move(fonts);
  shownFonts = std::move(shown);
  // A document that is a child of the pane is deleted when it is replaced.
  doc->setParent(this);
  setDocument(doc);
  setCurrentCharFormat(QTextCharFormat());
  moveCursor(QTextCursor::Start);
}

void TRichEdit::ShowDocument(const RtfDocument& rtf) {
  // Built apart from the view, the document is laid out lazily once shown;
  // filled in place, a large one would be laid out whole before returning.
  QStringList families, shown;
  QTextDocument* doc = BuildRtfDocument(rtf, font(), &families, &shown);
  Adopt(doc, std::move(families), std::move(shown));
}
