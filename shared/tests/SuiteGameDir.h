#pragma once
// The game directory that the tests of the suite's windows open every window over: the shipped
// data tree, a configuration, three levels with their data files, a server set and a rotation
// list, the game and the modules the windows start, on the recording platform. The launcher's
// and the dedicated server's module state are reset before and after each test.
#include "platform/FakePlatform.h"
#include "shared/KorvexConfig.h"
#include "shared/testing/GameDir.h"

#include "launcher/Launcher.h"
#include "modules/arenawarden/ModuleState.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kx::test {

class SuiteGameDir : public ::testing::Test {
protected:
    void SetUp() override {
        fake.current = g.path();
        fake.computer = "Bob";
        std::filesystem::copy(sourceDir() + "/korvex.wfd", g.file("korvex.wfd"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ConfigValues v;
        v.playerName = "Bob";
        v.defaultMap = "the airbase";
        v.gameName = "Bob's Game";
        v.shotDir = g.file("shots");
        v.gameSpy = g.file("gs/GameSpy.exe");
        writeConfig(g.path(), v);
        g.write("shots/.keep", "");
        g.touchProgram("gs/GameSpy.exe");
        g.writeLines("levels.nfo", {"12345the airbase1234:1", "12345the bunker1234:2", "12345dust valley1234:3"});
        for (const char* level : {"the airbase", "the bunker", "dust valley"}) {
            g.write(std::string("levels/") + level + "/data1.bin", "QFDATA1");
            g.write(std::string("levels/") + level + "/world.dat", "QFWORLD1");
        }
        g.writeLines("korvex.wfd/config/serversets/weekend.ini",
                     {"sv_name=Weekend", "sv_maxplayers=14", "sv_gametype=0", "sv_cycletime=45",
                      "sv_iscycling=TRUE", "sv_advertkx3=no", "sv_addmap=the airbase", ";<EOF>"});
        g.writeLines("korvex.wfd/config/cyclelists/weekend.nfo", {"the airbase", "the bunker"});
        g.touchProgram("Game.exe");
        for (const char* key : {"docklet", "prepdesk", "tidyup", "tunebench", "dresser", "quillroom", "seatfinder",
                                "matchopener", "arenawarden", "webshelf", "talkgate", "addonsmith"})
            g.touchProgram(std::string("korvex.wfd/modules/mod_") + key);
        fake.settings["Korvex|settings|dsmloadserverset"] = "NONE";
        fake.settings["LevelForge|configuration|firsttime"] = "YES";
        launcher::resetLauncher();
        arenawarden::resetModule();
    }

    void TearDown() override {
        // The windows go first, while the module state they refer to is still there.
        for (auto& w : owned) w.reset();
        owned.clear();
        launcher::resetLauncher();
        arenawarden::resetModule();
    }

public:
    // Keeps a window the test opened until the test ends.
    template <typename W>
    W* keep(std::unique_ptr<W> w) {
        W* raw = w.get();
        owned.emplace_back(std::move(w));
        return raw;
    }

    GameDir g{"Quell fort"};
    FakePlatform fake;
    std::vector<std::unique_ptr<QWidget>> owned;
};

} // namespace kx::test
