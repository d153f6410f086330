// The window's questions to the user and its error display, behind one
// interface so that tests answer them without a person.
#ifndef ACIP_APP_DIALOGS_H_
#define ACIP_APP_DIALOGS_H_

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// What a file question asks.
struct FileQuestion {
  QString title;
  QString folder;       // where the dialog starts; "" for no particular one
  QStringList filters;  // name filters in Qt's "Name (*.x *.y)" form, the first chosen
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Asks for a file name as question says. A name of a file that does not
  // exist yet is accepted. Returns nothing when the user cancels.
  virtual std::optional<QString> AskFileName(QWidget* parent, const FileQuestion& question) = 0;

  // Shows message as an error and returns when the user has seen it.
  // parent may be null.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
};

// The name filters of an input: ACIP files in any letter case, then all files.
QStringList AcipFileFilters();

// The name filter of every file.
QString AllFilesFilter();

#endif  // ACIP_APP_DIALOGS_H_
