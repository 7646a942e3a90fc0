/*
 * Workers draw item numbers from one shared atomic counter while the caller sleeps on a condition
 * variable, waking to report progress; joining before the return keeps the locals they capture by
 * reference alive.
 */
#include "search/work_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sv {

unsigned WorkerThreadCount(unsigned asked) {
  // The library may report 0 cores when it cannot tell.
  return asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
}

bool RunWorkItems(uint64_t item_count, unsigned thread_count, const WorkWatch& watch, const WorkItem& work) {
  std::atomic<uint64_t> next_item{0};
  std::atomic<uint64_t> units_done{0};
  std::atomic<bool> stop{false};
  // Changed only under the mutex; a thread_count of 0 would return true with no item run.
  unsigned running = thread_count;
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      const WorkerContext context{t, &stop};
      for (;;) {
        if (context.stopping()) break;
        const uint64_t item = next_item.fetch_add(1, std::memory_order_relaxed);
        if (item >= item_count) break;
        units_done.fetch_add(work(item, context), std::memory_order_relaxed);
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    // A batch that ends within the first interval never calls the watch.
    while (!finished.wait_for(lock, kWorkWatchInterval, [&] { return running == 0; })) {
      // Unlocked so that a slow watch does not block workers that are finishing.
      lock.unlock();
      const bool go_on = watch(units_done.load(std::memory_order_relaxed));
      lock.lock();
      if (!go_on) stop = true;
    }
  }
  for (std::thread& thread : threads) thread.join();
  // Also false when the stop came after the last item was taken.
  return !stop;
}

}  // namespace sv
