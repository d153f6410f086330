// Work off the window's thread.
#include "app/Background.h"

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <future>
#include <thread>

void RunInBackground(const std::function<void()>& work) {
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread thread([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Posted after every action work posted, so those run first.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  thread.join();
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
