#pragma once
// Opens an address in the system's browser or store app. Every address is recorded; the desktop
// front end installs a backend that hands it to the system without any shell.

#include <functional>
#include <string>
#include <vector>

namespace dravoline {

class UrlOpener {
 public:
  void open(const std::string& url) {
    opened_.push_back(url);
    if (backend_) backend_(url);
  }
  const std::vector<std::string>& opened() const { return opened_; }
  void set_backend(std::function<void(const std::string&)> backend) {
    backend_ = std::move(backend);
  }

 private:
  std::vector<std::string> opened_;
  std::function<void(const std::string&)> backend_;
};

}  // namespace dravoline
