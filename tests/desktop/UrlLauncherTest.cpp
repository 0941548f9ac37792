/*
 * Checks which addresses is_openable_url accepts: http, https and market ones that have something
 * after the scheme and contain no whitespace.
 */
#include <gtest/gtest.h>

#include "desktop/UrlLauncher.h"

namespace dravoline {
namespace {

struct UrlCase {
  const char* url;
  bool openable;
};

class UrlLauncherTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlLauncherTest, OpensOnlyWebAndStoreAddresses) {
  EXPECT_EQ(is_openable_url(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlLauncherTest,
    testing::Values(UrlCase{"https://play.google.com/store/apps/details?id=a.b", true},
                    UrlCase{"HTTP://example.com/", true}, UrlCase{"market://details?id=a.b", true},
                    UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                    UrlCase{"--help", false}, UrlCase{"https://", false},
                    UrlCase{"https://a.b/ x", false}, UrlCase{"https://a.b/\nrm", false},
                    UrlCase{"example.com", false}, UrlCase{"", false}));

}  // namespace
}  // namespace dravoline
