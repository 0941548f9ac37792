#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace dravoline {

void Scheduler::schedule(Component* target, std::string_view operation, double due,
                         double interval) {
  heap_.push_back(Entry{due, next_seq_++, interval, target, std::string(operation)});
  std::push_heap(heap_.begin(), heap_.end(), Later{});
  ++live_;
}

void Scheduler::cancel(const Component* target, std::string_view operation) {
  for (auto* list : {&heap_, &deferred_})
    for (auto& e : *list) {
      if (e.target == target && e.operation == operation) {
        e.target = nullptr;
        --live_;
      }
    }
  compact_if_sparse();
}

void Scheduler::cancel_all(const Component* target) {
  for (auto* list : {&heap_, &deferred_})
    for (auto& e : *list) {
      if (e.target == target) {
        e.target = nullptr;
        --live_;
      }
    }
  compact_if_sparse();
}

bool Scheduler::pending(const Component* target, std::string_view operation) const {
  auto is = [&](const Entry& e) { return e.target == target && e.operation == operation; };
  return std::any_of(heap_.begin(), heap_.end(), is) ||
         std::any_of(deferred_.begin(), deferred_.end(), is);
}

void Scheduler::compact_if_sparse() {
  if (heap_.size() < 64 || live_ * 2 > heap_.size()) return;
  std::erase_if(heap_, [](const Entry& e) { return e.target == nullptr; });
  std::make_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::run_due(double now) {
  // Calls scheduled while running (for example a repeating call, or a call that schedules
  // itself again) that are already due wait for the next frame, so a zero interval cannot spin.
  const std::uint64_t seq_limit = next_seq_;
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry e = std::move(heap_.back());
    heap_.pop_back();
    if (!e.target) continue;
    if (e.seq >= seq_limit) {
      deferred_.push_back(std::move(e));
      continue;
    }
    --live_;
    Component* target = e.target;
    if (e.interval >= 0) {
      // Repeating: schedule the next call before running, so the call can cancel it.
      schedule(target, e.operation, e.due + std::max(e.interval, 1e-6), e.interval);
    }
    target->call(e.operation);
  }
  for (auto& e : deferred_) {
    if (!e.target) continue;
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
  deferred_.clear();
}

}  // namespace dravoline
