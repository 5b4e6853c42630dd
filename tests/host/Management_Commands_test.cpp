// `tvxcim wwn`, `bootcode` and `dump` as a person uses them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "Simulated_Program.h"

namespace tvx::host {
namespace {

using nlohmann::json;

constexpr const char* port = "10:00:02:54:56:0C:41:10";
constexpr const char* digits = "10000254560C4110";

class ManagementCommandsTest : public test::Simulated_Program {
 protected:
  test::Outcome tool(const std::string& words) {
    return run("--sim --root " + m_Temporary.string() + " " + words,
               "TVX_SIM_STATE=" + (m_Temporary / "state.json").string());
  }
  json toolJson(const std::string& words) { return json::parse(tool("--json " + words).out); }
  /// The names of one kind.
  json names(const std::string& kind) {
    const json shown = toolJson(std::string("wwn show ") + port);
    for (const json& row : shown["wwns"]["names"]) {
      if (row["kind"] == kind) {
        return row;
      }
    }
    return {};
  }
};

TEST_F(ManagementCommandsTest, NamesAreShownByKind) {
  const test::Outcome shown = tool(std::string("wwn show ") + port);
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(lines(shown.out), 7u) << shown.out;
  EXPECT_NE(shown.out.find("current"), std::string::npos);
  EXPECT_NE(shown.out.find("10:00:02:54:56:0c:41:10"), std::string::npos);
  EXPECT_NE(shown.out.find("can change: "), std::string::npos);
  EXPECT_EQ(names("configured")["note"], "none");
  EXPECT_EQ(names("configured")["wwpn"], "");
  EXPECT_EQ(names("current")["wwpn"], "10:00:02:54:56:0c:41:10");
}

TEST_F(ManagementCommandsTest, NamesAreSetAndRestored) {
  const test::Outcome set =
      tool(std::string("wwn set ") + digits + " 10:00:00:00:00:00:0b:01 2000000000000B01");
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.out.find(std::string(port) + ": new names 10:00:00:00:00:00:0B:01 "
                                             "20:00:00:00:00:00:0B:01: "),
            0u)
      << set.out;
  // The next process is a reboot to the simulated host: the port has its new name.
  EXPECT_EQ(tool(std::string("wwn show ") + port).exitCode, 6);
  const test::Outcome restored = tool("wwn restore 1000000000000B01");
  EXPECT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_NE(restored.out.find("factory names: "), std::string::npos) << restored.out;
  EXPECT_EQ(names("current")["wwpn"], "10:00:02:54:56:0c:41:10");
}

TEST_F(ManagementCommandsTest, NamesThatAreNoneAreRefused) {
  const test::Outcome refused = tool(std::string("wwn set ") + port + " 1234 2000000000000B01");
  EXPECT_EQ(refused.exitCode, 8);
  EXPECT_NE(refused.err.find("'1234' is no World Wide Name"), std::string::npos) << refused.err;
  EXPECT_EQ(tool("wwn show 1000000000000FFF").exitCode, 6);
  EXPECT_EQ(tool("wwn").exitCode, 2);
}

TEST_F(ManagementCommandsTest, BootCodeIsSwitched) {
  const std::string on = std::string("bootcode on ") + port;
  EXPECT_EQ(tool(on).out, std::string(port) + ": boot code is on (0)\n");
  EXPECT_EQ(toolJson(std::string("bootcode status ") + port)["bootcode"]["state"], 1);
  EXPECT_EQ(tool(std::string("bootcode off ") + port).exitCode, 0);
  EXPECT_EQ(tool(std::string("bootcode status ") + port).out,
            std::string(port) + ": boot code is off (0)\n");
}

TEST_F(ManagementCommandsTest, DumpsAreMadeListedKeptAndRemoved) {
  const std::string behind = std::string(" ") + port;
  const json before = toolJson("dump list" + behind)["dumps"];
  EXPECT_EQ(tool("dump create" + behind).out, std::string(port) + ": a dump was written (0)\n");
  const json dumps = toolJson("dump list" + behind)["dumps"];
  EXPECT_EQ(dumps["files"].size(), before["files"].size() + 1);
  EXPECT_EQ(tool("dump keep" + behind + " 3").out,
            std::string(port) + ": at most 3 dumps are kept (0)\n");
  EXPECT_EQ(toolJson("dump list" + behind)["dumps"]["keep"], 3);
  EXPECT_EQ(tool("dump keep" + behind + " 21").exitCode, 2);
  EXPECT_EQ(tool("dump delete" + behind).exitCode, 0);
  EXPECT_EQ(tool("dump list" + behind).out, std::string(port) + ": no dumps\n");
}

// --- Frame tagging

class TagCommandsTest : public ManagementCommandsTest {
 protected:
  TagCommandsTest() {
    std::filesystem::create_directories(m_Temporary / "dumps");
    std::filesystem::create_directories(m_Temporary / "tmp");
    std::ofstream(m_Temporary / "host.json")
        << R"({"cards": [{"ports": [{"wwpn": "10000254560C4110", "dumps": {"directory": ")" +
               (m_Temporary / "dumps").string() +
               R"("}, "qos": {"flag": 5, "entries": [{"source": "10000254560C4110",
                  "target": "500C0FF12A001001", "tag": 3}]}}]},
               {"ports": [{"wwpn": "10000254560C4111", "dumps": {"directory": "/no/such/folder"},
                  "qos": {"entries": [{"source": "10000254560C4111",
                  "target": "500C0FF12A001001", "tag": 4}]}}]}]})";
  }
  test::Outcome tags(const std::string& words, const std::string& library = "libtvsdm.so") {
    return run("--sim=" + (m_Temporary / "host.json").string() + " --root " + m_Temporary.string() +
                   (library.empty() ? "" : " --preload " + library) + " tags " + words,
               "TVX_SIM_STATE=" + (m_Temporary / "state.json").string());
  }
  std::string of(const std::string& command, const std::string& rest = "") {
    return command + " " + port + (rest.empty() ? "" : " " + rest);
  }
};

TEST_F(TagCommandsTest, FlagIsShownAndSet) {
  EXPECT_EQ(tags(of("flag")).out, std::string(port) + ": the flag is 5 (0)\n");
  EXPECT_EQ(tags(of("flag", "7")).out, std::string(port) + ": the flag is now 7 (0)\n");
  const json shown = json::parse(tags(of("flag", "--json")).out);
  EXPECT_EQ(shown["command"], "tags flag");
  EXPECT_EQ(shown["tags"]["flag"], 7);
  EXPECT_EQ(shown["tags"]["wwpn"], port);
  EXPECT_EQ(tags(of("flag", "many")).exitCode, 2);
}

TEST_F(TagCommandsTest, TableGoesToAFileAndBack) {
  const std::string file = (m_Temporary / "dumps/table.xml").string();
  EXPECT_EQ(tags(of("get", "table.xml")).out,
            std::string(port) + ": the table is in " + file + " (0)\n");
  std::ifstream stream(file);
  std::string text((std::istreambuf_iterator<char>(stream)), {});
  ASSERT_NE(text.find("<tag>3</tag>"), std::string::npos) << text;
  text.replace(text.find("<tag>3</tag>"), 12, "<tag>9</tag>");
  std::ofstream(m_Temporary / "new.xml") << text;
  EXPECT_EQ(tags(of("set", (m_Temporary / "new.xml").string())).exitCode, 0);
  const json again = json::parse(tags(of("get", "again.xml --json")).out);
  EXPECT_EQ(again["tags"]["file"], (m_Temporary / "dumps/again.xml").string());
  std::ifstream second(m_Temporary / "dumps/again.xml");
  const std::string changed((std::istreambuf_iterator<char>(second)), {});
  EXPECT_NE(changed.find("<tag>9</tag>"), std::string::npos) << changed;
}

TEST_F(TagCommandsTest, WhatDoesNotWorkIsToldInWords) {
  const test::Outcome without = tags(of("flag"), "");
  EXPECT_EQ(without.exitCode, 9);
  EXPECT_NE(without.out.find("--preload opens one (1)"), std::string::npos) << without.out;
  EXPECT_EQ(
      tags(of("get", "../table.xml")).out,
      std::string(port) + ": the name leads out of the folder of the tables, or is empty (4097)\n");
  EXPECT_EQ(tags(of("set", "/no/such/file")).out,
            std::string(port) + ": there is no such file (4107)\n");
  const test::Outcome unwritten = tags("get 10000254560C4111 table.xml");
  EXPECT_EQ(unwritten.exitCode, 10);
  EXPECT_NE(unwritten.err.find("could not be written to '/no/such/folder/table.xml'"),
            std::string::npos)
      << unwritten.err;
  EXPECT_EQ(tags(of("get", "http://me:pass-word-1@host/x")).exitCode, 8);
  const test::Outcome unopened = tags(of("flag"), "libnosuch.so");
  EXPECT_EQ(unopened.exitCode, 3);
  EXPECT_NE(unopened.err.find("--preload: libnosuch.so"), std::string::npos) << unopened.err;
}

// --- What the program leaves behind and says

TEST_F(ManagementCommandsTest, NoFileIsWritableByAll) {
  const test::Outcome ran = test::runShell(
      "umask 0; cd " + m_Temporary.string() + "; export TMPDIR=" + m_Temporary.string() +
      "; unset TVX_ROOT TVX_SIM_STATE TVX_SIM_SCENARIO; " TVXCIM " --sim bootcode on " + port +
      " && " TVXCIM " --sim log path " + (m_Temporary / "trace.log").string());
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Temporary)) {
    const auto open = entry.status().permissions() & std::filesystem::perms::others_write;
    EXPECT_TRUE(!entry.is_regular_file() || open == std::filesystem::perms::none) << entry.path();
    files += entry.is_regular_file() ? 1U : 0U;
  }
  EXPECT_GE(files, 4U);
}

TEST_F(ManagementCommandsTest, PasswordsAreNotPrinted) {
  const std::string uri = "http://me:pass-word-1@127.0.0.1:1/x";
  for (const std::string& words :
       {std::string("firmware install ") + port + " " + uri,
        std::string("--json firmware install ") + port + " " + uri,
        std::string("tags set ") + port + " " + uri, std::string("tags get ") + port + " " + uri,
        "cm TVXHBA_SoftwareInstallationService InstallFromURI URI=" + uri}) {
    const test::Outcome ran = tool(words);
    EXPECT_EQ((ran.out + ran.err).find("pass-word-1"), std::string::npos) << ran.out << ran.err;
  }
}

}  // namespace
}  // namespace tvx::host
