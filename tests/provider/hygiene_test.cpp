// What the library leaves on the machine: no file that everybody may write, no password in a log.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Provider_Fixture.h"
#include "support/Firmware_File.h"
#include "support/Loopback_Servers.h"
#include "support/System_Curl.h"
#include "support/Working_Folder.h"
#include "tvxsim/tvxsim.h"

namespace tvx::test {
namespace {

namespace fs = std::filesystem;
using host::Value;

/// The process makes files as open as they are asked for.
class No_Mask {
 public:
  No_Mask() : m_Before(::umask(0)) {}
  ~No_Mask() { ::umask(m_Before); }
  No_Mask(const No_Mask&) = delete;
  No_Mask& operator=(const No_Mask&) = delete;

 private:
  mode_t m_Before;
};

class Hygiene : public Provider_Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(keepSystemCurl());
    ASSERT_NE(::dlopen(TVX_SIM_TVSDM, RTLD_NOW | RTLD_GLOBAL), nullptr) << ::dlerror();
  }
  void SetUp() override {
    Provider_Test::SetUp();
    ::unsetenv("http_proxy");
    for (const char* path : {"var/log", "dumps", "tmp"}) fs::create_directories(root / path);
    useScenario(R"({"cards": [{"ports": [{"wwpn": "10000000000000A1", "dumps": {"directory": ")" +
                (root / "dumps").string() +
                R"("}, "qos": {"entries": [{"source": "10000000000000A1",
                   "target": "50000000000000C1", "tag": 1}]}}]}]})");
  }

  /// The instance that the methods of a class are called on: of the logs, the provider's own.
  host::Instance only(const std::string& className) {
    std::vector<host::Instance> all = instances(className);
    std::erase_if(all, [](const host::Instance& each) {
      return each.text("InstanceID").starts_with("TVX: FC Driver");
    });
    return all.at(0);
  }
  std::uint64_t call(const std::string& className, const std::string& method,
                     host::NamedValues arguments) {
    const host::ObjectPath on = only(className).path;
    const host::Reply reply = broker->invokeMethod(on, method, std::move(arguments));
    EXPECT_EQ(reply.status.rc, CMPI_RC_OK) << method;
    return reply.returnValue.isNull() ? 99999 : reply.returnValue.asUnsigned();
  }
  Value port() { return Value::reference(instances("TVXHBA_FCPort").at(0).path); }

  std::uint64_t logInto(const std::string& path) {
    return call("TVXHBA_RecordLog", "SetLogParams",
                {{"LogLevel", Value::number(CMPI_uint16, 5)},
                 {"LogMode", Value::number(CMPI_uint16, 4)},
                 {"TracePath", Value::string((root / path).string())}});
  }
  std::uint64_t installURI(const std::string& uri) {
    return call("TVXHBA_SoftwareInstallationService", "InstallFromURI",
                {{"URI", Value::string(uri)}, {"Target", port()}});
  }
  std::uint64_t installBytes(const std::string& content, const std::string& file) {
    Value::List image;
    for (const char c : content)
      image.push_back(Value::number(CMPI_uint8, static_cast<unsigned char>(c)));
    return call("TVXHBA_SoftwareInstallationService", "InstallFromByteStream",
                {{"Image", Value::array(CMPI_uint8, std::move(image))},
                 {"Target", port()},
                 {"InstallOptions", Value::array(CMPI_uint16, {Value::number(CMPI_uint16, 32768)})},
                 {"InstallOptionsValues", Value::array(CMPI_string, {Value::string(file)})}});
  }
  std::uint64_t table(const char* method, const std::string& uri) {
    return call("TVXHBA_FCTagService", method, {{"URI", Value::string(uri)}, {"Target", port()}});
  }

  /// Files and folders below a folder that everybody may write.
  static std::vector<std::string> writableByAll(const fs::path& below) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(below)) {
      struct stat info {};
      if (::lstat(entry.path().c_str(), &info) == 0 && !S_ISLNK(info.st_mode) &&
          (info.st_mode & S_IWOTH) != 0)
        found.push_back(entry.path().string());
    }
    return found;
  }
  static std::string textsBelow(const fs::path& below) {
    std::ostringstream all;
    for (const auto& entry : fs::recursive_directory_iterator(below))
      if (entry.is_regular_file()) all << entry.path() << std::ifstream(entry.path()).rdbuf();
    return all.str();
  }

  Working_Folder folder;
};

TEST_F(Hygiene, NoFileIsWritableByAll) {
  const No_Mask none;
  ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
  load();  // which begins the log of first failures
  EXPECT_EQ(installURI("nosuchfile"), 4107u);
  EXPECT_EQ(logInto("var/log/trace.log"), 0u);
  EXPECT_EQ(call("TVXHBA_RecordLog", "ClearLog", {}), 0u);
  EXPECT_EQ(table("GetConfigTable", "table.xml"), 0u);
  Http_Server server;
  server.put("new.xml", "no table");
  // The library is gone when it is to be opened: what was fetched stays, and can be looked at.
  addFault(R"({"call": "CPQFC_OpenAdapter", "status": 1})");
  EXPECT_EQ(table("SetConfigTable", server.url("new.xml")), 32968u);
  unload();  // which writes settings and log configuration
  ::unsetenv("TMPDIR");
  for (const char* made :
       {"etc/torvex_fc_provider.conf", "etc/torvex_fc_provider.dmp",
        "opt/ibm/platform/log/torvex_fc_provider_ffdc.log", "var/log/trace.log", "dumps/table.xml"})
    EXPECT_TRUE(fs::exists(root / made)) << made;
  EXPECT_EQ(folder.files(), std::vector<std::string>{"new.xml"});
  EXPECT_EQ(writableByAll(root), std::vector<std::string>());
  EXPECT_EQ(writableByAll(folder.path(".")), std::vector<std::string>());
}

TEST_F(Hygiene, FirmwareThatComesInIsWritableByItsOwnerAlone) {
  const No_Mask none;
  load();
  // The adapter refuses, and while it does the file is there to be looked at.
  addFault(R"({"call": "RM_DownloadFirmware", "status": 4, "delay_ms": 300})");
  std::vector<mode_t> modes;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    while (!done) {
      struct stat info {};
      if (::stat(folder.path("stream.fw").c_str(), &info) == 0)
        modes.push_back(info.st_mode & 07777);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  installBytes(firmwareImage("2.02a3", ""), folder.path("stream.fw"));
  done = true;
  watcher.join();
  ASSERT_FALSE(modes.empty());
  for (const mode_t mode : modes) EXPECT_EQ(mode, 0640u);
}

TEST_F(Hygiene, LinksInSharedFoldersAreNotFollowed) {
  load();
  fs::permissions(folder.path("."), fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(root / "precious") << "precious";
  fs::create_symlink(root / "precious", folder.path("new.fw"));
  fs::create_symlink(root / "absent", folder.path("stream.fw"));
  EXPECT_EQ(installBytes("x", folder.path("new.fw")), 4u);
  EXPECT_EQ(installBytes("x", folder.path("stream.fw")), 4u);
  fs::permissions(root / "var/log", fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(root / "precious", root / "var/log/trace.log");
  fs::create_symlink(root / "absent", root / "var/log/new.log");
  EXPECT_NE(logInto("var/log/trace.log"), 0u);
  EXPECT_NE(logInto("var/log/new.log"), 0u);
  fs::permissions(root / "dumps", fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(root / "precious", root / "dumps/table.xml");
  fs::create_symlink(root / "absent", root / "dumps/new.xml");
  EXPECT_EQ(table("GetConfigTable", "table.xml"), 0u);
  EXPECT_EQ(table("GetConfigTable", "new.xml"), 0u);
  EXPECT_FALSE(fs::exists(root / "absent"));
  std::string content;
  std::getline(std::ifstream(root / "precious"), content);
  EXPECT_EQ(content, "precious");
}

TEST_F(Hygiene, SomebodyElsesFileIsNotInstalledInPlaceOfTheFetchedOne) {
  load();
  Http_Server server;
  server.put("new.fw", firmwareImage("2.02a2", "TVX16"));
  fs::permissions(folder.path("."), fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(root / "planted") << firmwareImage("6.66a6", "TVX16");
  fs::create_symlink(root / "planted", folder.path("new.fw"));
  EXPECT_EQ(installURI(server.url("new.fw")), 4107u);
  fs::remove(folder.path("new.fw"));
  fs::copy_file(root / "planted", folder.path("new.fw"));
  ASSERT_EQ(::chown(folder.path("new.fw").c_str(), 65534, 65534), ::geteuid() == 0 ? 0 : -1);
  if (::geteuid() == 0) {
    EXPECT_EQ(installURI(server.url("new.fw")), 4107u);
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(tvxsim_calls("RM_DownloadFirmware", nullptr), 0u);
}

TEST_F(Hygiene, PasswordsInURIsAreNotLogged) {
  writeFile("etc/torvex_fc_provider.dmp", "4,5,1\n" + (root / "var/log/trace.log").string());
  load();
  Http_Server server;
  server.put("new.fw", firmwareImage("2.02a2", "TVX16"));
  const std::string at = "://me:pass-word-1@127.0.0.1:" + std::to_string(server.port());
  installURI("http" + at + "/new.fw");
  installURI("http" + at + "/nothing.fw");
  installURI("http" + at);
  installURI("strange" + at + "/x");
  installURI("http://me:pass-word-1@127.0.0.1:bad/x");
  installURI("http://me:pass-word-1/x@127.0.0.1:1/y");
  for (const char* method : {"SetConfigTable", "GetConfigTable"}) {
    table(method, "http" + at + "/nothing.xml");
    table(method, "http" + at);
    table(method, "me:pass-word-1@127.0.0.1/x");
  }
  table("GetConfigTable", "../http" + at + "/x");
  const std::string texts = textsBelow(root);
  EXPECT_NE(texts.find("me:***@127.0.0.1"), std::string::npos);
  const std::size_t found = texts.find("pass-word-1");
  EXPECT_EQ(found, std::string::npos)
      << texts.substr(found - std::min<std::size_t>(found, 200), 220);
  for (const host::Instance& entry : instances("TVXHBA_LogEntry"))
    EXPECT_EQ(entry.text("RecordData").find("pass-word-1"), std::string::npos);
}

}  // namespace
}  // namespace tvx::test
