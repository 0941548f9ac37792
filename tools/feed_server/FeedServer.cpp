/*
 * Serves a folder over HTTP on the loopback address from its own thread and counts the requests
 * for each path. The handlers are installed and the port bound before the thread starts, so url()
 * is already valid when a reply needs it. One mutex guards the counts, which the server and the
 * caller both touch.
 */
#include "feed_server/FeedServer.h"

#include <httplib.h>

#include <stdexcept>

namespace dravoline {

FeedServer::FeedServer(std::filesystem::path folder, int port)
    : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
  if (!server_->set_mount_point("/", folder_.string()))
    throw std::runtime_error("no folder " + folder_.string() + " to serve");
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(mutex_);
    ++counts_[req.path];
    ++total_;
    // Unhandled passes the request on to the mounted folder, so paths with no file are counted
    // too.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server_->set_file_request_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!req.path.ends_with(".json")) return;
    const std::string self = url();
    std::string body = res.body;
    // Each search resumes after the inserted address; 8 is the length of the placeholder.
    for (std::size_t at = 0; (at = body.find("{server}", at)) != std::string::npos;
         at += self.size())
      body.replace(at, 8, self);
    res.set_content(body, "application/json");
  });
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                    : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

FeedServer::~FeedServer() {
  server_->stop();
  // stop() ends the listening loop, and the join keeps the server and counts alive until the
  // thread has finished.
  thread_.join();
}

std::string FeedServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int FeedServer::requests(std::string_view path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

int FeedServer::total_requests() const {
  std::lock_guard lock(mutex_);
  return total_;
}

void FeedServer::reset_counts() {
  std::lock_guard lock(mutex_);
  counts_.clear();
  total_ = 0;
}

}  // namespace dravoline
