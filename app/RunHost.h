// The host of one conversion run on a thread of its own: what the window
// shows goes to the window's thread, warnings and missing tables are kept
// until the run has ended, and Cancel stops the run by throwing.
#ifndef ACIP_APP_RUNHOST_H_
#define ACIP_APP_RUNHOST_H_

#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "api/Convert.h"
#include "app/Background.h"
#include "app/ListedWarning.h"
#include "toolkit/TStringList.h"

// What a run shows in the window; called on the window's thread.
class RunWindow {
 public:
  virtual ~RunWindow() = default;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void ClearOutputPane() = 0;
  virtual void ShowList(const TStringList& list) = 0;
};

// Thrown through the engine from a status text of a cancelled run.
struct ConversionCancelled : std::exception {
  const char* what() const noexcept override { return "conversion cancelled"; }
};

class RunHost : public Host {
 public:
  // *window must outlive the host.
  explicit RunHost(RunWindow& window) : window(window) {}

  // From the run's thread. The first text waits until the window shows it;
  // progress texts replace one another while the window lags. Throws
  // ConversionCancelled once Cancel was called.
  void ShowStatus(const std::string& text) override;

  // Keeps the warnings, not the notes: the window lists what is wrong. Past
  // kListedWarnings, a warning is only counted, so that memory stays bounded
  // whatever the input.
  void Warn(const Warning& warning) override;

  // The warnings kept for the list; the rest are counted.
  static constexpr std::size_t kListedWarnings = 100'000;
  void TableMissing(const std::string& path) override { missingTables.push_back(path); }

  // The glyph run's pane operations, in turn with the status texts.
  void ShowList(const TStringList& list) override;
  void ClearOutputPane() override;

  GuiQueue* Queue() { return &gui; }

  // From any thread: the run stops at its next status text.
  void Cancel() { cancelled.store(true, std::memory_order_relaxed); }

  // After the run, on the window's thread: runs what it left for the
  // window and hands over its warnings (the first kListedWarnings).
  std::vector<ListedWarning> Finish();
  // The warnings of the run, listed or only counted.
  std::int64_t WarningCount() const { return warningCount; }
  const std::vector<std::string>& MissingTables() const { return missingTables; }

 private:
  // The window lags at most this many actions behind a run; status texts
  // that follow each other replace one another, so only tables and the like
  // count.
  static constexpr std::size_t kQueuedActions = 256;

  RunWindow& window;
  GuiQueue gui{kQueuedActions};
  std::vector<ListedWarning> found;  // of the run's thread until Finish
  std::int64_t warningCount = 0;
  std::vector<std::string> missingTables;
  bool started = false;  // the first status text was shown
  std::atomic<bool> cancelled = false;
};

#endif  // ACIP_APP_RUNHOST_H_
