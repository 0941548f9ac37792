#pragma once
// Calls of named operations scheduled after a delay in game time, once or repeating.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravoline {

class Component;

class Scheduler {
 public:
  // interval < 0: once.
  void schedule(Component* target, std::string_view operation, double due, double interval);
  void cancel(const Component* target, std::string_view operation);
  void cancel_all(const Component* target);
  bool pending(const Component* target, std::string_view operation) const;
  std::size_t size() const { return live_; }

  // Runs every call due at or before `now`, in order of due time then scheduling order.
  void run_due(double now);

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    double interval;
    Component* target;  // null once cancelled
    std::string operation;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  void compact_if_sparse();

  std::vector<Entry> heap_;
  // Calls that came due while run_due was running; they go back on the heap when it ends and
  // until then are still pending (and cancellable).
  std::vector<Entry> deferred_;
  std::uint64_t next_seq_ = 0;
  std::size_t live_ = 0;
};

}  // namespace dravoline
