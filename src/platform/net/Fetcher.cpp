/*
 * Runs downloads and file reads on a worker thread and hands their outcome to the main thread
 * through FetchResult. A request becomes a Job, shared by the pending list and the worker's queue;
 * run() fills it and finish() publishes it. on_frame_begin() then moves the body and error into
 * the result and sets its done flag. The worker's mutex guards the queue, the stop flag and each
 * queued job's finished flag, so body and error may be read once that flag is seen under the lock.
 * Images are decoded later, on the first texture() call.
 */
#include "platform/net/Fetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Version.h"
#include "platform/net/ImageDecoder.h"
#include "platform/net/WebAddress.h"

namespace dravoline::net {

namespace {

std::string too_large(std::size_t cap) {
  return "too large (more than " + std::to_string(cap) + " bytes)";
}

}  // namespace

// --- results -------------------------------------------------------------------------------------

TextureRef FetchResult::texture() {
  // Before delivery this returns null without setting decoded_, so a later call tries again. After
  // delivery one attempt is made, and a failure is kept as well as a success.
  if (!decoded_ && done_) {
    decoded_ = true;
    if (!error_.empty()) {
      texture_error_ = error_;
    } else {
      texture_ = decode_image(bytes_, max_pixels_, texture_error_);
      if (texture_) {
        auto named = std::make_shared<Texture>(*texture_);
        named->name = url_;
        texture_ = std::move(named);
      }
    }
  }
  return texture_;
}

const std::string& FetchResult::texture_error() {
  // Runs the decode first, since texture_error_ is filled only there.
  texture();
  return texture_error_;
}

// --- the worker ------------------------------------------------------------------------------------

struct Fetcher::Job {
  bool file = false;
  std::string url;
  std::size_t max_bytes = 0;
  long connect_timeout_s = 0;
  long total_timeout_s = 0;
  // Written by the worker; read by the main thread once `finished` is set (under the mutex).
  std::vector<std::uint8_t> body;
  std::string error;
  // Set by on_body so that close_http can tell a refused body from other write errors.
  bool over_cap = false;
  bool finished = false;
  char curl_error[CURL_ERROR_SIZE] = {};
};

struct Fetcher::Worker {
  std::mutex mutex;
  std::condition_variable finished_cv;
  std::deque<std::shared_ptr<Job>> incoming;
  bool stop = false;
  CURLM* multi = nullptr;
  std::thread thread;

  Worker() {
    static std::once_flag once;
    // curl's global setup is per process, so several Fetchers share one call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
    // Started last, because run() uses the mutex, the queue and the multi handle straight away.
    thread = std::thread([this] { run(); });
  }
  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    // Cuts short a poll in progress. The join must come before the cleanup, as run() uses the
    // multi handle until it returns.
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  void submit(std::shared_ptr<Job> job) {
    {
      std::lock_guard lock(mutex);
      incoming.push_back(std::move(job));
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a job
    // queued after the swap in run() is not left waiting.
    curl_multi_wakeup(multi);
  }

  // Call after body and error are final: setting the flag under the mutex is what makes them
  // visible to the main thread.
  void finish(Job& job) {
    {
      std::lock_guard lock(mutex);
      job.finished = true;
    }
    finished_cv.notify_all();
  }

  static std::size_t on_body(char* data, std::size_t size, std::size_t n, void* user) {
    auto& job = *static_cast<Job*>(user);
    const std::size_t len = size * n;
    // A body of exactly max_bytes passes: with a cap of 100 and 90 bytes held, a chunk of 10 is
    // taken and one of 11 stops the transfer.
    if (job.body.size() + len > job.max_bytes) {
      job.over_cap = true;
      return 0;  // makes curl stop with a write error
    }
    job.body.insert(job.body.end(), data, data + len);
    return len;
  }

  static void read_file(Job& job) {
    std::ifstream in(job.url, std::ios::binary);
    if (!in) {
      job.error = "cannot read " + job.url;
      return;
    }
    std::vector<char> buf(64 * 1024);
    while (in) {
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      // The last read usually comes up short and ends the loop, but its bytes still count: a 150
      // KiB file arrives as 64, 64 and 22 KiB.
      const auto got = static_cast<std::size_t>(in.gcount());
      if (job.body.size() + got > job.max_bytes) {
        job.body.clear();
        job.error = too_large(job.max_bytes);
        return;
      }
      job.body.insert(job.body.end(), buf.data(), buf.data() + got);
    }
    // Reaching the end sets eof and fail, not bad, so only a real read error is reported here.
    if (in.bad()) job.error = "cannot read " + job.url;
  }

  CURL* start_http(Job& job) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, job.connect_timeout_s);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, job.total_timeout_s);
    // Keeps curl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Refuses a body whose announced length is over the cap; on_body counts the bytes that really
    // arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.max_bytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.curl_error);
    static const std::string agent = std::string("Dravoline/") + version();
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
    curl_multi_add_handle(multi, easy);
    return easy;
  }

  static void close_http(Job& job, CURL* easy, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Tested first, because a body refused by on_body also ends with a curl error code, whose
    // message would hide the cause.
    if (job.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
      job.error = too_large(job.max_bytes);
    } else if (code != CURLE_OK) {
      job.error = job.curl_error[0] ? job.curl_error : curl_easy_strerror(code);
    } else if (status >= 400) {
      job.error = "HTTP " + std::to_string(status);
    }
    if (!job.error.empty()) job.body.clear();
  }

  void run() {
    // Keeps each job alive while curl holds raw pointers to it and its error buffer, even if the
    // main thread has given up on it.
    std::map<CURL*, std::shared_ptr<Job>> active;
    for (;;) {
      std::deque<std::shared_ptr<Job>> fresh;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        // Taking the whole queue at once leaves the lock free during file reads, so submit() is
        // not held up by them.
        fresh.swap(incoming);
      }
      for (auto& job : fresh) {
        if (job->file) {
          read_file(*job);
          finish(*job);
        } else if (CURL* easy = start_http(*job)) {
          active[easy] = job;
        } else {
          job->error = "cannot start a request";
          finish(*job);
        }
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto it = active.find(easy);
        curl_multi_remove_handle(multi, easy);
        if (it != active.end()) {
          close_http(*it->second, easy, msg->data.result);
          finish(*it->second);
          active.erase(it);
        }
        curl_easy_cleanup(easy);
      }
      // Sleeps until there is socket activity, a curl timeout, a wakeup or one second has passed,
      // even with no transfers active.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, job] : active) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
  }
};

// --- the system -----------------------------------------------------------------------------------

Fetcher::Fetcher(Engine& engine, bool wait_for_delivery, FetchLimits limits)
    : engine_(engine),
      wait_(wait_for_delivery),
      limits_(limits),
      worker_(std::make_unique<Worker>()) {}

// Defined here because the header only declares Worker, and unique_ptr needs the full type to
// delete it.
Fetcher::~Fetcher() = default;

Fetcher* Fetcher::of(Engine& engine) {
  return engine.system<Fetcher>();
}

FetchRef Fetcher::get(const std::string& url, std::size_t max_bytes) {
  auto job = std::make_shared<Job>();
  job->url = url;
  // Zero selects the default cap from limits_.
  job->max_bytes = max_bytes ? max_bytes : limits_.max_bytes;
  job->connect_timeout_s = limits_.connect_timeout_s;
  job->total_timeout_s = limits_.total_timeout_s;
  if (!is_web_address(url)) {
    // Refused here, delivered like any other result.
    job->error = "not http/https";
    // Needs no lock, as this job never goes to the worker. It is not counted in requests_ either.
    job->finished = true;
    auto result = std::make_shared<FetchResult>();
    result->url_ = url;
    result->max_pixels_ = limits_.max_pixels;
    pending_.push_back({job, result, engine_.time().frame_count() + 1});
    return result;
  }
  ++requests_;
  return submit(std::move(job));
}

FetchRef Fetcher::read_file(const std::string& path, std::size_t max_bytes) {
  auto job = std::make_shared<Job>();
  job->file = true;
  job->url = path;
  job->max_bytes = max_bytes ? max_bytes : limits_.max_bytes;
  ++file_reads_;
  return submit(std::move(job));
}

FetchRef Fetcher::submit(std::shared_ptr<Job> job) {
  auto result = std::make_shared<FetchResult>();
  result->url_ = job->url;
  result->max_pixels_ = limits_.max_pixels;
  // The copy here keeps the job reachable after the worker's own reference is gone. A fetch made
  // in frame 10 is due in frame 11.
  pending_.push_back({job, result, engine_.time().frame_count() + 1});
  worker_->submit(std::move(job));
  return result;
}

void Fetcher::on_frame_begin() {
  if (pending_.empty()) return;
  const long frame = engine_.time().frame_count();
  // Held for the whole pass, except while wait_for sleeps, which releases it so that finish() can
  // set the flag.
  std::unique_lock lock(worker_->mutex);
  std::erase_if(pending_, [&](Pending& p) {
    if (p.due_frame > frame) return false;
    Job& job = *p.job;
    if (!job.finished && wait_) {
      // The worker's own timeouts end every request well before this cap.
      const auto cap =
          std::chrono::seconds(limits_.connect_timeout_s + limits_.total_timeout_s + 5);
      worker_->finished_cv.wait_for(lock, cap, [&] { return job.finished; });
    }
    FetchResult& r = *p.result;
    if (job.finished) {
      r.bytes_ = std::move(job.body);
      r.error_ = job.error;
    } else if (wait_) {
      // The entry is dropped here, so a job that finishes later no longer changes this result.
      r.error_ = "timed out";
    } else {
      return false;  // still in flight; a windowed run looks again next frame
    }
    // Set after bytes and error, since a routine waiting on this flag reads them once it resumes.
    r.done_ = true;
    return true;
  });
}

}  // namespace dravoline::net
