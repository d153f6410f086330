// The list of a conversion's warnings, one "line:col: text" a row, in a window
// of its own beside the main window.
#ifndef ACIP_APP_WARNINGSLIST_H_
#define ACIP_APP_WARNINGSLIST_H_

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

class WarningsList : public QDialog {
  Q_OBJECT

 public:
  // A window that parent owns; it does not block parent.
  explicit WarningsList(QWidget* parent);

  // Replaces the rows by rows, in order.
  void SetRows(const QStringList& rows);

 Q_SIGNALS:
  // The row at index was double-clicked (or chosen with Enter).
  void Chosen(int index);

 private:
  void Activated(QListWidgetItem* item);

  QListWidget* WarningsView;
};

#endif  // ACIP_APP_WARNINGSLIST_H_
