// Every installed program of the demo game directory started in a folder that has been removed
// (a shell or a file manager can leave one behind), with that folder as its game directory where
// it takes one: each says what happened in a box and ends by itself, never by a signal.
#include "shared/testing/EndToEnd.h"
#include "shared/testing/GameDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <unistd.h>

namespace {

using kx::test::jsonLines;

struct Expected {
    QString title, says;
    int exitCode;
};

// How each program meets the removed folder, by its command line ("GONE" stands for the folder).
struct Start {
    QStringList args;
    Expected expected;
};

const Expected kNoGameDirectory{"Critical Error.", "cannot be entered (Path not found)", 0};
const Expected kNoCurrentDirectory{"Critical Error.", "cannot be entered (The current directory no longer exists)", 0};

// A module given the folder, and given "." (which only the folder it runs in can resolve).
std::vector<Start> moduleRuns() { return {{{"GONE"}, kNoGameDirectory}, {{"."}, kNoCurrentDirectory}}; }

std::map<QString, std::vector<Start>> runsByProgram() {
    std::map<QString, std::vector<Start>> runs;
    // The launcher takes its game directory from the folder it runs in.
    runs["QFKorvex"] = {{{}, {"error.", "unable to find its game directory", 1}}};
    // Without a command line the set-up takes the folder two levels above the one it runs in.
    runs["mod_prepdesk"] = {{{}, {"error.", "The current directory no longer exists, 76", 1}}};
    // The look-up tool takes a host name and needs no folder: its own box for none.
    runs["mod_nameprobe"] = {{{}, {"Error.", "Could not retreive DNS Name", 0}}};
    for (const char* m : {"mod_addonsmith", "mod_arenawarden", "mod_docklet", "mod_dresser", "mod_matchopener",
                          "mod_quillroom", "mod_seatfinder", "mod_tidyup", "mod_tunebench", "mod_webshelf", "LVLSMITH"})
        runs[m] = moduleRuns();
    // The chat window needs only its start page of the folder, which the engine shows as missing
    // itself; a folder named from the one it runs in cannot be resolved at all.
    runs["mod_talkgate"] = {{{"."}, kNoCurrentDirectory}};
    runs["plg_orn"] = {{{"mapmaker; GONE"}, {"Critical Error.", "cannot be entered (Path not found, 76)", 0}}};
    return runs;
}

// The programs an installation holds: the launcher, the modules and the plug-in programs.
std::set<QString> installedPrograms(const QString& game) {
    std::set<QString> out{"QFKorvex"};
    for (const QString& folder : {game + "/korvex.wfd/modules", game + "/korvex.wfd/plugins"}) {
        QDirIterator it(folder, QDir::Files | QDir::Executable, QDirIterator::Subdirectories);
        while (it.hasNext()) out.insert(QFileInfo(it.next()).fileName());
    }
    return out;
}

QString programPath(const QString& game, const QString& name) {
    if (name == "QFKorvex") return game + "/QFKorvex";
    QDirIterator it(game + "/korvex.wfd", {name}, QDir::Files | QDir::Executable, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

TEST(RemovedDirectory, EveryProgramSaysWhatHappenedAndEndsBelow128) {
    const QString game = QString::fromStdString(kx::test::buildDir() + "/demo-game");
    ASSERT_TRUE(QFileInfo(game + "/QFKorvex").isExecutable()) << "no demo game directory at " << game.toStdString();
    kx::test::GameDir tmp;
    const QString root = QString::fromStdString(tmp.path());
    QDir().mkpath(root + "/runtime");
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString dialogs = root + "/dialogs.jsonl";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KORVEX_DIALOGS", dialogs);
    env.insert("KORVEX_DIALOG_ANSWERS", root + "/answers.txt");
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    env.insert("KORVEX_STANDIN_JOURNAL", root + "/journal.jsonl");
    env.insert("KORVEX_STANDIN_QUIT", "1");

    const auto runs = runsByProgram();
    const std::set<QString> installed = installedPrograms(game);
    std::set<QString> listed;
    for (const auto& [name, r] : runs) listed.insert(name);
    EXPECT_EQ(installed, listed) << "every program of the installation has its runs here";

    int n = 0;
    for (const auto& [name, programRuns] : runs) {
        for (const Start& run : programRuns) {
            const QString gone = root + "/gone " + QString::number(++n);
            QStringList args = run.args;
            for (QString& a : args) a.replace("GONE", gone);
            SCOPED_TRACE((name + " " + args.join(' ')).toStdString());
            ASSERT_TRUE(QDir().mkpath(gone));
            QFile(dialogs).remove();

            QProcess p;
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            // The program starts in the folder, which is gone before it runs a line of its own.
            const std::string folder = gone.toStdString();
            p.setChildProcessModifier([folder] {
                if (::chdir(folder.c_str()) != 0 || ::rmdir(folder.c_str()) != 0) ::_exit(125);
            });
            p.start(programPath(game, name), args);
            ASSERT_TRUE(p.waitForStarted(10000));
            if (!p.waitForFinished(30000)) {
                p.kill();
                p.waitForFinished(5000);
                ADD_FAILURE() << "still running: no end of its own";
                continue;
            }
            EXPECT_FALSE(QFileInfo::exists(gone));
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "ended by a signal";
            EXPECT_EQ(p.exitCode(), run.expected.exitCode);
            const auto boxes = jsonLines(dialogs);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0]["program"].toString(), name);
            EXPECT_EQ(boxes[0]["title"].toString(), run.expected.title);
            EXPECT_TRUE(boxes[0]["text"].toString().contains(run.expected.says))
                << boxes[0]["text"].toString().toStdString();
        }
    }
}

} // namespace
