#pragma once
// A small pool of worker threads for a batch of independent work items,
// started for one batch and joined at its end: each thread takes the next
// item number as soon as it is free, and the caller's thread watches the
// progress meanwhile and may stop the batch. For work that computes on the
// cores; NEC-2's batch (nec/nec_batch.h) waits on solver processes instead,
// polled from the caller's thread, and has no use for threads.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace sv {

// How often the watch is told the progress while the workers run.
inline constexpr std::chrono::milliseconds kWorkWatchInterval{50};

// The worker threads to start when `asked` are asked for: 0 means one per
// core, and there is at least one.
unsigned WorkerThreadCount(unsigned asked);

// What a worker is given with each item: its thread's number (0 up to the
// thread count, for state kept per thread) and whether the watch has asked
// to stop (checked inside long items too).
struct WorkerContext {
  unsigned thread = 0;
  const std::atomic<bool>* stop = nullptr;
  bool stopping() const { return stop->load(std::memory_order_relaxed); }
};

// Told the units done so far (the sum of what the items returned), on the
// caller's thread; returns false to stop the batch.
using WorkWatch = std::function<bool(uint64_t units_done)>;
// One item's work, returning the units it has done.
using WorkItem = std::function<uint64_t(uint64_t item, const WorkerContext& context)>;

// Runs `work(item)` for every item 0 .. item_count - 1 on `thread_count`
// threads (at least one: WorkerThreadCount), while the caller's thread
// gives `watch` the progress every kWorkWatchInterval; once the watch says
// stop, no further item is started. True when every item ran, false when
// the watch stopped the batch.
bool RunWorkItems(uint64_t item_count, unsigned thread_count, const WorkWatch& watch, const WorkItem& work);

}  // namespace sv
