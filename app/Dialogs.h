// The window's questions to the user and its error display, behind one
// interface so that tests answer them without a person.
#ifndef ACIP_APP_DIALOGS_H_
#define ACIP_APP_DIALOGS_H_

#include <QString>
#include <optional>

class QWidget;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Asks for a file name under title, starting from an empty name in no
  // particular folder, with no filter. A name of a file that does not exist
  // yet is accepted. Returns nothing when the user cancels.
  virtual std::optional<QString> AskFileName(QWidget* parent, const QString& title) = 0;

  // Shows message as an error and returns when the user has seen it.
  // parent may be null.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
};

#endif  // ACIP_APP_DIALOGS_H_
