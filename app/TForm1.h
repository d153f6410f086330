// The main window: file names, the input and output panes, the status line and
// the five commands; the host of the converter's runs.
#ifndef ACIP_APP_TFORM1_H_
#define ACIP_APP_TFORM1_H_

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "app/Dialogs.h"
#include "convert/CConvertACIP.h"
#include "convert/ConverterHost.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TRichEdit;

class TForm1 : public QWidget, public ConverterHost {
  Q_OBJECT

 public:
  // Builds the window and loads "lama.acp" from the working directory into
  // RichEdit1. Throws EFOpenError (or EReadError) when that file cannot be
  // loaded. *converter and *dialogs must outlive the window.
  TForm1(CConvertACIP& converter, Dialogs& dialogs, QWidget* parent = nullptr);

  // "Select Input File": asks for the ACIP file, names the output after it,
  // shows the input and, when it exists, the output.
  void Button1Click();

  // "Select Output File": asks for the RTF file and shows it; the input's
  // own name is refused silently.
  void Button2Click();

  // "Convert File": one conversion run, then the output is shown.
  void Button3Click();

  // "View Tibetan": the output pane in LTibetan, 30 pixels.
  void TibViewClick();

  // "View English": the output pane in MS Sans Serif, 12 pixels.
  void EngViewClick();

  // The host operations of a conversion run.
  std::string InputFileName() override;
  std::string OutputFileName() override;
  void ClearOutputPane() override;
  void ShowList(const TStringList& list) override;

  // Sets Label2 to text and, unless the last paint was less than 15 ms ago,
  // sizes it to the text and repaints the window at once, without processing
  // events. The last text of a run is always painted.
  void ShowStatus(const std::string& text) override;

  // Repaints closer together than this (in nanoseconds) are skipped.
  static constexpr qint64 kStatusRepaintInterval = 15'000'000;

 private:
  void BuildControls();
  void SetTabOrder();
  void ConnectCommands();
  void PaintStatus();

  // Runs command; an error it throws is shown, and the window goes on.
  void Guarded(const std::function<void()>& command);

  CConvertACIP& converter;
  Dialogs& dialogs;
  QElapsedTimer statusClock;   // since the status line was last painted
  bool statusPending = false;  // a text was set but not painted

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
};

#endif  // ACIP_APP_TFORM1_H_
