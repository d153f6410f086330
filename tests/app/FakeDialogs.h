// Dialogs answered by the test: queued file names, recorded titles and errors.
#ifndef ACIP_TESTS_APP_FAKEDIALOGS_H_
#define ACIP_TESTS_APP_FAKEDIALOGS_H_

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "app/Dialogs.h"

class FakeDialogs : public Dialogs {
 public:
  // Answers the next question with name; nullopt stands for Cancel.
  void Answer(std::optional<QString> name) {
    answers.push_back({name.has_value(), name.value_or(QString())});
  }

  std::optional<QString> AskFileName(QWidget*, const FileQuestion& question) override {
    titles.push_back(question.title);
    questions.push_back(question);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected file dialog: " << question.title.toStdString();
      return std::nullopt;
    }
    Reply reply = answers.front();
    answers.pop_front();
    if (!reply.chosen) return std::nullopt;
    return reply.name;
  }

  void ShowError(QWidget*, const QString& message) override { errors.push_back(message); }

  std::vector<QString> titles;
  std::vector<FileQuestion> questions;
  std::vector<QString> errors;

 private:
  struct Reply {
    bool chosen;
    QString name;
  };
  std::deque<Reply> answers;
};

#endif  // ACIP_TESTS_APP_FAKEDIALOGS_H_
