// The window's controls at its size.
#include "app/Layout.h"

#include <QWidget>
#include <algorithm>

void Layout::Place(QWidget* widget, Anchor anchor) {
  placed.push_back({widget, widget->geometry(), anchor});
}

void Layout::Apply(QSize size) const {
  const int wider = std::max(0, size.width() - laidOutSize.width());
  const int taller = std::max(0, size.height() - laidOutSize.height());
  const int left = wider / 2;
  const int right = wider - left;
  for (const Placed& p : placed) {
    QRect r = p.laidOut;
    switch (p.anchor) {
      case Anchor::kLeftWide:
        r.setWidth(r.width() + left);
        break;
      case Anchor::kRightMoves:
        r.translate(left, 0);
        break;
      case Anchor::kRightWide:
        r.translate(left, 0);
        r.setWidth(r.width() + right);
        break;
      case Anchor::kLeftPane:
        r.setSize(r.size() + QSize(left, taller));
        break;
      case Anchor::kRightPane:
        r.translate(left, 0);
        r.setSize(r.size() + QSize(right, taller));
        break;
      case Anchor::kBelowLeft:
        r.translate(0, taller);
        break;
      case Anchor::kBelowRight:
        r.translate(left, taller);
        break;
    }
    p.widget->setGeometry(r);
  }
}
