// dravoline-feed-server [--port N] [FOLDER]: serves a banner feed folder on 127.0.0.1 (by
// default assets/promo on port 8631, where the game's settings look for it) until stopped.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "feed_server/FeedServer.h"

namespace {
// Reads a port and a folder from the command line, runs a FeedServer on them, then sleeps until
// SIGINT or SIGTERM sets this flag. Exit codes are 0 for a normal stop or help, 1 for an exception
// and 2 for bad arguments.
volatile std::sig_atomic_t stop = 0;
}

int main(int argc, char** argv) {
  std::string folder = DRAVOLINE_SOURCE_ASSETS "/promo";
  int port = 8631;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long p = std::strtol(argv[++i], &end, 10);
      // "80x" leaves end on the x, and an empty value parses as 0, so both are refused. So is 0
      // itself, which FeedServer would take as "any free port".
      if (!end || *end || p <= 0 || p > 65535) {
        std::cerr << "--port needs a number from 1 to 65535\n";
        return 2;
      }
      port = static_cast<int>(p);
    } else if (a == "--help" || a == "-h" || (!a.empty() && a[0] == '-')) {
      std::cerr << "usage: dravoline-feed-server [--port N] [FOLDER]\n";
      return a == "--help" || a == "-h" ? 0 : 2;
    } else {
      // The last folder given wins.
      folder = a;
    }
  }
  try {
    dravoline::FeedServer server(folder, port);
    std::cout << "Serving " << folder << " at " << server.url("/ad/1.json") << " (Ctrl+C stops)"
              << std::endl;
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    sigset_t none;
    sigemptyset(&none);
    while (!stop) sigsuspend(&none);
  } catch (const std::exception& e) {
    std::cerr << "dravoline-feed-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
