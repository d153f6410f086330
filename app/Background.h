// Long work off the window's thread, while the window goes on answering.
#ifndef ACIP_APP_BACKGROUND_H_
#define ACIP_APP_BACKGROUND_H_

#include <QObject>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

class GuiQueue;

// REQUIRES: called on the thread of the event loop. Runs work on a thread of
// its own while this thread goes on processing events (the caller keeps
// other commands out meanwhile) and running the actions work posts to
// *queue, when given; returns when work has ended and all those actions
// have run, rethrowing what work threw.
void RunInBackground(const std::function<void()>& work, GuiQueue* queue = nullptr);

// Actions that a background thread hands to the window's thread, run there
// in the order given. Actions still queued when the queue goes are dropped.
class GuiQueue {
 public:
  // At most capacity actions wait at a time: a thread that gets ahead of
  // the window waits for it, so memory stays bounded and the window never
  // lags more than that far behind.
  explicit GuiQueue(std::size_t capacity) : capacity(capacity) {}
  GuiQueue(const GuiQueue&) = delete;
  GuiQueue& operator=(const GuiQueue&) = delete;

  // From any thread but the window's: queues action, first waiting while
  // capacity actions wait. One event is posted for all the actions queued
  // before the window's thread gets to them.
  void Post(std::function<void()> action);

  // As Post, but an action still waiting at the end of the queue that was
  // posted by PostReplacing too is replaced instead: of texts that follow
  // each other faster than the window shows them, it shows the latest.
  void PostReplacing(std::function<void()> action);

  // As Post, and returns once the window's thread has run action.
  void PostAndWait(std::function<void()> action);

  // On the window's thread: runs the actions queued so far.
  void Drain();

 private:
  const std::size_t capacity;
  QObject receiver;  // of the posted events; they die with it
  std::mutex mutex;
  std::condition_variable drained;
  void Queue(std::function<void()> action, bool replacing);

  std::vector<std::function<void()>> queued;  // guarded by mutex
  bool lastReplaceable = false;               // guarded by mutex
  bool posted = false;                        // guarded by mutex
};

#endif  // ACIP_APP_BACKGROUND_H_
