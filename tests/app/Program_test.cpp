// Start-up: the application's title, the window shown and the event loop, or
// the error shown and a failing exit without a window; the desktop start in
// the user's own folder.
#include "app/Program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "api/AcipFiles.h"
#include "app/CommandLine.h"
#include "app/DesktopFolder.h"
#include "app/Dialogs.h"
#include "app/TForm1.h"
#include "tests/app/FakeDialogs.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"
#include "toolkit/FileErrors.h"

namespace {

// Once the program's event loop runs: act on its window, then close it.
void AtTheShownWindow(std::function<void(TForm1&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<TForm1*>(w);
      if (form == nullptr || !form->isVisible()) continue;
      act(*form);
      form->close();
    }
  });
}

// Sets an environment variable for a scope; nullptr unsets it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    Set(value);
  }
  ~ScopedEnv() { Set(previous ? previous->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  const char* name;
  std::optional<std::string> previous;
};

int VisibleWindows() {
  int visible = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) visible += w->isVisible() ? 1 : 0;
  return visible;
}

// Started bare where there is no lama.acp, the window opens empty, with no
// error to click away.
TEST(ProgramTest, WithoutLamaAcpTheWindowOpensEmpty) {
  TempDir dir;
  WorkingDirectory cwd(dir.Path());
  Converter converter;
  FakeDialogs dialogs;
  bool windowSeen = false;
  QString input = "unset";
  QString output = "unset";
  AtTheShownWindow([&](TForm1& form) {
    windowSeen = true;
    input = form.findChild<QLineEdit*>("Edit1")->text();
    output = form.findChild<QLineEdit*>("Edit2")->text();
  });

  EXPECT_EQ(RunProgram(converter, dialogs), 0);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.at(0).toStdString();
  EXPECT_EQ(QApplication::applicationName(), "ACIP to Mervallon Conversion Program");
  EXPECT_TRUE(windowSeen);
  EXPECT_EQ(input, "");
  EXPECT_EQ(output, "");
  // A file named that is not there is still an error.
  EXPECT_EQ(RunProgram(converter, dialogs, std::nullopt, std::string("none.acp")), 1);
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                OpenErrorMessage("none.acp", std::strerror(ENOENT)))});
  EXPECT_EQ(VisibleWindows(), 0);
}

// The format chosen when the window closed is the one it opens with, kept
// in the settings folder (here a folder of the test's own).
TEST(ProgramTest, TheWindowRemembersItsLastFormat) {
  TempDir dir;
  dir.Write("lama.acp", "KA");
  TempDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(settings.Path()));
  WorkingDirectory cwd(dir.Path());
  Converter converter;
  FakeDialogs dialogs;
  const auto run = [&](const char* choose) {
    std::string opened;
    QString output;
    AtTheShownWindow([&](TForm1& form) {
      opened = form.FormatName();
      output = form.findChild<QLineEdit*>("Edit2")->text();
      if (choose != nullptr) form.ChooseFormat(choose);
    });
    EXPECT_EQ(RunProgram(converter, dialogs), 0);
    return std::make_pair(opened, output);
  };
  EXPECT_EQ(run("tei").first, "ltibetan-rtf");
  EXPECT_EQ(run(nullptr), std::make_pair(std::string("tei"), QString("lama.acp.xml")));
  EXPECT_EQ(run("EWTS").first, "tei");
  EXPECT_EQ(run(nullptr).first, "ewts");
  EXPECT_TRUE(std::filesystem::exists(settings.Path() + "/acip-convert/acip-convert.conf"));
}

// The threads chosen are kept as the format is, unless they are the
// default, which follows the computer.
TEST(ProgramTest, TheWindowRemembersThreadsOtherThanOneACore) {
  TempDir dir;
  dir.Write("lama.acp", "KA");
  TempDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(settings.Path()));
  WorkingDirectory cwd(dir.Path());
  Converter converter;
  FakeDialogs dialogs;
  const auto run = [&](int choose) {
    int opened = 0;
    AtTheShownWindow([&](TForm1& form) {
      opened = form.Threads();
      if (choose != 0) form.SetThreads(choose);
    });
    EXPECT_EQ(RunProgram(converter, dialogs), 0);
    return opened;
  };
  const int others = TForm1::DefaultThreads() == 3 ? 5 : 3;
  EXPECT_EQ(run(others), TForm1::DefaultThreads());
  EXPECT_EQ(run(0), others);
  EXPECT_EQ(QSettings(kSettingsOrganization, kSettingsApplication).value(kThreadsSetting).toInt(),
            others);
  EXPECT_EQ(run(TForm1::DefaultThreads()), others);
  EXPECT_FALSE(QSettings(kSettingsOrganization, kSettingsApplication).contains(kThreadsSetting));
  EXPECT_EQ(run(0), TForm1::DefaultThreads());
}

TEST(ProgramTest, WithLamaAcpTheWindowRunsUntilItIsClosed) {
  TempDir dir;
  dir.Write("lama.acp", "KA");
  WorkingDirectory cwd(dir.Path());
  Converter converter;
  FakeDialogs dialogs;
  QString title;
  QString input;
  AtTheShownWindow([&](TForm1& form) {
    title = form.windowTitle();
    input = form.findChild<QWidget*>("RichEdit1")->property("plainText").toString();
  });

  EXPECT_EQ(RunProgram(converter, dialogs), 0);
  EXPECT_EQ(title, "ACIP Conversion into Mervallon Tibetan Font");
  EXPECT_EQ(input, "KA");
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(VisibleWindows(), 0);
}

TEST(DesktopStartTest, TheFolderIsUnderXdgDataHomeOrTheHomeFolder) {
  const struct {
    const char* name;
    const char* dataHome;
    std::string expected;
  } cases[] = {
      {"absolute XDG_DATA_HOME", "/data/home", "/data/home/acip-convert"},
      {"unset", nullptr, "/home/user/.local/share/acip-convert"},
      {"empty", "", "/home/user/.local/share/acip-convert"},
      {"relative, so ignored", "data", "/home/user/.local/share/acip-convert"},
  };
  ScopedEnv home("HOME", "/home/user");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(DesktopFolder(), c.expected);
  }
}

// The first desktop start fills a fresh folder from the shipped files and
// opens the window on them, ready to convert; a later start keeps what the
// user changed there.
TEST(DesktopStartTest, FirstStartCopiesTheExampleAndLaterStartsKeepTheUsersFiles) {
  TempDir dir;
  WorkingDirectory cwd(dir.Path());
  ScopedEnv dataHome("XDG_DATA_HOME", dir.Path("data").c_str());
  const DesktopStart start{DesktopFolder(), EXAMPLES_DIR};
  const std::string folder = dir.Path("data/acip-convert");
  ASSERT_EQ(start.folder, folder);
  Converter converter;
  FakeDialogs dialogs;

  QString input;
  bool warned = true;
  AtTheShownWindow([&](TForm1& form) {
    input = form.findChild<QWidget*>("RichEdit1")->property("plainText").toString();
    form.findChild<QPushButton*>("Button3")->click();
    warned = form.findChild<QPushButton*>("WarningsButton")->isEnabled();
  });
  EXPECT_EQ(RunProgram(converter, dialogs, start), 0);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.at(0).toStdString();
  EXPECT_EQ(std::filesystem::current_path(), folder);
  for (const char* name : kShippedFiles) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFileBytes(folder + "/" + name),
              ReadFileBytes(std::string(EXAMPLES_DIR) + "/" + name));
  }
  EXPECT_FALSE(input.isEmpty());
  EXPECT_EQ(input, QString::fromStdString(ReadFileBytes(std::string(EXAMPLES_DIR) + "/lama.acp"))
                       .replace("\r\n", "\n"));
  // The document is whole, and every cluster of the example is in its tables.
  const std::string rtf = ReadFileBytes(folder + "/lama.acp.rtf");
  EXPECT_TRUE(WholeDocument(rtf));
  EXPECT_FALSE(warned);

  const std::string mine = "KA KHA ";
  ASSERT_TRUE(std::filesystem::remove(folder + "/Xtras.txt"));
  std::ofstream(folder + "/lama.acp", std::ios::binary | std::ios::trunc) << mine;
  std::ofstream(folder + "/Prefix.txt", std::ios::binary | std::ios::trunc) << "K k\n";
  std::filesystem::current_path(dir.Path());

  AtTheShownWindow([](TForm1&) {});
  EXPECT_EQ(RunProgram(converter, dialogs, start), 0);
  EXPECT_EQ(ReadFileBytes(folder + "/lama.acp"), mine);
  EXPECT_EQ(ReadFileBytes(folder + "/Prefix.txt"), "K k\n");
  EXPECT_EQ(ReadFileBytes(folder + "/lama.acp.rtf"), rtf);
  // A shipped file the folder lacks is put back.
  EXPECT_EQ(ReadFileBytes(folder + "/Xtras.txt"),
            ReadFileBytes(std::string(EXAMPLES_DIR) + "/Xtras.txt"));
}

TEST(CommandLineTest, OptionsAndOneFile) {
  using Action = CommandLine::Action;
  const struct {
    std::vector<std::string> args;
    Action action;
    bool desktop;
    std::optional<std::string> input;
  } cases[] = {
      {{}, Action::kRun, false, std::nullopt},
      {{"text.acp"}, Action::kRun, false, "text.acp"},
      {{"--desktop", "/home/me/a.acp"}, Action::kRun, true, "/home/me/a.acp"},
      {{"/home/me/a.acp", "--desktop"}, Action::kRun, true, "/home/me/a.acp"},
      {{"-"}, Action::kRun, false, "-"},
      {{"--", "--help"}, Action::kRun, false, "--help"},
      {{"--help"}, Action::kHelp, false, std::nullopt},
      {{"-h", "a.acp", "b.acp"}, Action::kHelp, false, std::nullopt},
      {{"--unknown", "--version"}, Action::kVersion, false, std::nullopt},
      {{"a.acp", "-V"}, Action::kVersion, false, std::nullopt},
      {{"a.acp", "b.acp"}, Action::kUsageError, false, std::nullopt},
      {{"--unknown"}, Action::kUsageError, false, std::nullopt},
      {{""}, Action::kUsageError, false, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::kUsageError) {
      EXPECT_FALSE(line.error.empty());
      continue;
    }
    EXPECT_EQ(line.desktop, c.desktop);
    EXPECT_EQ(line.input, c.input);
  }
}

// Asked for text only, the program answers where no display can be had.
TEST(CommandLineTest, HelpAndVersionNeedNoDisplay) {
  TempDir dir;
  ScopedEnv platform("QT_QPA_PLATFORM", nullptr);
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const ProgramResult help = RunProgram(ACIP_CONVERT_PATH, dir.Path(), {option});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out, HelpText());
    EXPECT_TRUE(help.out.starts_with("Usage: acip-convert [OPTION]... [FILE]\n"));
    EXPECT_EQ(help.err, "");
  }
  const ProgramResult version = RunProgram(ACIP_CONVERT_PATH, dir.Path(), {"--version"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, VersionText());
  EXPECT_TRUE(version.out.starts_with("acip-convert ")) << version.out;

  // A usage error is told on stderr, with the window's platform at hand.
  ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  const ProgramResult wrong = RunProgram(ACIP_CONVERT_PATH, dir.Path(), {"a.acp", "b.acp"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_TRUE(wrong.err.starts_with("acip-convert: one FILE at most")) << wrong.err;
}

// A FILE given is opened as lama.acp is, its output named beside it; the
// desktop start finds a relative FILE in the folder it was started in.
TEST(ProgramTest, AFileGivenIsOpenedWithItsOutputBesideIt) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("texts"));
  dir.Write("texts/a.acp", "GA KA\n");
  WorkingDirectory cwd(dir.Path());
  ScopedEnv dataHome("XDG_DATA_HOME", dir.Path("data").c_str());
  const DesktopStart start{DesktopFolder(), EXAMPLES_DIR};
  const struct {
    const char* name;
    std::optional<DesktopStart> desktop;
    std::string given;
    std::string edit1;
  } cases[] = {
      {"relative", std::nullopt, "texts/a.acp", "texts/a.acp"},
      {"absolute", std::nullopt, dir.Path("texts/a.acp"), dir.Path("texts/a.acp")},
      {"desktop, relative", start, "texts/a.acp", dir.Path("texts/a.acp")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::current_path(dir.Path());
    Converter converter;
    FakeDialogs dialogs;
    QString edit1, edit2, input;
    AtTheShownWindow([&](TForm1& form) {
      edit1 = form.findChild<QLineEdit*>("Edit1")->text();
      edit2 = form.findChild<QLineEdit*>("Edit2")->text();
      input = form.findChild<QWidget*>("RichEdit1")->property("plainText").toString();
    });
    EXPECT_EQ(RunProgram(converter, dialogs, c.desktop, c.given), 0);
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.at(0).toStdString();
    EXPECT_EQ(edit1.toStdString(), c.edit1);
    EXPECT_EQ(edit2.toStdString(), c.edit1 + ".rtf");
    EXPECT_EQ(input, "GA KA\n");
  }
  // The desktop folder was entered and filled all the same.
  EXPECT_EQ(std::filesystem::current_path(), start.folder);
  EXPECT_TRUE(std::filesystem::exists(start.folder / "Prefix.txt"));

  std::filesystem::current_path(dir.Path());
  Converter converter;
  FakeDialogs dialogs;
  EXPECT_EQ(RunProgram(converter, dialogs, std::nullopt, "missing.acp"), 1);
  EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString(
                                OpenErrorMessage("missing.acp", std::strerror(ENOENT)))});
  EXPECT_EQ(VisibleWindows(), 0);
}

// A pipe would keep the window from appearing, waiting for a writer, and a
// link to /dev/zero fill memory: neither is a text the window opens.
TEST(ProgramTest, APipeOrADeviceIsNoInput) {
  TempDir dir;
  WorkingDirectory here(dir.Path());
  ASSERT_EQ(0, ::mkfifo(dir.Path("fifo.acp").c_str(), 0600));
  std::filesystem::create_symlink("/dev/zero", dir.Path("zero.acp"));
  for (const char* input : {"fifo.acp", "zero.acp"}) {
    SCOPED_TRACE(input);
    Converter converter;
    FakeDialogs dialogs;
    ::alarm(5);  // a wait or an endless read ends the test
    EXPECT_EQ(RunProgram(converter, dialogs, std::nullopt, std::string(input)), 1);
    ::alarm(0);
    EXPECT_EQ(
        dialogs.errors,
        std::vector<QString>{QString::fromStdString(OpenErrorMessage(input, kNotRegularReason))});
    EXPECT_EQ(VisibleWindows(), 0);
  }
}

// The desktop entry hands the program the file it opens, and names the type
// of the ACIP files; that type claims every ACIP extension.
TEST(DesktopStartTest, TheEntryOpensTheAcipFilesItsTypeNames) {
  QFile entry(APP_SOURCE_DIR "/acip-convert.desktop");
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList exec, mimeTypes;
  for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n')) {
    if (line.startsWith("Exec=")) exec = line.mid(5).split(' ');
    if (line.startsWith("MimeType=")) mimeTypes = line.mid(9).split(';', Qt::SkipEmptyParts);
  }
  EXPECT_EQ(exec, (QStringList{"acip-convert", kDesktopOption, "%f"}));
  EXPECT_EQ(ParseCommandLine({kDesktopOption, "/home/me/a.acp"}).input, "/home/me/a.acp");
  EXPECT_EQ(mimeTypes, QStringList{"text/x-acip"});

  QFile types(APP_SOURCE_DIR "/acip-convert-mime.xml");
  ASSERT_TRUE(types.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&types);
  QString type;
  std::set<std::string> globs;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"mime-type") type = xml.attributes().value("type").toString();
    if (xml.name() == u"glob" && type == "text/x-acip") {
      globs.insert(xml.attributes().value("pattern").toString().toStdString());
      // Globs match in any letter case unless told otherwise.
      EXPECT_NE(xml.attributes().value("case-sensitive"), u"true");
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  std::set<std::string> expected;
  for (std::string_view extension : kAcipExtensions) {
    std::string glob = "*";
    glob += extension;
    expected.insert(glob);
  }
  EXPECT_EQ(globs, expected);
}

TEST(DesktopStartTest, AFolderThatCannotBeMadeIsShownAndNoWindowAppears) {
  TempDir dir;
  WorkingDirectory cwd(dir.Path());
  const std::string blocker = dir.Write("data", "a file, not a folder");
  Converter converter;
  FakeDialogs dialogs;
  EXPECT_EQ(RunProgram(converter, dialogs, DesktopStart{blocker + "/acip-convert", EXAMPLES_DIR}),
            1);
  EXPECT_EQ(dialogs.errors,
            std::vector<QString>{QString::fromStdString(CreateErrorMessage(
                blocker + "/acip-convert", std::generic_category().message(ENOTDIR)))});
  EXPECT_EQ(VisibleWindows(), 0);
}

}  // namespace
