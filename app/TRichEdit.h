// The rich-text pane: a text view with the few operations the window's
// commands need, and loading of RTF and plain text files.
#ifndef ACIP_APP_TRICHEDIT_H_
#define ACIP_APP_TRICHEDIT_H_

#include <QString>
#include <QTextEdit>
#include <cstdint>
#include <string>

#include "app/RtfReader.h"
#include "toolkit/TStringList.h"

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

  // Replaces the text by the file fileName (a byte string, as the system
  // takes it): formatted when it is RTF, else as Windows-1252 plain text.
  // Throws EFOpenError when the file cannot be opened and EReadError when
  // reading it fails; the pane is unchanged then.
  void LoadFromFile(const std::string& fileName);

  // Replaces the text by doc, with its fonts, sizes and weights.
  void ShowDocument(const RtfDocument& doc);

 private:
  // Replaces the text by text in the pane's own font.
  void ShowPlainText(const QString& text);
};

#endif  // ACIP_APP_TRICHEDIT_H_
