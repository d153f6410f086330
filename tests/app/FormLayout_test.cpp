// The window at start-up: its controls where the layout puts them, the
// focus order, the room a larger window gives, the icon.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/TRichEdit.h"
#include "tests/app/FormTest.h"

TEST_F(FormTest, StartUpShowsTheLayoutAndTheDefaultInput) {
  Start("KA KHA\r\nGA\n");
  EXPECT_EQ(form->windowTitle(), "ACIP Conversion into Mervallon Tibetan Font");
  EXPECT_EQ(form->size(), QSize(696, 480));
  EXPECT_EQ(form->font().family(), "MS Sans Serif");
  EXPECT_EQ(form->font().pixelSize(), 11);

  const struct {
    const char* name;
    QRect geometry;
    QString shows;
    const char* family;
    int pixels;
    bool boldItalic;
  } controls[] = {
      {"Label1", {96, 3, 361, 32}, "ACIP to Mervallon Conversion", "Arial", 28, false},
      {"Label2", {135, 54, 3, 16}, "", "MS Sans Serif", 15, false},
      {"Button3", {504, 8, 121, 49}, "Convert File", "MS Sans Serif", 16, true},
      {"Button1", {16, 80, 121, 33}, "Select Input File", "MS Sans Serif", 15, false},
      {"Button2", {368, 80, 121, 33}, "Select Output File", "MS Sans Serif", 11, false},
      {"TibView", {504, 88, 73, 25}, "View Tibetan", "MS Sans Serif", 11, false},
      {"EngView", {592, 88, 65, 25}, "View English", "MS Sans Serif", 11, false},
      {"Edit1", {16, 120, 289, 24}, "lama.acp", "MS Sans Serif", 11, false},
      {"Edit2", {368, 120, 297, 24}, "lama.acp.rtf", "MS Sans Serif", 11, false},
      {"RichEdit1", {16, 160, 289, 265}, "KA KHA\nGA\n", "MS Sans Serif", 11, false},
      {"RichEdit2", {368, 160, 297, 265}, "\n", "LTibetan", 28, false},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* w = Child<QWidget>(c.name);
    ASSERT_NE(w, nullptr);
    if (w->objectName() == "Label1") {
      // The heading may widen to fit its text in the fonts at hand.
      EXPECT_EQ(w->geometry().topLeft(), c.geometry.topLeft());
      EXPECT_EQ(w->height(), c.geometry.height());
      EXPECT_GE(w->width(),
                std::max(c.geometry.width(), w->fontMetrics().horizontalAdvance(c.shows)));
      EXPECT_LT(w->geometry().right(), Child<QWidget>("Button3")->x());
    } else {
      EXPECT_EQ(w->geometry(), c.geometry);
    }
    QString shows;
    if (auto* label = qobject_cast<QLabel*>(w)) shows = label->text();
    if (auto* button = qobject_cast<QPushButton*>(w)) shows = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shows = edit->text();
    if (auto* pane = qobject_cast<TRichEdit*>(w)) shows = pane->toPlainText();
    EXPECT_EQ(shows, c.shows);
    EXPECT_EQ(w->font().family(), c.family);
    EXPECT_EQ(w->font().pixelSize(), c.pixels);
    EXPECT_EQ(w->font().bold(), c.boldItalic);
    EXPECT_EQ(w->font().italic(), c.boldItalic);
  }
  EXPECT_EQ(Pane("RichEdit1")->Lines(), 2);
  EXPECT_EQ(Pane("RichEdit2")->Lines(), 1);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FormTest, FocusGoesRoundInTheLaidOutOrder) {
  Start();
  const std::vector<QString> order = {"Button1", "RichEdit1", "Edit1",   "RichEdit2", "Edit2",
                                      "Button3", "Button2",   "TibView", "EngView"};
  std::vector<QString> seen;
  QWidget* w = Child<QWidget>("Button1");
  do {
    if (std::find(order.begin(), order.end(), w->objectName()) != order.end()) {
      seen.push_back(w->objectName());
    }
    w = w->nextInFocusChain();
  } while (w != Child<QWidget>("Button1"));
  EXPECT_EQ(seen, order);
  // The control that takes the focus when the window is activated.
  EXPECT_EQ(form->focusWidget(), Child<QWidget>("Button1"));
}

// Each control added to the layout lies inside the window and clear of every
// control the layout places.
TEST_F(FormTest, AddedControlsSitInFreeSpace) {
  Start();
  const char* laidOut[] = {"Label1",  "Button3", "Button1", "Button2",   "TibView",
                           "EngView", "Edit1",   "Edit2",   "RichEdit1", "RichEdit2"};
  const char* added[] = {"UnicodeOutput", "FontNotice",  "WarningsButton",
                         "CancelButton",  "FormatLabel", "FormatList",
                         "ThreadsLabel",  "ThreadsBox",  "TableNotice"};
  for (const char* name : added) {
    SCOPED_TRACE(name);
    QWidget* w = Child<QWidget>(name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(form->rect().contains(w->geometry()));
    for (const char* other : laidOut) {
      EXPECT_FALSE(w->geometry().intersects(Child<QWidget>(other)->geometry())) << other;
    }
    // The status line is at its longest after a run with warnings.
    QRect status(QPoint(135, 54), QSize(400, 16));
    EXPECT_FALSE(w->geometry().intersects(status));
  }
  EXPECT_FALSE(Child<QPushButton>("WarningsButton")->isEnabled());
  EXPECT_FALSE(Child<QLabel>("FontNotice")->isVisible());
}

// Larger than laid out, the window gives the room to the panes, half to
// each; the controls above the right pane move with it, those below the
// panes move down. Back at the laid-out size, every control is where it was.
TEST_F(FormTest, ThePanesTakeTheRoomOfALargerWindow) {
  Start();
  const char* names[] = {
      "Label1",         "Label2",        "Button1",      "Button2",      "Button3",   "TibView",
      "EngView",        "Edit1",         "Edit2",        "RichEdit1",    "RichEdit2", "FontNotice",
      "WarningsButton", "UnicodeOutput", "CancelButton", "ThreadsLabel", "ThreadsBox"};
  std::map<std::string, QRect> laidOut;
  for (const char* name : names) laidOut[name] = Child<QWidget>(name)->geometry();

  form->resize(1000, 700);
  QTRY_COMPARE(form->size(), QSize(1000, 700));
  const int left = 152, right = 152, taller = 220;
  const struct {
    const char* name;
    QRect expected;
  } moved[] = {
      {"RichEdit1", {16, 160, 289 + left, 265 + taller}},
      {"RichEdit2", {368 + left, 160, 297 + right, 265 + taller}},
      {"Edit1", {16, 120, 289 + left, 24}},
      {"Edit2", {368 + left, 120, 297 + right, 24}},
      {"Button1", {16, 80, 121, 33}},
      {"Button2", {368 + left, 80, 121, 33}},
      {"Button3", {504 + left, 8, 121, 49}},
      {"TibView", {504 + left, 88, 73, 25}},
      {"EngView", {592 + left, 88, 65, 25}},
      {"WarningsButton", laidOut["WarningsButton"].translated(0, taller)},
      {"CancelButton", laidOut["CancelButton"].translated(left, 0)},
  };
  for (const auto& m : moved) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(Child<QWidget>(m.name)->geometry(), m.expected);
  }
  // Nothing overlaps, and everything stays inside the window.
  for (const char* a : names) {
    QWidget* w = Child<QWidget>(a);
    if (w->objectName() == "Label2" || w->objectName() == "FontNotice") continue;
    EXPECT_TRUE(form->rect().contains(w->geometry())) << a;
    for (const char* b : names) {
      if (std::string(a) < std::string(b) && std::string(b) != "Label2" &&
          std::string(b) != "FontNotice") {
        EXPECT_FALSE(w->geometry().intersects(Child<QWidget>(b)->geometry())) << a << " " << b;
      }
    }
  }

  form->resize(696, 480);
  QTRY_COMPARE(form->size(), QSize(696, 480));
  for (const char* name : names) EXPECT_EQ(Child<QWidget>(name)->geometry(), laidOut[name]) << name;
  EXPECT_EQ(form->minimumSize(), QSize(696, 480));
}

TEST_F(FormTest, TheWindowHasItsIcon) {
  Start();
  EXPECT_FALSE(form->windowIcon().pixmap(32).isNull());
}
