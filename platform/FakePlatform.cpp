/*
 * A test double for the platform: the constructor installs it as the active platform and the
 * destructor puts the earlier one back. Most overrides log one line to calls and store their
 * arguments, then answer from queues or maps that the test fills, or from fixed defaults. Registry
 * handles index openKeys_, which maps each handle to a "hive|lower subkey" path in registry. Only
 * sleepMs and advance move the clock, so timing depends only on the test.
 */
#include "platform/FakePlatform.h"

#include <algorithm>

#include "core/Files.h"
#include "core/RunError.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace kx {

namespace {

// Joins with commas and no spaces, e.g. {"a","b"} gives "a,b"; an empty vector gives an empty
// string.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += v[i];
    }
    return out;
}

// Folds ASCII only; other bytes, such as UTF-8 sequences, stay as they are. Registry paths and
// value names pass through this so lookups ignore case.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The full hive name is the first part of every registry map key; a value outside the enum gives
// an empty string.
const char* hiveName(Hive h) {
    switch (h) {
    case Hive::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case Hive::CurrentUser: return "HKEY_CURRENT_USER";
    case Hive::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case Hive::Users: return "HKEY_USERS";
    }
    return "";
}

} // namespace

// Keeps the platform it replaced so the destructor can restore it; nested fakes therefore unwind
// in reverse order.
FakePlatform::FakePlatform() : clock(QDateTime(QDate(2026, 12, 10), QTime(12, 0, 0))) {
    previous_ = setPlatform(this);
}

FakePlatform::~FakePlatform() { setPlatform(previous_); }

// The title is logged as shown, so an empty title becomes the program name. Unscripted, the low
// three style bits pick the buttons: a YesNo box answers No and any other box answers Ok.
int FakePlatform::msgBox(const std::string& text, int style, const std::string& title) {
    const std::string shown = title.empty() ? programName() : title;
    boxes.push_back({text, style, shown});
    calls.push_back("msgBox(" + text + "|" + std::to_string(style) + "|" + shown + ")");
    if (!boxAnswers.empty()) {
        int a = boxAnswers.front();
        boxAnswers.pop_front();
        return a;
    }
    return (style & 7) == box::YesNo ? box::No : box::Ok;
}

// A nullopt answer returns an empty string, as a cancel does. typed is recorded but does not
// change the answer.
std::string FakePlatform::inputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText, Typed typed) {
    inputs.push_back({prompt, title, defaultText, typed});
    calls.push_back("inputBox(" + prompt + "|" + title + "|" + defaultText + ")");
    if (!inputAnswers.empty()) {
        auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a.value_or(std::string());
    }
    return defaultText;
}

void FakePlatform::startProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workDir, int windowStyle) {
    // The call is logged before any check, so a failed start appears in calls but never in starts.
    calls.push_back("start(" + program + "|" + joined(args) + "|" + workDir + ")");
    // The lookup uses the exact program string and runs before the NUL and existence checks, so a
    // scripted failure takes precedence over them.
    auto f = failingStarts.find(program);
    if (f != failingStarts.end()) throw RunError(f->second);
    // As the real start: a NUL would cut the text, so nothing starts.
    auto holdsNul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    if (holdsNul(program) || holdsNul(workDir) || std::any_of(args.begin(), args.end(), holdsNul))
        throw RunError(err::BadFileName);
    // Finds the program as the real start does: its name ignoring case, a missing "x.exe" as "x".
    if (checkProgramExists && programFile(program).empty()) throw RunError(err::FileNotFound);
    // Only a start that passed every check reaches here.
    starts.push_back({program, args, workDir, windowStyle});
}

int FakePlatform::shellOpen(const std::string& target) {
    calls.push_back("shellOpen(" + target + ")");
    shellOpens.push_back(target);
    return shellOpenResult;
}

void FakePlatform::openInEditor(const std::string& file) {
    calls.push_back("editor(" + file + ")");
    editorOpens.push_back(file);
}

void FakePlatform::openFolder(const std::string& folder) {
    calls.push_back("folder(" + folder + ")");
    folderOpens.push_back(folder);
}

// Throwing ProgramEnded unwinds the test's call instead of exiting; endCode stays -1 if this never
// runs.
void FakePlatform::endProgram(int exitCode) {
    calls.push_back("end(" + std::to_string(exitCode) + ")");
    endCode = exitCode;
    throw ProgramEnded{exitCode};
}

std::string FakePlatform::getSetting(const std::string& app, const std::string& section,
                                     const std::string& key) {
    calls.push_back("getSetting(" + app + "|" + section + "|" + key + ")");
    // Uses the same "app|section|key" form as saveSetting; a missing setting and a stored empty
    // value both give "".
    auto it = settings.find(app + "|" + section + "|" + key);
    return it == settings.end() ? std::string() : it->second;
}

void FakePlatform::saveSetting(const std::string& app, const std::string& section,
                               const std::string& key, const std::string& value) {
    calls.push_back("saveSetting(" + app + "|" + section + "|" + key + "|" + value + ")");
    settings[app + "|" + section + "|" + key] = value;
}

long FakePlatform::regOpenKey(Hive hive, const std::string& subKey, RegKey& key) {
    // The path is lowercased but the logged line keeps the caller's case. Opening fails unless the
    // path is already in registry. Handles count up from 0x100 and are never reused.
    const std::string path = std::string(hiveName(hive)) + "|" + lower(subKey);
    calls.push_back("regOpenKey(" + std::string(hiveName(hive)) + "|" + subKey + ")");
    if (!registry.count(path)) return reg::FileNotFound;
    key = nextKey_++;
    openKeys_[key] = path;
    return reg::Success;
}

long FakePlatform::regCreateKey(Hive hive, const std::string& subKey, RegKey& key) {
    const std::string path = std::string(hiveName(hive)) + "|" + lower(subKey);
    calls.push_back("regCreateKey(" + std::string(hiveName(hive)) + "|" + subKey + ")");
    // operator[] adds an empty key only when it is absent, so creating an existing key opens it
    // with its values intact.
    registry[path];
    key = nextKey_++;
    openKeys_[key] = path;
    return reg::Success;
}

long FakePlatform::regQueryValue(RegKey key, const std::string& name, std::uint32_t& type,
                                 std::string& data) {
    calls.push_back("regQueryValue(" + name + ")");
    auto k = openKeys_.find(key);
    if (k == openKeys_.end()) return reg::InvalidHandle;
    // If a test erased this path from registry, operator[] recreates it empty and the lookup
    // reports FileNotFound.
    auto& values = registry[k->second].values;
    auto v = values.find(lower(name));
    if (v == values.end()) return reg::FileNotFound;
    type = v->second.first;
    data = v->second.second;
    return reg::Success;
}

long FakePlatform::regSetString(RegKey key, const std::string& name, const std::string& value) {
    calls.push_back("regSetString(" + name + "|" + value + ")");
    auto k = openKeys_.find(key);
    if (k == openKeys_.end()) return reg::InvalidHandle;
    // Replaces any earlier value of that name, whatever its type.
    registry[k->second].values[lower(name)] = {reg::Sz, value};
    return reg::Success;
}

long FakePlatform::regSetDword(RegKey key, const std::string& name, std::uint32_t value) {
    calls.push_back("regSetDword(" + name + "|" + std::to_string(value) + ")");
    auto k = openKeys_.find(key);
    if (k == openKeys_.end()) return reg::InvalidHandle;
    // Stores the value little-endian: 0x01020304 becomes the bytes 04 03 02 01.
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char((value >> (8 * i)) & 0xFF);
    registry[k->second].values[lower(name)] = {reg::Dword, bytes};
    return reg::Success;
}

long FakePlatform::regCloseKey(RegKey key) {
    calls.push_back("regCloseKey");
    // erase returns the number of removed entries, so a second close of the same handle gives
    // InvalidHandle.
    return openKeys_.erase(key) ? reg::Success : reg::InvalidHandle;
}

std::vector<TopWindow> FakePlatform::topWindows() {
    calls.push_back("topWindows");
    // Titles are cut to 255 bytes in the copy only; windows keeps the full titles.
    std::vector<TopWindow> out = windows;
    for (auto& w : out)
        if (w.title.size() > 255) w.title.resize(255);
    return out;
}

bool FakePlatform::closeWindow(std::uint64_t id) {
    calls.push_back("closeWindow(" + std::to_string(id) + ")");
    // Every request is recorded, even one that closes nothing. With closing enabled, the first
    // matching window is removed, and true is returned even when no id matched.
    closedWindows.push_back(id);
    if (!windowsCloseOnRequest) return false;
    for (auto it = windows.begin(); it != windows.end(); ++it)
        if (it->id == id) {
            windows.erase(it);
            break;
        }
    return true;
}

bool FakePlatform::trayAdd(const std::string& iconPath, const std::string& tooltip,
                           std::function<void(int)> onMouse) {
    calls.push_back("trayAdd(" + iconPath + "|" + tooltip + ")");
    trayShown = true;
    trayIcon = iconPath;
    trayTooltip = tooltip;
    // The handler is kept so trayMouse can call it; after trayRemove clears it, trayMouse does
    // nothing.
    trayHandler = std::move(onMouse);
    return true;
}

void FakePlatform::trayRemove() {
    calls.push_back("trayRemove");
    trayShown = false;
    trayHandler = nullptr;
}

int FakePlatform::socketsStart() {
    calls.push_back("socketsStart");
    return socketsStartResult;
}

int FakePlatform::socketsStop() {
    calls.push_back("socketsStop");
    return socketsStopResult;
}

std::vector<std::string> FakePlatform::resolveIPv4(const std::string& host) {
    calls.push_back("resolve(" + host + ")");
    // An empty host is still logged, but it returns no addresses without a dns lookup.
    if (host.empty()) return {};
    auto it = dns.find(host);
    return it == dns.end() ? std::vector<std::string>{} : it->second;
}

bool FakePlatform::isReachable(const std::string& ipv4) {
    calls.push_back("reachable(" + ipv4 + ")");
    auto it = reachable.find(ipv4);
    // An address that is not listed counts as unreachable.
    return it != reachable.end() && it->second;
}

std::string FakePlatform::computerName() {
    calls.push_back("computerName");
    return computer;
}

// Not logged; only sleepMs and advance change the clock.
QDateTime FakePlatform::now() { return clock; }

void FakePlatform::sleepMs(int ms) {
    calls.push_back("sleep(" + std::to_string(ms) + ")");
    sleeps.push_back(ms);
    // Moving the clock lets a loop that waits on now() finish without real time passing.
    advance(ms);
}

void FakePlatform::doEvents() {
    calls.push_back("doEvents");
    // A test can change state here while the program is in the middle of a loop.
    if (onDoEvents) onDoEvents();
}

// Not logged; once the queue is empty every call gives 0.0.
double FakePlatform::random() {
    if (randoms.empty()) return 0.0;
    double r = randoms.front();
    randoms.pop_front();
    return r;
}

std::string FakePlatform::currentDir() { return current; }

void FakePlatform::setCurrentDir(const std::string& dir) {
    calls.push_back("chdir(" + dir + ")");
    struct stat st{};
    // Checks the real file system, but does not change the process's directory; a missing path or
    // a file leaves current unchanged.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw RunError(err::PathNotFound);
    current = dir;
}

std::vector<std::string> FakePlatform::drives() { return driveList; }

} // namespace kx
