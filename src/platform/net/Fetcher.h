#pragma once
// Background fetches: HTTP GETs on libcurl's multi interface and local file reads, both on one
// worker thread. Results reach the main thread at the start of a frame (the engine's frame pump)
// and routines wait for them with `co_await fetch`.
//
// Delivery is by frame: a fetch started in frame F is delivered at the start of frame F + 1 or
// later. With `wait_for_delivery` (headless runs and tests) the main thread waits, capped in
// wall time, for a fetch still in flight when its frame comes, so a run never depends on the
// machine's speed. A windowed run never waits: a fetch is delivered in the first frame after it
// finished.
//
// Safe use of the network: only http and https (also after redirects, at most 5), certificates
// and host names checked, connect and total timeouts, and a byte cap counted as the body arrives.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Routine.h"
#include "platform/ui/Texture.h"

namespace dravoline {

class Engine;

namespace net {

struct FetchLimits {
  long connect_timeout_s = 5;
  long total_timeout_s = 15;
  std::size_t max_bytes = 4u << 20;
  int max_pixels = 2048 * 2048;  // width × height of a decoded texture
};

// One fetch as the main thread sees it. Filled in when delivered; never changes afterwards.
class FetchResult {
 public:
  bool done() const { return done_; }
  const bool& done_flag() const { return done_; }
  const std::string& url() const { return url_; }
  // Empty on success; otherwise why the fetch failed ("too large …", "HTTP 404", …).
  const std::string& error() const { return error_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return {bytes_.begin(), bytes_.end()}; }
  // The body decoded as a PNG or JPEG image, on first use; null when it is none (see
  // texture_error()).
  TextureRef texture();
  const std::string& texture_error();

 private:
  friend class Fetcher;
  std::string url_;
  bool done_ = false;
  std::string error_;
  std::vector<std::uint8_t> bytes_;
  int max_pixels_ = 0;
  bool decoded_ = false;
  TextureRef texture_;
  std::string texture_error_;
};
using FetchRef = std::shared_ptr<FetchResult>;

// Waits until a flag that outlives the wait is set. Holds only a pointer: the compiler may copy
// an awaiter, and a copy of a pointer still sees the flag.
struct until_set {
  const bool* flag;
  bool await_ready() const noexcept { return *flag; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = WaitKind::until;
    h.promise().condition = [f = flag] { return *f; };
  }
  void await_resume() const noexcept {}
};

// co_await fetch: resumes in the first routine step after the fetch was delivered (the caller
// keeps the FetchRef while it waits).
inline until_set operator co_await(const FetchRef& fetch) {
  return {&fetch->done_flag()};
}

class Fetcher : public EngineSystem {
 public:
  Fetcher(Engine& engine, bool wait_for_delivery, FetchLimits limits = {});
  ~Fetcher() override;
  Fetcher(const Fetcher&) = delete;
  Fetcher& operator=(const Fetcher&) = delete;

  static Fetcher* of(Engine& engine);

  // A GET of an http or https address; any other address fails with "not http/https".
  FetchRef get(const std::string& url, std::size_t max_bytes = 0);
  // Reads a local file (up to the byte cap).
  FetchRef read_file(const std::string& path, std::size_t max_bytes = 0);

  const FetchLimits& limits() const { return limits_; }
  bool waits_for_delivery() const { return wait_; }
  // Counters since creation: network GETs issued, local files read.
  std::size_t requests() const { return requests_; }
  std::size_t file_reads() const { return file_reads_; }

  void on_frame_begin() override;

 private:
  struct Job;
  struct Worker;
  FetchRef submit(std::shared_ptr<Job> job);

  Engine& engine_;
  bool wait_;
  FetchLimits limits_;
  std::unique_ptr<Worker> worker_;
  struct Pending {
    std::shared_ptr<Job> job;
    FetchRef result;
    long due_frame;
  };
  std::vector<Pending> pending_;
  std::size_t requests_ = 0;
  std::size_t file_reads_ = 0;
};

}  // namespace net
}  // namespace dravoline
