// The dialogs a person answers: Qt's file dialog and message box.
#ifndef ACIP_APP_QTDIALOGS_H_
#define ACIP_APP_QTDIALOGS_H_

#include "app/Dialogs.h"

class QFileDialog;

class QtDialogs : public Dialogs {
 public:
  std::optional<QString> AskFileName(QWidget* parent, const FileQuestion& question) override;

  // A modal message box titled with the application's name.
  void ShowError(QWidget* parent, const QString& message) override;

  // Sets up dialog to ask question: its title, folder and filters, and any
  // name accepted. AskFileName shows a dialog set up so.
  static void SetUp(QFileDialog& dialog, const FileQuestion& question);
};

#endif  // ACIP_APP_QTDIALOGS_H_
