// Makes the pictures of the window that the README shows: the shipped example
// after Convert File, once as the LTibetan document and once as Unicode.
//   window_pictures EXAMPLES_DIR OUT_DIR
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "api/Converter.h"
#include "app/DesktopFolder.h"
#include "app/Dialogs.h"
#include "app/TForm1.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"

namespace {

// Nothing is asked; an error is printed and remembered.
class PictureDialogs : public Dialogs {
 public:
  std::optional<QString> AskFileName(QWidget*, const FileQuestion&) override {
    return std::nullopt;
  }
  void ShowError(QWidget*, const QString& message) override {
    std::fprintf(stderr, "window_pictures: %s\n", message.toLocal8Bit().constData());
    failed = true;
  }
  bool failed = false;
};

// Converts the shipped example in a window of its own, with Unicode output
// ticked or not, and saves the window as the PNG file path.
bool Picture(const std::string& examples, bool unicode, const std::string& path) {
  TempDir dir;
  for (const char* name : kShippedFiles) {
    std::filesystem::copy_file(examples + "/" + name, dir.Path(name));
  }
  WorkingDirectory cwd(dir.Path());
  Converter converter;
  PictureDialogs dialogs;
  TForm1 form(converter, dialogs);
  form.show();
  QApplication::processEvents();
  auto* box = form.findChild<QCheckBox*>("UnicodeOutput");
  if (box == nullptr) {
    std::fprintf(stderr, "window_pictures: the window has no UnicodeOutput box\n");
    return false;
  }
  box->setChecked(unicode);
  form.Button3Click();
  QApplication::processEvents();
  if (dialogs.failed) return false;
  if (!form.grab().toImage().save(QString::fromLocal8Bit(path.c_str()), "PNG")) {
    std::fprintf(stderr, "window_pictures: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_pictures EXAMPLES_DIR OUT_DIR\n");
    return 2;
  }
  if (getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string examples = std::filesystem::absolute(argv[1]).string();
  const std::string out = std::filesystem::absolute(argv[2]).string();
  QApplication application(argc, argv);
  bool ok = Picture(examples, false, out + "/window.png");
  ok = Picture(examples, true, out + "/window-unicode.png") && ok;
  return ok ? 0 : 1;
}
