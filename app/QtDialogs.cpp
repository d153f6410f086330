// Qt's file dialog and message box behind the dialogs interface.
#include "app/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <string_view>

#include "api/AcipFiles.h"

QStringList AcipFileFilters() {
  // Name filters match case-sensitively on this system; a set per letter
  // takes "LAMA.ACP" as well as "lama.acp".
  QStringList globs;
  for (std::string_view extension : kAcipExtensions) {
    QString glob = "*.";
    for (char c : extension.substr(1)) {
      const QChar letter = QChar::fromLatin1(c);
      glob += QString("[%1%2]").arg(letter, letter.toUpper());
    }
    globs.append(glob);
  }
  return {"ACIP files (" + globs.join(' ') + ")", AllFilesFilter()};
}

QString AllFilesFilter() { return "All files (*)"; }

void QtDialogs::SetUp(QFileDialog& dialog, const FileQuestion& question) {
  dialog.setWindowTitle(question.title);
  // An open dialog that takes any name, so a new output file can be typed.
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!question.filters.isEmpty()) {
    // The letter sets are for matching, not for reading.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(question.filters);
    dialog.selectNameFilter(question.filters.first());
  }
  if (!question.folder.isEmpty()) dialog.setDirectory(question.folder);
}

std::optional<QString> QtDialogs::AskFileName(QWidget* parent, const FileQuestion& question) {
  QFileDialog dialog(parent);
  SetUp(dialog, question);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                  QMessageBox::Ok, parent);
  box.exec();
}
