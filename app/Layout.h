// How the window's controls follow its size: each keeps its place, or
// stands in the left or the right half, whose widths grow alike; a pane also
// grows in height, and what stands below the panes moves down.
#ifndef ACIP_APP_LAYOUT_H_
#define ACIP_APP_LAYOUT_H_

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

class Layout {
 public:
  enum class Anchor {
    kLeftWide,    // grows with the left half
    kRightMoves,  // moves with the right half
    kRightWide,   // moves with the right half and grows with it
    kLeftPane,    // grows with the left half and in height
    kRightPane,   // moves with the right half, grows with it and in height
    kBelowLeft,   // moves down
    kBelowRight   // moves down and with the right half
  };

  // The controls are laid out for size.
  explicit Layout(QSize laidOutSize) : laidOutSize(laidOutSize) {}

  // widget, at its geometry now (that at the laid-out size), follows the
  // window by anchor. *widget must outlive the layout's use.
  void Place(QWidget* widget, Anchor anchor);

  // Sets the geometry of every placed control for a window of size; one
  // smaller than the laid-out size counts as that size.
  void Apply(QSize size) const;

 private:
  struct Placed {
    QWidget* widget;
    QRect laidOut;  // at the layout's size
    Anchor anchor;
  };

  const QSize laidOutSize;
  std::vector<Placed> placed;
};

#endif  // ACIP_APP_LAYOUT_H_
