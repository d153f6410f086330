// Work off the window's thread.
#include "app/Background.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <exception>
#include <future>
#include <thread>

void RunInBackground(const std::function<void()>& work, GuiQueue* queue) {
  std::exception_ptr failure;
  std::atomic<bool> done = false;
  QObject waker;
  std::thread thread([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done.store(true);
    QMetaObject::invokeMethod(
        &waker, [] {}, Qt::QueuedConnection);
  });
  // Turn by turn rather than in an event loop of its own: a view laying out
  // a large document keeps timers due all the time, and the end of the work
  // must not wait for a posted event behind them. The window answers at
  // least once, however soon the work ends: the waker is still to come.
  do {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (queue != nullptr) queue->Drain();
  } while (!done.load());
  thread.join();
  if (queue != nullptr) queue->Drain();
  if (failure) std::rethrow_exception(failure);
}

void GuiQueue::Post(std::function<void()> action) { Queue(std::move(action), false); }

void GuiQueue::PostReplacing(std::function<void()> action) { Queue(std::move(action), true); }

void GuiQueue::PostAndWait(std::function<void()> action) {
  std::promise<void> ran;
  Post([&] {
    action();
    ran.set_value();
  });
  ran.get_future().wait();
}

void GuiQueue::Queue(std::function<void()> action, bool replacing) {
  std::unique_lock lock(mutex);
  if (replacing && lastReplaceable && !queued.empty()) {
    queued.back() = std::move(action);
    return;
  }
  drained.wait(lock, [this] { return queued.size() < capacity; });
  queued.push_back(std::move(action));
  lastReplaceable = replacing;
  if (posted) return;
  posted = true;
  QMetaObject::invokeMethod(
      &receiver, [this] { Drain(); }, Qt::QueuedConnection);
}

void GuiQueue::Drain() {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(mutex);
    actions.swap(queued);
    lastReplaceable = false;
    posted = false;
  }
  drained.notify_all();
  for (const auto& action : actions) action();
}
