// The warnings window.
#include "app/WarningsList.h"

#include <QListWidget>
#include <QVBoxLayout>

WarningsList::WarningsList(QWidget* parent) : QDialog(parent) {
  setObjectName("WarningsWindow");
  setWindowTitle("Warnings");
  setModal(false);
  resize(420, 260);
  WarningsView = new QListWidget(this);
  WarningsView->setObjectName("WarningsView");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WarningsView);
  connect(WarningsView, &QListWidget::itemActivated, this, &WarningsList::Activated);
}

void WarningsList::SetRows(const QStringList& rows) {
  WarningsView->clear();
  WarningsView->addItems(rows);
}

void WarningsList::Activated(QListWidgetItem* item) { Q_EMIT Chosen(WarningsView->row(item)); }
