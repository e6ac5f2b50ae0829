// Opening an address: only http and https web addresses are handed on; everything else is refused with
// one error line. A run without a window logs the address instead of opening it.
#include <gtest/gtest.h>

#include "platform/app/AppServicesInternal.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"

using namespace peek;

namespace {

TEST(OpenUrlTest, OnlyPlainWebAddressesAreOpened) {
  AppServices::Configure(false);
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://store.example.com/details?id=com.peekshot.game", true},
      {"http://example.com", true},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=com.peekshot.game", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"; rm -rf ~", false},
      {"--help", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    EXPECT_EQ(Application::OpenURL(c.url), c.opened);
    ASSERT_EQ(log.Lines().size(), 1u) << "one line either way";
    EXPECT_EQ(log.Lines()[0].level, c.opened ? LogLevel::Info : LogLevel::Error);
    if (c.opened) { EXPECT_EQ(log.Lines()[0].text, std::string("OpenURL: ") + c.url); }
  }
}

TEST(OpenUrlTest, StoreAddressesComeFromTheApplicationSettings) {
  AppServices::Configure(false);
  EXPECT_EQ(Application::identifier(), "com.peekshot.game");
  EXPECT_EQ(Application::storeAddress().rfind("https://", 0), 0u);
  EXPECT_EQ(Application::developerPageAddress().rfind("https://", 0), 0u);
}

}  // namespace
