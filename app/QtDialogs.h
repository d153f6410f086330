// The dialogs a person answers: Qt's file dialog and message box.
#ifndef ACIP_APP_QTDIALOGS_H_
#define ACIP_APP_QTDIALOGS_H_

#include "app/Dialogs.h"

class QtDialogs : public Dialogs {
 public:
  std::optional<QString> AskFileName(QWidget* parent, const QString& title) override;

  // A modal message box titled with the application's name.
  void ShowError(QWidget* parent, const QString& message) override;
};

#endif  // ACIP_APP_QTDIALOGS_H_
