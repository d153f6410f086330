// The main window: file names, the input and output panes, the status line,
// the five commands and the warnings of the last run; the host of the
// converter's runs.
#ifndef ACIP_APP_TFORM1_H_
#define ACIP_APP_TFORM1_H_

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "api/Converter.h"
#include "api/Format.h"
#include "app/Dialogs.h"
#include "app/Layout.h"
#include "app/ListedWarning.h"
#include "app/RunHost.h"

class QCheckBox;
class QComboBox;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QResizeEvent;
class QLabel;
class QSpinBox;
class QLineEdit;
class QMimeData;
class QPushButton;
class TRichEdit;
class WarningsList;

class TForm1 : public QWidget, public RunWindow {
  Q_OBJECT

 public:
  // The input the window opens on when it is given none.
  static constexpr char kDefaultInput[] = "lama.acp";

  // Builds the window and loads input (relative names from the working
  // directory) into RichEdit1; the output is named after it. An empty
  // input leaves both names and panes empty. Throws
  // EFOpenError (or EReadError) when that file cannot be loaded. *converter
  // and *dialogs must outlive the window.
  TForm1(Converter& converter, Dialogs& dialogs, const std::string& input = kDefaultInput,
         QWidget* parent = nullptr);

  // The folder of the desktop start's own copy of the example: file dialogs
  // that would start there, out of sight in the user's data, start in the
  // home folder instead.
  void SetSampleFolder(const QString& folder) { sampleFolder = folder; }

  // The name of the format chosen in the list; ChooseFormat chooses the
  // format called name (an unknown name does nothing), as the list does.
  std::string FormatName() const;
  void ChooseFormat(const std::string& name);

  // The threads of one large document, as the threads box shows them;
  // SetThreads sets the box (a count out of its range goes to its nearest
  // end). DefaultThreads: one a core, the box's value at first.
  int Threads() const;
  void SetThreads(int threads);
  static int DefaultThreads();

  // "Select Input File": asks for the ACIP file, names the output after it,
  // shows the input and, when it exists, the output.
  void Button1Click();

  // "Select Output File": asks for the RTF file and shows it; the input's
  // own name is refused silently.
  void Button2Click();

  // "Convert File": one conversion run, then the output is shown. With
  // "Unicode output" ticked the run writes Unicode RTF, else the LTibetan
  // document. The run has a thread of its own: the window goes on
  // answering (Cancel stops the run; the other commands wait), and this
  // returns when the run has ended.
  void Button3Click();

  // "Cancel": stops the conversion in progress at its next status text; its
  // output is not written, so an earlier document of that name stays as it
  // was, and the pane shows it again. Nothing happens between runs.
  void CancelClick();

  // "View Tibetan": the output pane in LTibetan, 30 pixels; a Unicode
  // document in its Unicode Tibetan font instead.
  void TibViewClick();

  // "View English": the output pane in MS Sans Serif, 12 pixels.
  void EngViewClick();

  // "Warnings...": shows the list of the last run's warnings.
  void WarningsClick();

  // Moves the input pane's cursor to warning index of the list and selects
  // the text it is about. An index outside the list does nothing.
  void JumpToWarning(int index);

  // What a run shows: the output pane emptied, a table's lines in it.
  void ClearOutputPane() override;
  void ShowList(const TStringList& list) override;

  // Sets Label2 to text and, unless the last paint was less than 15 ms ago,
  // sizes it to the text and repaints the window at once, without processing
  // events. The last text of a run is always painted.
  void ShowStatus(const std::string& text) override;

  // Repaints closer together than this (in nanoseconds) are skipped.
  static constexpr qint64 kStatusRepaintInterval = 15'000'000;

 protected:
  // Returns true when family is a font this computer has. Tests override it.
  virtual bool FontInstalled(const QString& family) const;

  // A dropped file is taken as the input, as Select Input File takes it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // The panes take the room of a window larger than the layout's.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Loads the output into RichEdit2 as a document of any format.
  void LoadOutput();

  // Shows or hides the line that names the table files a run missed.
  void ShowTableNotice(const std::vector<std::string>& missing);

  // The format chosen in the list.
  const FormatInfo& CurrentFormat() const;
  // What the input is written in: the choice of InputList, else guessed
  // from its name and first bytes (*guessed then true).
  InputFormat ChosenInputFormat(const std::string& input, bool* guessed) const;
  // Shows input in the input pane, Unicode input as Unicode.
  void LoadInput(const std::string& input);

  // An output name that ends in a format's extension chooses that format,
  // the name staying as it is.
  void FollowOutputName();

  // A format was chosen: the default output name follows it, and the
  // Unicode box shows whether it is Unicode RTF.
  void FormatChosen();

  // An input format was chosen: the input pane shows the file shown as
  // that format reads it (Unicode input as its Unicode text).
  void InputChosen();

  // The Unicode box chooses Unicode RTF, or, unticked, the default format.
  void UnicodeToggled(bool on);

  void BuildControls();
  void SetTabOrder();
  void ConnectCommands();
  void PaintStatus();

  // Steps of Select Input File after the name is chosen.
  void SelectInput(const QString& name);

  // The folder a file dialog starts in: that of name when it exists, else
  // that of the input, else the working directory's.
  QString DialogFolder(const QString& name) const;

  // Shows or hides the line above the output pane that says the LTibetan
  // font is missing.
  void UpdateFontNotice();

  // Puts the count of warnings after the status line's text, and the
  // warnings into the list.
  void ShowWarnings();
  void ForgetWarnings();

  // The name of the local file that mime carries first, or "".
  static QString DroppedFile(const QMimeData* mime);

  // Runs command; an error it throws is shown, and the window goes on.
  // While a command runs (a conversion, a large file loading), the window
  // answers events but takes no other command.
  void Guarded(const std::function<void()>& command);

  // Enables Cancel and disables what would change the run's files.
  void ShowRunning(bool running);

  // A window closed during a command closes when the command has ended.
  void closeEvent(QCloseEvent* event) override;

  Converter& converter;
  Dialogs& dialogs;
  QElapsedTimer statusClock;            // since the status line was last painted
  bool statusPending = false;           // a text was set but not painted
  std::vector<ListedWarning> warnings;  // the first of the last run's
  std::int64_t warningCount = 0;        // of the last run, listed or not
  std::string warningsInput;            // the input file of the run that found them
  std::string inputShown;               // the file RichEdit1 was loaded from; "" when none
  Layout layout;
  QString sampleFolder;
  bool busy = false;               // a command runs
  bool closeAfterCommand = false;  // the window was closed meanwhile
  RunHost* run = nullptr;          // the conversion in progress
  std::int64_t runInputSize = -1;  // of the input of the last run; -1: unknown

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* TibView;
  QPushButton* EngView;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  TRichEdit* RichEdit1;
  TRichEdit* RichEdit2;
  QCheckBox* UnicodeOutput;
  QLabel* FontNotice;
  QPushButton* WarningsButton;
  QPushButton* CancelButton;
  QLabel* FormatLabel;
  QComboBox* FormatList;
  QLabel* InputLabel;
  QComboBox* InputList;  // first item: guess from the file
  QLabel* ThreadsLabel;
  QSpinBox* ThreadsBox;  // the threads of one large document (as acip2rtf -j)
  QLabel* TableNotice;
  Format shownFormat = Formats().front().format;  // that the output's name follows
  WarningsList* WarningsWindow = nullptr;         // made when first shown
};

#endif  // ACIP_APP_TFORM1_H_
