// Background fetches against a real HTTP server on 127.0.0.1, image decoding and the limited
// JSON reader.

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "PromoFixture.h"
#include "platform/net/ImageDecoder.h"
#include "platform/net/LimitedJson.h"

namespace dravoline::test {
namespace {

// Checks fetching, image decoding and JSON limits, the last two without a server. For fetches, a
// local server answers on its own thread while the test thread drives an engine that owns the
// fetcher. A get returns a reference at once, and its result appears during a later engine frame,
// so a test has to run a frame before it reads text, bytes or error. Headless fetchers wait for
// the answer inside that frame; windowed ones let the frame pass.
std::vector<std::uint8_t> file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Fetches : public ::testing::Test {
 protected:
  void SetUp() override {
    // The number is how many redirects are still to come: /hop/5 passes through 4, 3, 2, 1 and 0,
    // five redirects before "arrived".
    server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0)
        res.set_content("arrived", "text/plain");
      else
        res.set_redirect("/hop/" + std::to_string(n - 1));
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(300000, 'x'), "application/octet-stream");
    });
    server_.Get("/missing",
                [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("late", "text/plain");
    });
    // Binding comes before the thread starts, because the system picks the port and url() needs
    // it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    net::FetchLimits limits;
    limits.max_bytes = 200000;
    engine_ = std::make_unique<Engine>();
    fetcher_ = &engine_->add_system<net::Fetcher>(*engine_, true, limits);
  }
  void TearDown() override {
    engine_.reset();  // closes the client's kept-alive connections before the server stops
    // Stopping makes listen_after_bind return, so the join can finish; destroying a thread that
    // was not joined would end the process.
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Delivered at the start of the next frame, however long the server takes.
  net::FetchRef fetch(const std::string& path) {
    net::FetchRef f = fetcher_->get(url(path));
    // Even a refused or very quick request is not done yet here, since results are handed over
    // inside a frame.
    EXPECT_FALSE(f->done());
    engine_->frame(1.0 / 60);
    EXPECT_TRUE(f->done()) << path;
    return f;
  }

  std::unique_ptr<Engine> engine_;
  net::Fetcher* fetcher_ = nullptr;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(Fetches, FollowFiveRedirectsAndRefuseTheSixthAndAnyOtherScheme) {
  net::FetchRef five = fetch("/hop/5");
  EXPECT_EQ(five->error(), "");
  EXPECT_EQ(five->text(), "arrived");
  EXPECT_NE(fetch("/hop/6")->error(), "");
  EXPECT_NE(fetch("/to-file")->error(), "");
  EXPECT_TRUE(fetch("/to-file")->bytes().empty());
}

TEST_F(Fetches, ErrorsSayWhy) {
  EXPECT_EQ(fetch("/big")->error(), "too large (more than 200000 bytes)");
  EXPECT_TRUE(fetch("/big")->bytes().empty());
  EXPECT_EQ(fetch("/missing")->error(), "HTTP 404");
  for (const char* u : {"file:///etc/hostname", "ftp://127.0.0.1/x", "javascript:1", ""}) {
    net::FetchRef f = fetcher_->get(u);
    engine_->frame(1.0 / 60);
    EXPECT_TRUE(f->done());
    EXPECT_EQ(f->error(), "not http/https") << u;
  }
  // Two gets of /big and one of /missing make the three.
  EXPECT_EQ(fetcher_->requests(), 3u);  // the refused ones never went out
  net::FetchRef none = fetcher_->read_file("/no/such/file");
  engine_->frame(1.0 / 60);
  EXPECT_EQ(none->error(), "cannot read /no/such/file");
}

TEST_F(Fetches, AHeadlessRunWaitsForASlowAnswerSoItIsDeliveredInTheSameFrame) {
  const long frame = engine_->time().frame_count();
  net::FetchRef f = fetch("/slow");
  EXPECT_EQ(f->text(), "late");
  EXPECT_EQ(engine_->time().frame_count(), frame + 1);
}

TEST_F(Fetches, AWindowedRunNeverWaits) {
  Engine windowed;
  auto& fetcher = windowed.add_system<net::Fetcher>(windowed, false);
  net::FetchRef f = fetcher.get(url("/slow"));
  windowed.frame(1.0 / 60);
  EXPECT_FALSE(f->done());
  // The loop gives up after 600 rounds of at least 5 ms, about 3 seconds, against the 300 ms the
  // server sleeps.
  for (int i = 0; i < 600 && !f->done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    windowed.frame(1.0 / 60);
  }
  EXPECT_EQ(f->text(), "late");
}

TEST(Images, DecodePngAndJpegWithinThePixelCapAndRefuseTheRest) {
  const fs::path dir = fs::path(DRAVOLINE_SOURCE_ASSETS) / "promo" / "banners";
  for (const char* name : {"harbourrush.png", "skycourier.jpg"}) {
    const auto bytes = file_bytes(dir / name);
    std::string why;
    TextureRef t = net::decode_image(bytes, 512 * 160, why);
    ASSERT_TRUE(t) << name << ": " << why;
    EXPECT_EQ(t->width, 512);
    EXPECT_EQ(t->height, 160);
    EXPECT_EQ(t->rgba.size(), 512u * 160 * 4);
    // The cap counts pixels, not bytes, and is inclusive: 512 x 160 = 81920 passes above, 81919
    // refuses the same picture.
    EXPECT_FALSE(net::decode_image(bytes, 512 * 160 - 1, why)) << name;
    EXPECT_EQ(why, "too large (512x160 pixels)");
    // Cut short, or with its middle overwritten: no texture and a reason, never a crash.
    auto cut = bytes;
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(net::decode_image(cut, 1 << 22, why)) << name;
    EXPECT_FALSE(why.empty());
    auto scrambled = bytes;
    for (std::size_t i = 40; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    // The cut picture left its reason in here, and that old text would satisfy the check below.
    why.clear();
    // Either outcome is accepted, as a decoder may still make a picture from damaged data; a
    // refusal must come with a reason.
    if (!net::decode_image(scrambled, 1 << 22, why)) {
      EXPECT_FALSE(why.empty()) << name;
    }
  }
  std::string why;
  const std::string html = "<html>";
  EXPECT_FALSE(net::decode_image({reinterpret_cast<const std::uint8_t*>(html.data()), html.size()},
                                 1 << 22, why));
  EXPECT_EQ(why, "not an image");
  EXPECT_FALSE(net::decode_image({}, 1 << 22, why));
}

TEST(LimitedJson, SizeAndNestingCaps) {
  std::string why;
  // The object and the two arrays make exactly three levels. Brackets inside a string are text and
  // do not count.
  EXPECT_TRUE(net::parse_limited_json(R"({"a":[[1]],"s":"[[[[[[[["})", {1000, 3}, why));
  EXPECT_FALSE(net::parse_limited_json("[[[[1]]]]", {1000, 3}, why));
  EXPECT_EQ(why, "too deep (more than 3 levels)");
  // Blanks alone are not JSON either, so the reason shows that size is checked before parsing.
  EXPECT_FALSE(net::parse_limited_json(std::string(1001, ' '), {1000, 3}, why));
  EXPECT_EQ(why, "too large (more than 1000 bytes)");
  EXPECT_FALSE(net::parse_limited_json("{\"slots\": [", {1000, 3}, why));
  EXPECT_EQ(why.rfind("not JSON", 0), 0u);
}

}  // namespace
}  // namespace dravoline::test
