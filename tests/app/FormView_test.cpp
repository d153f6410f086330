// View Tibetan and View English, the missing-font notice, a picture of the
// window.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

#include "tests/app/FormTest.h"

TEST_F(FormTest, ViewTibetanThenViewEnglishChangeOnlyTheFont) {
  Start("_KA_ KHA ");
  Click("Button3");
  std::vector<Fragment> converted = Fragments(*Pane("RichEdit2"));
  ASSERT_FALSE(converted.empty());
  QString text = PaneText("RichEdit2");
  QString status = Status();

  const struct {
    const char* button;
    const char* family;
    int pixels;
  } views[] = {{"TibView", "LTibetan", 30}, {"EngView", "MS Sans Serif", 12}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.button);
    Click(view.button);
    EXPECT_EQ(PaneText("RichEdit2"), text);
    std::vector<Fragment> shown = Fragments(*Pane("RichEdit2"));
    ASSERT_EQ(shown.size(), converted.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, converted[i].text);
      EXPECT_EQ(shown[i].bold, converted[i].bold);
      EXPECT_EQ(shown[i].family, view.family);
      EXPECT_EQ(shown[i].pixelSize, view.pixels);
      EXPECT_EQ(shown[i].pointSize, -1);
    }
    EXPECT_EQ(Pane("RichEdit2")->font().family(), view.family);
    EXPECT_EQ(Pane("RichEdit2")->font().pixelSize(), view.pixels);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(Text("Edit1"), "lama.acp");
    EXPECT_EQ(Text("Edit2"), "lama.acp.rtf");
  }
  EXPECT_TRUE(std::any_of(converted.begin(), converted.end(), [](auto& f) { return f.bold; }));
}

TEST_F(FormTest, SavesAPictureOfTheWindowAfterAConversion) {
  Start("KA KHA GA NGA \r\n_KA_ (KHA) GA 1 2 3 \r\n[A comment in Latin] KA ");
  const QImage before = form->grab().toImage();
  Click("Button3");
  ASSERT_TRUE(dialogs.errors.empty());
  QImage picture = form->grab().toImage();
  EXPECT_EQ(picture.size(), form->size() * form->devicePixelRatioF());
  // The converted document and the status text show in the picture.
  EXPECT_NE(picture, before);
  const QString path = ACIP_APP_TEST_OUTPUT_DIR "/acip-convert-window.png";
  ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
  QImage saved(path);
  EXPECT_EQ(saved.size(), picture.size());
  std::cout << "[          ] window picture: " << path.toStdString() << "\n";
}

// The line above the output pane says so when the pane shows LTibetan text
// that this computer has no font for; it never opens a message box.
TEST_F(FormTest, MissingLTibetanFontIsNoticedAboveTheOutputPane) {
  Start();
  auto notice = [this] { return Child<QLabel>("FontNotice"); };
  const struct {
    const char* name;
    QStringList installed;
    std::function<void()> act;
    bool shown;
  } steps[] = {
      {"converted, no font", {}, [this] { Click("Button3"); }, true},
      {"View English", {}, [this] { Click("EngView"); }, false},
      {"View Tibetan", {}, [this] { Click("TibView"); }, true},
      {"converted, font installed", {"LTibetan"}, [this] { Click("Button3"); }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    form->installedFonts = step.installed;
    step.act();
    EXPECT_EQ(notice()->isVisible(), step.shown);
  }
  EXPECT_TRUE(notice()->text().contains("LTibetan font"));
  EXPECT_TRUE(notice()->text().contains("Unicode output"));
  EXPECT_LE(notice()->fontMetrics().horizontalAdvance(notice()->text()), notice()->width());
  EXPECT_EQ(Status().toStdString(), EndOfInputMessage(kLama));
  EXPECT_TRUE(dialogs.errors.empty());
}
