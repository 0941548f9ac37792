#pragma once
// A small banner feed server: serves the files of one folder over HTTP on 127.0.0.1 and counts
// the requests by path. In files ending in .json the text {server} becomes the server's own
// address (http://127.0.0.1:PORT), so a feed names its images wherever the server runs.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace dravoline {

class FeedServer {
 public:
  // Port 0 takes a free port. Throws std::runtime_error when the port cannot be bound.
  explicit FeedServer(std::filesystem::path folder, int port = 0);
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path = "") const;
  const std::filesystem::path& folder() const { return folder_; }

  // GETs of one path, and of every path, since the start (or the last reset).
  int requests(std::string_view path) const;
  int total_requests() const;
  void reset_counts();

 private:
  std::filesystem::path folder_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, int, std::less<>> counts_;
  int total_ = 0;
};

}  // namespace dravoline
