// The window's share of a conversion, on the offscreen platform: "Convert
// File" (the run with its status repaints, then the output shown) against
// acip2rtf on the same file, and the finished document loaded into the pane
// against the same characters shown there as plain text.
//   window_bench INPUT ACIP2RTF [RUNS]
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/Converter.h"
#include "app/Dialogs.h"
#include "app/RtfReader.h"
#include "app/TForm1.h"
#include "app/TRichEdit.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"

namespace {

// Answers every question with one file name; errors are printed.
class BenchDialogs : public Dialogs {
 public:
  explicit BenchDialogs(QString name) : name(std::move(name)) {}
  std::optional<QString> AskFileName(QWidget*, const FileQuestion&) override { return name; }
  void ShowError(QWidget*, const QString& message) override {
    std::fprintf(stderr, "window_bench: %s\n", message.toLocal8Bit().constData());
    ++errors;
  }
  int errors = 0;

 private:
  QString name;
};

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Lets the pane lay out and paint what it shows.
void Settle(QWidget* widget) {
  QApplication::processEvents();
  widget->repaint();
}

// Times work, and the longest the window went without answering meanwhile:
// the largest gap between the ticks of a 5 ms timer.
std::pair<double, double> TimeAndLongestStall(const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  tick.start();
  work();
  const qint64 end = clock.elapsed();
  longest = std::max(longest, end - last);
  return {end / 1000.0, longest / 1000.0};
}

// The run on the window's thread, the window showing what it shows.
class FormHost : public Host {
 public:
  explicit FormHost(TForm1& form) : form(form) {}
  void ShowStatus(const std::string& text) override { form.ShowStatus(text); }
  void ClearOutputPane() override { form.ClearOutputPane(); }
  void ShowList(const TStringList& list) override { form.ShowList(list); }

 private:
  TForm1& form;
};

void Copy(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_bench INPUT ACIP2RTF [RUNS]\n");
    return 2;
  }
  if (getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string input = std::filesystem::absolute(argv[1]).string();
  const std::string acip2rtf = std::filesystem::absolute(argv[2]).string();
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

  // The window reads lama.acp and the tables from its working directory.
  TempDir dir;
  for (const char* name : {"lama.acp", "Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt"}) {
    Copy(std::string(EXAMPLES_DIR) + "/" + name, dir.Path(name));
  }
  WorkingDirectory cwd(dir.Path());
  const std::string output = dir.Path("window.rtf");
  const std::string cliOutput = dir.Path("cli.rtf");

  QApplication application(argc, argv);
  Converter converter;
  BenchDialogs dialogs(QString::fromLocal8Bit(input.c_str()));
  int status = 0;
  {
    TForm1 form(converter, dialogs);
    form.show();
    Settle(&form);
    // "Select Input File" shows the input, as a user would have it before converting.
    form.Button1Click();
    form.findChild<QLineEdit*>("Edit2")->setText(QString::fromLocal8Bit(output.c_str()));
    Settle(&form);
    auto* pane = form.findChild<TRichEdit*>("RichEdit2");

    const std::string cli = "'" + acip2rtf + "' --tables '" + dir.Path() + "' -o '" + cliOutput +
                            "' '" + input + "' 2>/dev/null";
    std::vector<double> cliTimes, runTimes, loadTimes, readTimes, plainTimes;
    std::size_t runCount = 0;
    QString characters;
    for (int i = 0; i < runs; ++i) {
      cliTimes.push_back(Seconds([&] { status |= std::system(cli.c_str()); }));
      // Button3Click is the run followed by the load; timed apart here.
      FormHost host(form);
      ConvertOptions options;
      options.tableFolder = "";
      runTimes.push_back(Seconds([&] { converter.ConvertFile(input, output, options, host); }));
      loadTimes.push_back(Seconds([&] {
        pane->LoadFromFile(output);
        Settle(pane);
      }));
      characters = pane->document()->toPlainText();
      std::ifstream file(output, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
      readTimes.push_back(Seconds([&] { runCount = ReadRtf(bytes).runs.size(); }));
      pane->Clear();
      Settle(pane);
      plainTimes.push_back(Seconds([&] {
        pane->setPlainText(characters);
        Settle(pane);
      }));
    }
    const double cliT = Median(cliTimes), runT = Median(runTimes);
    const double loadT = Median(loadTimes), plainT = Median(plainTimes);
    std::printf("input %.1f MB, %d runs each, medians\n",
                static_cast<double>(std::filesystem::file_size(input)) / 1e6, runs);
    std::printf("  acip2rtf                       %8.3f s\n", cliT);
    std::printf("  Convert File: the run          %8.3f s  %.2fx acip2rtf (target: at most 1.5x)\n",
                runT, runT / cliT);
    std::printf("  Convert File: document loaded  %8.3f s  %.2fx plain text (target: at most 2x)\n",
                loadT, loadT / plainT);
    std::printf("    of which reading the RTF     %8.3f s  (%zu runs of one format)\n",
                Median(readTimes), runCount);
    std::printf("  same %lld characters as plain text %8.3f s\n",
                static_cast<long long>(characters.size()), plainT);
    std::printf("  Convert File in all            %8.3f s\n", runT + loadT);

    // As a person clicks it: the run on its thread, then the document shown,
    // the window answering throughout.
    std::vector<double> clickTimes, clickStalls, selectTimes, selectStalls;
    for (int i = 0; i < runs; ++i) {
      auto [t, stall] = TimeAndLongestStall([&] {
        form.Button3Click();
        Settle(pane);
      });
      clickTimes.push_back(t);
      clickStalls.push_back(stall);
      auto [st, sstall] = TimeAndLongestStall([&] {
        form.Button1Click();
        form.findChild<QLineEdit*>("Edit2")->setText(QString::fromLocal8Bit(output.c_str()));
        Settle(&form);
      });
      selectTimes.push_back(st);
      selectStalls.push_back(sstall);
    }
    std::printf("  Convert File clicked           %8.3f s  longest without answering %.3f s\n",
                Median(clickTimes), Median(clickStalls));
    std::printf("  Select Input File              %8.3f s  longest without answering %.3f s\n",
                Median(selectTimes), Median(selectStalls));
  }
  return status != 0 || dialogs.errors != 0 ? 1 : 0;
}
