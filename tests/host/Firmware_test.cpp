// The words of the firmware commands, and the line that tells of progress.
#include "cli/Firmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <thread>

#include "cli/Progress.h"

namespace tvx::host {
namespace {

TEST(InstallationWordsTest, EveryKnownResultHasWordsOfItsOwn) {
  std::vector<std::string> all;
  for (const std::uint64_t result : {0, 4, 5, 4097, 4107, 32774, 32968, 33068, 40001, 40148, 40149,
                                     40150, 40247, 40144, 40000}) {
    all.push_back(installationWords(result));
    EXPECT_FALSE(all.back().empty()) << result;
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(installationWords(40144), "the adapter's library answered status 144");
  EXPECT_EQ(installationWords(12345), "an answer that has no meaning here");
}

TEST(FirmwareFileTest, UrisOfOtherSchemesAreRemote) {
  EXPECT_TRUE(isRemote("http://h/x"));
  EXPECT_TRUE(isRemote("tftp://h/x"));
  for (const char* local : {"x", "/a/b", "file:///a", "://x", "a b://x", "", "dir/http://x"}) {
    EXPECT_FALSE(isRemote(local)) << local;
  }
}

TEST(FirmwareFileTest, LocalFilesGetTheirWholePath) {
  EXPECT_EQ(localPath("file:///a/b"), "/a/b");
  EXPECT_EQ(localPath("file://localhost/a/b"), "/a/b");
  EXPECT_EQ(localPath("/a/b"), "/a/b");
  EXPECT_EQ(localPath("b"), (std::filesystem::current_path() / "b").string());
}

TEST(FirmwareFileTest, PasswordsAreNotShown) {
  EXPECT_EQ(shownUri("http://me:se/cr@et@host/x"), "http://me:***@host/x");
  for (const char* shown :
       {"http://me@host/x", "http://host:80/x", "http://host/x", "/a:b@c", ""}) {
    EXPECT_EQ(shownUri(shown), shown);
  }
}

TEST(ProgressTest, WritesALineForEachStep) {
  std::ostringstream out;
  {
    const Progress progress(out, "working", std::chrono::milliseconds(2), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  const std::string text = out.str();
  EXPECT_EQ(text.find("working, 0 s\n"), 0U) << text;
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

TEST(ProgressTest, OnATerminalTheLineIsReplacedAndWipedOut) {
  std::ostringstream out;
  { const Progress progress(out, "working", std::chrono::hours(1), true); }
  EXPECT_EQ(out.str(), "\rworking, 0 s\r\x1b[K");
}

}  // namespace
}  // namespace tvx::host
