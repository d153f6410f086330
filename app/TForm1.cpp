// The main window.
#include "app/TForm1.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "api/Convert.h"
#include "api/Display.h"
#include "api/Format.h"
#include "api/TableFolder.h"
#include "app/Background.h"
#include "app/TRichEdit.h"
#include "app/WarningsList.h"
#include "toolkit/FileErrors.h"

namespace {

constexpr char kWindowTitle[] = "ACIP Conversion into Mervallon Tibetan Font";
// The size the controls are laid out for.
constexpr QSize kLaidOutSize(696, 480);
// The most threads the window offers, as acip2rtf -j takes.
constexpr int kMostThreads = 1024;
constexpr char kWindowFontName[] = "MS Sans Serif";
constexpr const char* kGlyphFontName = kGlyphFontFamilies[0];
// The font of the output formats that are text to read, not a page.
constexpr char kPlainFontName[] = "Liberation Mono";
constexpr int kPlainFontPixels = 14;

// True for the formats the pane shows as text in kPlainFontName: all but
// the pages, the two RTFs and HTML.
bool IsPlainTextFormat(const FormatInfo& format) {
  return !format.binary && format.format != Format::kHtml;
}

// The font the Unicode RTF sets Tibetan in.
QString UnicodeFontName() {
  const std::string_view name = UnicodeTibetanFont();
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
constexpr char kFontNoticeText[] =
    "No LTibetan font here: tick Unicode output to read the Tibetan.";

// The window's fonts come from Windows; where they are missing, fonts of the
// same widths keep the captions inside their controls.
void SubstituteWindowFonts() {
  static const bool done = [] {
    QFont::insertSubstitutions(kWindowFontName,
                               {"Microsoft Sans Serif", "Liberation Sans", "Arimo"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
    return true;
  }();
  (void)done;
}

// A font at a character height in pixels.
QFont PixelFont(const char* name, int pixels) {
  QFont font(QString::fromLatin1(name));
  font.setPixelSize(pixels);
  return font;
}

// File names are byte strings to the converter and the file layer.
std::string FileName(const QLineEdit* edit) {
  return QFile::encodeName(edit->text()).toStdString();
}

QString Latin(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The same test of existence as the output file's: can it be opened for
// reading? Without waiting, as for a pipe with no writer.
bool CanOpenForReading(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The window reads regular files only: a pipe would hold the run before it
// could be cancelled, and a device such as /dev/zero never end. Throws
// EFOpenError. (What is not there fails as the run opens it.)
void RefuseNoRegularFile(const std::string& fileName) {
  struct stat st;
  if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    throw EFOpenError(fileName, kNotRegularReason);
  }
}

}  // namespace

TForm1::TForm1(Converter& converter, Dialogs& dialogs, const std::string& input, QWidget* parent)
    : QWidget(parent), converter(converter), dialogs(dialogs), layout(kLaidOutSize) {
  BuildControls();
  SetTabOrder();
  ConnectCommands();
  // No input: the window opens empty, for one to be chosen.
  if (input.empty()) return;
  Edit1->setText(QFile::decodeName(input.c_str()));
  Edit2->setText(QFile::decodeName(DefaultOutputName(input, shownFormat).c_str()));
  LoadInput(FileName(Edit1));
  inputShown = FileName(Edit1);
}

std::string TForm1::FormatName() const { return std::string(CurrentFormat().name); }

void TForm1::ChooseFormat(const std::string& name) {
  if (const FormatInfo* format = FindFormat(name)) {
    FormatList->setCurrentIndex(FormatList->findData(Latin(format->name)));
  }
}

void TForm1::FollowOutputName() {
  const FormatInfo* named = FindFormatOfOutput(FileName(Edit2));
  if (named == nullptr || named->format == CurrentFormat().format) return;
  // The name is the user's: choosing the format must not rename it.
  shownFormat = named->format;
  ChooseFormat(std::string(named->name));
}

void TForm1::BuildControls() {
  SubstituteWindowFonts();
  setObjectName("Form1");
  setWindowTitle(QString::fromLatin1(kWindowTitle));
  // A static library's resources are linked only when named.
  Q_INIT_RESOURCE(app);
  setWindowIcon(QIcon(":/acip-convert.svg"));
  move(187, 171);
  resize(kLaidOutSize);
  setMinimumSize(kLaidOutSize);
  setFont(PixelFont(kWindowFontName, 11));

  auto label = [this](const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
  };
  auto button = [this](const char* name, const char* caption, int x, int y, int w, int h) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    return b;
  };
  auto edit = [this](const char* name, int x, int y, int w, int h) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setGeometry(x, y, w, h);
    return e;
  };
  auto pane = [this](const char* name, int x, int y, int w, int h) {
    auto* p = new TRichEdit(this);
    p->setObjectName(name);
    p->setGeometry(x, y, w, h);
    return p;
  };

  Label1 = label("Label1", 96, 3, 361, 32);
  Label1->setText("ACIP to Mervallon Conversion");
  Label1->setFont(PixelFont("Arial", 28));
  // Font metrics differ from the layout's; the heading widens rather than clip.
  Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());

  Label2 = label("Label2", 135, 54, 3, 16);
  Label2->setFont(PixelFont(kWindowFontName, 15));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  Button3 = button("Button3", "Convert File", 504, 8, 121, 49);
  QFont convertFont = PixelFont(kWindowFontName, 16);
  convertFont.setBold(true);
  convertFont.setItalic(true);
  Button3->setFont(convertFont);
  QPalette convertPalette = Button3->palette();
  convertPalette.setColor(QPalette::ButtonText, Qt::black);
  Button3->setPalette(convertPalette);

  Button1 = button("Button1", "Select Input File", 16, 80, 121, 33);
  Button1->setFont(PixelFont(kWindowFontName, 15));
  Button2 = button("Button2", "Select Output File", 368, 80, 121, 33);
  TibView = button("TibView", "View Tibetan", 504, 88, 73, 25);
  EngView = button("EngView", "View English", 592, 88, 65, 25);

  Edit1 = edit("Edit1", 16, 120, 289, 24);
  Edit2 = edit("Edit2", 368, 120, 297, 24);

  RichEdit1 = pane("RichEdit1", 16, 160, 289, 265);
  RichEdit2 = pane("RichEdit2", 368, 160, 297, 265);
  TStringList oneEmptyLine;
  oneEmptyLine.Add("");
  RichEdit2->SetLines(oneEmptyLine);
  RichEdit2->SetFont(kGlyphFontName, 28);

  // The controls below sit in space the layout leaves free.
  UnicodeOutput = new QCheckBox("&Unicode output", this);
  UnicodeOutput->setObjectName("UnicodeOutput");
  UnicodeOutput->setGeometry(160, 88, 130, 25);
  FontNotice = label("FontNotice", 368, 144, 328, 16);
  FontNotice->setText(kFontNoticeText);
  QPalette noticePalette = FontNotice->palette();
  noticePalette.setColor(QPalette::WindowText, QColor(0x9c, 0x1c, 0x1c));
  FontNotice->setPalette(noticePalette);
  FontNotice->hide();
  WarningsButton = button("WarningsButton", "&Warnings...", 16, 433, 89, 25);
  WarningsButton->setEnabled(false);
  CancelButton = button("CancelButton", "Cancel", 632, 20, 57, 25);
  CancelButton->setEnabled(false);
  FormatLabel = label("FormatLabel", 368, 433, 46, 25);
  FormatLabel->setText("F&ormat:");
  FormatList = new QComboBox(this);
  FormatList->setObjectName("FormatList");
  FormatList->setGeometry(416, 433, 249, 25);
  for (const FormatInfo& f : Formats()) {
    FormatList->addItem(Latin(f.description) + " (" + Latin(f.extension) + ")", Latin(f.name));
  }
  FormatLabel->setBuddy(FormatList);
  InputLabel = label("InputLabel", 112, 433, 40, 25);
  InputLabel->setText("&Input:");
  InputList = new QComboBox(this);
  InputList->setObjectName("InputList");
  InputList->setGeometry(152, 433, 208, 25);
  InputList->addItem("Guessed from the file", QString());
  for (const InputFormatInfo& f : InputFormats()) {
    InputList->addItem(Latin(f.description), Latin(f.name));
  }
  InputLabel->setBuddy(InputList);
  ThreadsLabel = label("ThreadsLabel", 540, 60, 50, 24);
  ThreadsLabel->setText("&Threads:");
  ThreadsBox = new QSpinBox(this);
  ThreadsBox->setObjectName("ThreadsBox");
  ThreadsBox->setGeometry(592, 60, 65, 24);
  ThreadsBox->setRange(1, kMostThreads);
  ThreadsBox->setValue(DefaultThreads());
  ThreadsBox->setToolTip(
      "The threads that convert one large document (text, HTML, Unicode RTF, TEI, EWTS)");
  ThreadsLabel->setBuddy(ThreadsBox);
  TableNotice = label("TableNotice", 16, 144, 289, 16);
  TableNotice->setPalette(noticePalette);
  TableNotice->hide();

  // The heading, the status line, Select Input File and the Unicode box
  // keep their places.
  using Anchor = Layout::Anchor;
  for (QPushButton* w : {Button2, Button3, TibView, EngView}) layout.Place(w, Anchor::kRightMoves);
  layout.Place(Edit1, Anchor::kLeftWide);
  layout.Place(Edit2, Anchor::kRightWide);
  layout.Place(FontNotice, Anchor::kRightWide);
  layout.Place(RichEdit1, Anchor::kLeftPane);
  layout.Place(RichEdit2, Anchor::kRightPane);
  layout.Place(WarningsButton, Anchor::kBelowLeft);
  layout.Place(InputLabel, Anchor::kBelowLeft);
  layout.Place(InputList, Anchor::kBelowLeft);
  layout.Place(CancelButton, Anchor::kRightMoves);
  layout.Place(ThreadsLabel, Anchor::kRightMoves);
  layout.Place(ThreadsBox, Anchor::kRightMoves);
  layout.Place(FormatLabel, Anchor::kBelowRight);
  layout.Place(FormatList, Anchor::kBelowRight);
  layout.Place(TableNotice, Anchor::kLeftWide);

  setAcceptDrops(true);
  // A name dropped on an edit box would only change its text.
  Edit1->setAcceptDrops(false);
  Edit2->setAcceptDrops(false);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layout.Apply(size());
}

void TForm1::SetTabOrder() {
  QWidget* order[] = {Button1,       RichEdit1,  Edit1,      RichEdit2,      Edit2,
                      Button3,       ThreadsBox, Button2,    TibView,        EngView,
                      UnicodeOutput, InputList,  FormatList, WarningsButton, CancelButton};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  Button1->setFocus();
}

void TForm1::ConnectCommands() {
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(TibView, &QPushButton::clicked, this, &TForm1::TibViewClick);
  connect(EngView, &QPushButton::clicked, this, &TForm1::EngViewClick);
  connect(WarningsButton, &QPushButton::clicked, this, &TForm1::WarningsClick);
  connect(CancelButton, &QPushButton::clicked, this, &TForm1::CancelClick);
  connect(FormatList, &QComboBox::currentIndexChanged, this, &TForm1::FormatChosen);
  connect(InputList, &QComboBox::currentIndexChanged, this, &TForm1::InputChosen);
  connect(UnicodeOutput, &QCheckBox::toggled, this, &TForm1::UnicodeToggled);
  // A typed output name with a format's extension chooses that format.
  connect(Edit2, &QLineEdit::editingFinished, this, &TForm1::FollowOutputName);
}

void TForm1::Guarded(const std::function<void()>& command) {
  if (busy) return;
  busy = true;
  try {
    command();
  } catch (const std::exception& e) {
    dialogs.ShowError(this, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    dialogs.ShowError(this, "Unknown error");
  }
  busy = false;
  if (closeAfterCommand) {
    closeAfterCommand = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

void TForm1::Button1Click() {
  Guarded([this] {
    std::optional<QString> chosen = dialogs.AskFileName(
        this, {"Select ACIP file to Convert", DialogFolder(Edit1->text()), AcipFileFilters()});
    if (!chosen) return;
    SelectInput(*chosen);
  });
}

void TForm1::SelectInput(const QString& name) {
  Edit1->setText(name);
  Edit2->setText(QFile::decodeName(DefaultOutputName(FileName(Edit1), shownFormat).c_str()));
  // The warnings were about the input that goes.
  ForgetWarnings();
  if (RichEdit1->Lines() > 0) RichEdit1->Clear();
  inputShown.clear();
  LoadInput(FileName(Edit1));
  inputShown = FileName(Edit1);
  if (!CanOpenForReading(FileName(Edit2))) return;
  if (RichEdit2->Lines() > 0) RichEdit2->Clear();
  LoadOutput();
  UpdateFontNotice();
}

QString TForm1::DialogFolder(const QString& name) const {
  for (const QString& file : {name, Edit1->text()}) {
    if (file.isEmpty()) continue;
    const QFileInfo info(file);
    if (!info.absoluteDir().exists()) continue;
    if (!sampleFolder.isEmpty() && info.absoluteDir() == QDir(sampleFolder)) break;
    return info.absolutePath();
  }
  if (!sampleFolder.isEmpty()) return QDir::homePath();
  return QDir::currentPath();
}

void TForm1::Button2Click() {
  Guarded([this] {
    std::optional<QString> chosen =
        dialogs.AskFileName(this, {"Select File to Write Converted ACIP File",
                                   DialogFolder(Edit2->text()),
                                   {AllFilesFilter()}});
    if (!chosen) return;
    if (*chosen == Edit1->text()) return;
    Edit2->setText(*chosen);
    FollowOutputName();
    if (RichEdit2->Lines() > 0) RichEdit2->Clear();
    LoadOutput();
    UpdateFontNotice();
  });
}

void TForm1::Button3Click() {
  Guarded([this] {
    // The last text of a run is painted however the run ends.
    struct LastStatus {
      TForm1* form;
      ~LastStatus() {
        if (form->statusPending) form->PaintStatus();
      }
    } lastStatus{this};
    ForgetWarnings();
    warningsInput = FileName(Edit1);
    // A name typed and not yet left still says the format.
    FollowOutputName();
    const std::string input = FileName(Edit1), output = FileName(Edit2);
    if (input.empty()) throw std::runtime_error("Select an input file to convert first.");
    RefuseNoRegularFile(input);
    struct stat inputStat;
    runInputSize = ::stat(input.c_str(), &inputStat) == 0 && S_ISREG(inputStat.st_mode)
                       ? static_cast<std::int64_t>(inputStat.st_size)
                       : -1;
    const Format format = CurrentFormat().format;
    const auto threads = static_cast<unsigned>(ThreadsBox->value());
    bool guessed = false;
    const InputFormat from = ChosenInputFormat(input, &guessed);
    RunHost host(*this);
    run = &host;
    ShowRunning(true);
    struct Ended {
      TForm1* form;
      ~Ended() {
        form->run = nullptr;
        form->ShowRunning(false);
      }
    } ended{this};
    try {
      RunInBackground(
          [&] {
            ConvertOptions options;
            options.format = format;
            options.from = from;
            // The tables are looked for as the command line looks for them.
            options.tableFolder = DefaultTableFolder();
            options.locateWarnings = true;
            options.threads = threads;
            // The window's own converter: the glyph engine's tables and
            // state last from one run to the next.
            converter.ConvertFile(input, output, options, host);
          },
          host.Queue());
    } catch (const ConversionCancelled&) {
      host.Finish();
      ShowTableNotice(host.MissingTables());
      ShowStatus("Conversion cancelled; " + output + " was not written");
      // The run emptied the pane; what it showed is still on disk.
      if (CanOpenForReading(output)) LoadOutput();
      UpdateFontNotice();
      return;
    } catch (...) {
      ShowTableNotice(host.MissingTables());
      throw;
    }
    warnings = host.Finish();
    warningCount = host.WarningCount();
    ShowTableNotice(host.MissingTables());
    LoadOutput();
    UpdateFontNotice();
    ShowWarnings();
    if (guessed && from != InputFormat::kAcip) {
      ShowStatus(Label2->text().toLocal8Bit().toStdString() + " (read as " +
                 std::string(InfoOf(from).name) + ")");
    }
    // A name whose extension says no format: the format written is said.
    if (FindFormatOfOutput(output) == nullptr) {
      ShowStatus(Label2->text().toLocal8Bit().toStdString() + " (written as " +
                 std::string(InfoOf(format).name) + ")");
    }
  });
}

void TForm1::LoadInput(const std::string& input) {
  // Unicode input is shown as the Unicode it is; ACIP and EWTS are ASCII.
  bool guessed = false;
  RichEdit1->LoadFromFile(input, ChosenInputFormat(input, &guessed) == InputFormat::kUnicode
                                     ? TRichEdit::Content::kDocument
                                     : TRichEdit::Content::kRtfOrWindows1252);
}

InputFormat TForm1::ChosenInputFormat(const std::string& input, bool* guessed) const {
  const std::string chosen = InputList->currentData().toString().toStdString();
  *guessed = chosen.empty();
  if (const InputFormatInfo* f = FindInputFormat(chosen)) return f->format;
  // Only a regular file is read ahead: a pipe's bytes would be gone, or wait.
  struct stat st;
  if (::stat(input.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return DetectInputFormat(input, "");
  std::string head(kDetectionBytes, '\0');
  std::ifstream file(input, std::ios::binary);
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return DetectInputFormat(input, head);
}

void TForm1::LoadOutput() {
  RichEdit2->LoadFromFile(FileName(Edit2), TRichEdit::Content::kDocument);
  // Unicode text in the pane is shown in the Unicode Tibetan font, so that
  // View Tibetan and the font notice take it as the Unicode RTF; markup and
  // transliterations (TEI, HTML, EWTS, ACIP) and plain text are read in a
  // plain font, their Tibetan in whatever font has it.
  const FormatInfo* named = FindFormatOfOutput(FileName(Edit2));
  if (IsPlainTextFormat(named != nullptr ? *named : CurrentFormat())) {
    RichEdit2->SetFont(kPlainFontName, kPlainFontPixels);
  } else if (RichEdit2->ShowsUnicodeText()) {
    RichEdit2->SetFont(UnicodeFontName(), 30);
  }
}

void TForm1::ShowTableNotice(const std::vector<std::string>& missing) {
  QStringList names;
  for (const std::string& path : missing) names.append('"' + QFile::decodeName(path.c_str()) + '"');
  TableNotice->setText(QString("No table file %1: %2 clusters fall back to Latin.")
                           .arg(names.join(", "), names.size() == 1 ? "its" : "their"));
  TableNotice->setToolTip(TableNotice->text());
  TableNotice->setVisible(!names.isEmpty());
}

const FormatInfo& TForm1::CurrentFormat() const {
  const FormatInfo* format = FindFormat(FormatList->currentData().toString().toStdString());
  return format != nullptr ? *format : Formats().front();
}

void TForm1::FormatChosen() {
  const FormatInfo& format = CurrentFormat();
  // A name the user chose stays; the default name follows the format.
  const std::string input = FileName(Edit1);
  if (FileName(Edit2) == DefaultOutputName(input, shownFormat)) {
    Edit2->setText(QFile::decodeName(DefaultOutputName(input, format.format).c_str()));
  }
  shownFormat = format.format;
  const QSignalBlocker quiet(UnicodeOutput);
  UnicodeOutput->setChecked(format.format == Format::kUnicodeRtf);
}

void TForm1::InputChosen() {
  if (inputShown.empty()) return;
  Guarded([this] { LoadInput(inputShown); });
}

void TForm1::UnicodeToggled(bool on) {
  if (!on && CurrentFormat().format != Format::kUnicodeRtf) return;
  const std::string_view name = on ? InfoOf(Format::kUnicodeRtf).name : Formats().front().name;
  FormatList->setCurrentIndex(FormatList->findData(Latin(name)));
}

int TForm1::Threads() const { return ThreadsBox->value(); }

void TForm1::SetThreads(int threads) { ThreadsBox->setValue(threads); }

int TForm1::DefaultThreads() {
  return static_cast<int>(
      std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kMostThreads)));
}

void TForm1::CancelClick() {
  if (run != nullptr) run->Cancel();
}

void TForm1::ShowRunning(bool running) {
  QWidget* focused = focusWidget();
  for (QWidget* w :
       std::initializer_list<QWidget*>{Button1, Button2, Button3, Edit1, Edit2, UnicodeOutput,
                                       FormatList, InputList, ThreadsBox}) {
    w->setEnabled(!running);
  }
  CancelButton->setEnabled(running);
  if (running) {
    CancelButton->setFocus();
  } else if (focused == CancelButton) {
    Button3->setFocus();
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!busy) {
    QWidget::closeEvent(event);
    return;
  }
  closeAfterCommand = true;
  CancelClick();
  event->ignore();
}

void TForm1::TibViewClick() {
  Guarded([this] {
    const bool unicode =
        RichEdit2->DocumentFonts().contains(UnicodeFontName()) || RichEdit2->ShowsUnicodeText();
    RichEdit2->SetFont(unicode ? UnicodeFontName() : QString(kGlyphFontName), 30);
    UpdateFontNotice();
  });
}

void TForm1::EngViewClick() {
  Guarded([this] {
    RichEdit2->SetFont(kWindowFontName, 12);
    UpdateFontNotice();
  });
}

void TForm1::WarningsClick() {
  Guarded([this] {
    if (WarningsWindow == nullptr) {
      WarningsWindow = new WarningsList(this);
      connect(WarningsWindow, &WarningsList::Chosen, this, &TForm1::JumpToWarning);
    }
    QStringList rows;
    for (const ListedWarning& w : warnings) {
      rows.append(QString("%1:%2: %3").arg(w.line).arg(w.column).arg(w.text));
    }
    // Last, so that a row's index stays that of its warning.
    if (warningCount > static_cast<std::int64_t>(warnings.size())) {
      rows.append(QString("(the first %1 of %2 warnings are shown)")
                      .arg(warnings.size())
                      .arg(warningCount));
    }
    WarningsWindow->SetRows(rows);
    WarningsWindow->show();
    WarningsWindow->raise();
  });
}

void TForm1::JumpToWarning(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= warnings.size()) return;
  Guarded([&] {
    // A name typed into Edit1 is converted without being shown; the places
    // are in the file the run read.
    if (inputShown != warningsInput) {
      LoadInput(warningsInput);
      inputShown = warningsInput;
    }
    const ListedWarning& w = warnings[static_cast<std::size_t>(index)];
    RichEdit1->SelectAt(w.line, w.column, w.length);
    activateWindow();
    RichEdit1->setFocus();
  });
}

void TForm1::ForgetWarnings() {
  warnings.clear();
  warningCount = 0;
  WarningsButton->setEnabled(false);
  if (WarningsWindow != nullptr) WarningsWindow->SetRows({});
}

void TForm1::ShowWarnings() {
  if (warningCount == 0) return;
  const std::int64_t count = warningCount;
  Label2->setText(Label2->text() +
                  (count == 1 ? QString("; 1 warning") : QString("; %1 warnings").arg(count)));
  statusPending = true;
  WarningsButton->setEnabled(true);
  if (WarningsWindow != nullptr && WarningsWindow->isVisible()) WarningsClick();
}

void TForm1::UpdateFontNotice() {
  FontNotice->setVisible(RichEdit2->ShowsFont(kGlyphFontName) && !FontInstalled(kGlyphFontName));
}

bool TForm1::FontInstalled(const QString& family) const {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString TForm1::DroppedFile(const QMimeData* mime) {
  if (mime == nullptr) return {};
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!busy && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QString name = DroppedFile(event->mimeData());
  if (name.isEmpty()) return;
  event->acceptProposedAction();
  Guarded([&] { SelectInput(name); });
}

void TForm1::ClearOutputPane() { RichEdit2->Clear(); }

void TForm1::ShowList(const TStringList& list) { RichEdit2->SetLines(list); }

void TForm1::ShowStatus(const std::string& text) {
  const std::int64_t count = ProgressCount(text);
  if (count >= 0 && runInputSize > 0) {
    // The share of the input done, as the command line shows it.
    const std::int64_t percent = std::min<std::int64_t>(100, count * 100 / runInputSize);
    Label2->setText(QString::fromLocal8Bit(text) + QString(" (%1%)").arg(percent));
  } else {
    Label2->setText(QString::fromLocal8Bit(text));
  }
  // Painting the window costs far more than converting 2000 characters, so
  // texts that follow the last paint closely wait for the next one; the run
  // holds the event loop, so nothing else paints them.
  if (statusClock.isValid() && statusClock.nsecsElapsed() < kStatusRepaintInterval) {
    statusPending = true;
    return;
  }
  PaintStatus();
}

void TForm1::PaintStatus() {
  Label2->adjustSize();
  repaint();
  statusClock.start();
  statusPending = false;
}
