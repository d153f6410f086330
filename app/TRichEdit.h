// The rich-text pane: a text view with the few operations the window's
// commands need, and loading of RTF and plain text files.
#ifndef ACIP_APP_TRICHEDIT_H_
#define ACIP_APP_TRICHEDIT_H_

#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <cstdint>
#include <string>

#include "app/RtfReader.h"
#include "toolkit/TStringList.h"

class QMimeData;
class QTextDocument;

class TRichEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit TRichEdit(QWidget* parent = nullptr);

  // The number of lines shown. An empty pane has none; a final line break
  // does not start another line.
  std::int64_t Lines() const;

  // Removes all text.
  void Clear();

  // Replaces the text by the strings of list, one line each, read as
  // Windows-1252.
  void SetLines(const TStringList& list);

  // Sets the font of the whole text, and of text added later, to the family
  // name at pixelHeight pixels. Bold and the text itself are kept.
  void SetFont(const QString& name, int pixelHeight);

  // How a file's bytes are taken: RTF, else Windows-1252 text (an ACIP
  // file); or as a converted document: RTF, an HTML page (shown in the
  // HTML that Qt's text documents know), UTF-8 text, else Windows-1252.
  enum class Content { kRtfOrWindows1252, kDocument };

  // Replaces the text by the file fileName (a byte string, as the system
  // takes it), its bytes taken as content says.
  // A file of kBackgroundBytes or more is read on a thread of its own while
  // the window goes on processing events, and of its text the pane shows at
  // most the first kShownCharacters (read from the first kReadBytes of the
  // file), followed by a note that says so. Throws EFOpenError when the file
  // cannot be opened and EReadError when reading it fails; the pane is
  // unchanged then.
  void LoadFromFile(const std::string& fileName, Content content = Content::kRtfOrWindows1252);

  // True when the last file loaded was Unicode text: HTML or UTF-8.
  bool ShowsUnicodeText() const { return unicodeText; }

  // Files this large are loaded in the background, and cut to size.
  static constexpr std::int64_t kBackgroundBytes = 1 << 20;
  static constexpr qsizetype kShownCharacters = 1 << 18;
  static constexpr std::size_t kReadBytes = 4 << 20;

  // Replaces the text by doc, with its fonts, sizes and weights.
  void ShowDocument(const RtfDocument& doc);

  // The font table of the RTF document loaded last; empty when the pane shows
  // plain text. SetFont leaves it alone, so it still tells what was loaded.
  const QStringList& DocumentFonts() const { return documentFonts; }

  // Returns true when some text of the pane is shown in the family name.
  bool ShowsFont(const QString& name) const;

  // Moves the cursor to line and column (both from 1; a column counts the
  // file's bytes: characters of plain text, the bytes of their UTF-8 in
  // Unicode text) and selects up to length bytes' characters there, not
  // beyond the line's end. Positions beyond the text end at the last line
  // or at the line's end.
  void SelectAt(std::int64_t line, std::int64_t column, std::int64_t length);

 protected:
  // Dropped file names are the window's to take, not text to insert.
  bool canInsertFromMimeData(const QMimeData* source) const override;

 private:
  // Replaces the text by text in the pane's own font.
  void ShowPlainText(const QString& text);

  // Shows doc, which becomes the pane's: fonts its RTF's font table (empty
  // for plain text), shown the families its text is shown in.
  void Adopt(QTextDocument* doc, QStringList fonts, QStringList shown);

  bool unicodeText = false;
  QStringList documentFonts;
  QStringList shownFonts;  // The families the runs of the text use.
};

#endif  // ACIP_APP_TRICHEDIT_H_
