// What of a URI may stand in a log.
#include <gtest/gtest.h>

#include <string>

#include "common/TVX_Uri.h"

namespace cimrt {
namespace {

TEST(Uri_Text, PasswordIsReplaced) {
  EXPECT_EQ(tvxWithoutPassword("http://me:secret@host/image.fw"), "http://me:***@host/image.fw");
  EXPECT_EQ(tvxWithoutPassword("ftp://me:@host"), "ftp://me:***@host");
  EXPECT_EQ(tvxWithoutPassword("https://:secret@host:8443/a@b"), "https://:***@host:8443/a@b");
  EXPECT_EQ(tvxWithoutPassword("me:secret@host/image.fw"), "me:***@host/image.fw");
  EXPECT_EQ(tvxWithoutPassword("/var/dumps/ftp://me:secret@host/x"),
            "/var/dumps/ftp://me:***@host/x");
}

TEST(Uri_Text, PasswordThatLooksLikeMoreOfTheUriIsReplacedWhole) {
  EXPECT_EQ(tvxWithoutPassword("http://me:se@cret@host/x"), "http://me:***@host/x");
  for (const char* password : {"se/cret", "se#cret", "se?cret", "a/1@cret", "80x/secret"})
    EXPECT_EQ(tvxWithoutPassword("http://me:" + std::string(password) + "@host/x"),
              "http://me:***@host/x")
        << password;
}

TEST(Uri_Text, OtherTextsStay) {
  for (const char* text :
       {"", ":", "@", "://", "/tmp/a:b@c", "image.fw", "http://host/image.fw", "http://me@host/x",
        "http://host:80/a@b", "http://host:/a@b", "http://[::1]/x", "file:///tmp/a:b@c",
        "http://me@host:80/x", "http://host:bad/x", "http://host:80?mail=a@b"})
    EXPECT_EQ(tvxWithoutPassword(text), text);
}

}  // namespace
}  // namespace cimrt
