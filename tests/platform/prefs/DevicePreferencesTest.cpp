/*
 * Checks that DevicePreferences brings typed values back after a restart, a failed write or a
 * damaged file, and that its files admit only their owner. The persistence tests write through one
 * store object and read through a new one on the same directory, so the answers come from the disk
 * and not from memory. Work that needs a process of its own, to end it abruptly or to limit its
 * file size, runs in a forked child, and the parent then examines what is left on disk.
 */
#include "platform/prefs/DevicePreferences.h"

#include "engine/core/Application.h"
#include "engine/core/Singletons.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::DevicePreferences;
namespace fs = std::filesystem;

class DevicePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and
        // _root is taken from it only after the call.
        std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        // Only the name is set here; the directory does not exist yet, so a store that saves into
        // it has to create it.
        _dir = _root / "data";
    }
    void TearDown() override {
        engine::Singletons::ResetAll();
        // With an error_code, remove_all reports a failure instead of throwing, so a failed
        // cleanup does not fail the test.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    // Runs `body` in a child process that ends without running any destructor, as a
    // killed or crashed process would.
    static void InChildProcess(const std::function<void()>& body) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child is a copy of the whole test program and must never return from this block, or
        // it would go on to run the remaining tests a second time. Expectations that fail in the
        // child stay in its own memory; the parent learns of trouble only through the exit status,
        // 2 for an exception that escapes the body.
        if (pid == 0) {
            try {
                body();
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has
        // to fail here first.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    // Replaces the whole content and closes the file on return. The parent directory must already
    // exist.
    static void WriteFile(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Returns only the permission bits of owner, group and others, without the file type. If stat
    // fails, the expectation reports it and the zeroed struct yields 0.
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 0777;
    }

    fs::path _root;
    fs::path _dir;
};

// One case of the restart test: `set` runs in the child and `check` runs on a new store in the
// parent. `key` only labels failures, so the lambdas name their key again.
struct Stored {
    std::string key;
    std::function<void(DevicePreferences&)> set;
    std::function<void(const DevicePreferences&)> check;
};

TEST_F(DevicePreferencesTest, TypedValuesSurviveAProcessRestart) {
    // The rows share one store and one save, so their keys must differ. The values are ones a text
    // format easily loses: quotes, backslashes, control characters and a two-byte UTF-8 letter,
    // the ends of the int range, a fraction with no exact binary form, a whole float that could
    // come back as an int, and infinity and NaN, for which JSON has no literal.
    const std::vector<Stored> table = {
        {"plain", [](auto& p) { p.SetString("plain", "ticket-abc"); },
         [](const auto& p) { EXPECT_EQ(p.GetString("plain"), "ticket-abc"); }},
        {"empty text", [](auto& p) { p.SetString("empty text", ""); },
         [](const auto& p) {
             // An empty string counts as a stored value, so the default must not take its place.
             EXPECT_TRUE(p.HasKey("empty text"));
             EXPECT_EQ(p.GetString("empty text", "default"), "");
         }},
        {"json-looking", [](auto& p) { p.SetString("json-looking", "{\"a\":[1,\"\\\"\"]}\n\t\xD0\xB4"); },
         [](const auto& p) { EXPECT_EQ(p.GetString("json-looking"), "{\"a\":[1,\"\\\"\"]}\n\t\xD0\xB4"); }},
        {"int min", [](auto& p) { p.SetInt("int min", INT_MIN); },
         [](const auto& p) { EXPECT_EQ(p.GetInt("int min"), INT_MIN); }},
        {"int max", [](auto& p) { p.SetInt("int max", INT_MAX); },
         [](const auto& p) { EXPECT_EQ(p.GetInt("int max"), INT_MAX); }},
        {"float tenth", [](auto& p) { p.SetFloat("float tenth", 0.1f); },
         [](const auto& p) { EXPECT_EQ(p.GetFloat("float tenth"), 0.1f); }},
        {"float whole", [](auto& p) { p.SetFloat("float whole", 1.0f); },
         [](const auto& p) { EXPECT_EQ(p.GetFloat("float whole", 7.0f), 1.0f); }},
        {"float inf", [](auto& p) { p.SetFloat("float inf", -INFINITY); },
         [](const auto& p) { EXPECT_EQ(p.GetFloat("float inf"), -INFINITY); }},
        {"float nan", [](auto& p) { p.SetFloat("float nan", NAN); },
         [](const auto& p) { EXPECT_TRUE(std::isnan(p.GetFloat("float nan"))); }},
        {"overwritten", [](auto& p) { p.SetInt("overwritten", 5), p.SetString("overwritten", "now text"); },
         [](const auto& p) {
             EXPECT_EQ(p.GetString("overwritten"), "now text");
             // A key holds one value of one type: storing the text removed the 5, so the int
             // getter falls back to -1.
             EXPECT_EQ(p.GetInt("overwritten", -1), -1);
         }},
    };

    InChildProcess([&] {
        DevicePreferences prefs(_dir);
        for (const auto& row : table) row.set(prefs);
        prefs.Save();
    });

    DevicePreferences reloaded(_dir);
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        row.check(reloaded);
    }
}

TEST_F(DevicePreferencesTest, AbsentKeysAndOtherTypesAnswerTheDefault) {
    DevicePreferences prefs(_dir);
    prefs.SetInt("number", 3);
    prefs.SetString("text", "3");
    prefs.SetFloat("float", 3.0f);

    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
    EXPECT_EQ(prefs.GetString("missing", "d"), "d");
    EXPECT_EQ(prefs.GetFloat("missing", 0.5f), 0.5f);
    // From here on the keys exist but hold another type. Getters do not convert: neither the text
    // "3" nor the float 3.0f is read as the int 3, and the int 3 is not read as a float or a text.
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    EXPECT_EQ(prefs.GetFloat("number", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("number", "d"), "d");
    EXPECT_FALSE(prefs.HasKey("missing"));
}

TEST_F(DevicePreferencesTest, OnlySaveReachesTheDiskAndDeletesPersist) {
    {
        DevicePreferences prefs(_dir);
        prefs.SetString("a", "1");
        prefs.SetString("b", "2");
        prefs.SetString("c", "3");
        prefs.Save();
        // These two changes come after the save, so they live only in this object. The next block
        // still finds "a" and does not find "unsaved", which shows that destroying a store does
        // not save it.
        prefs.SetString("unsaved", "x");
        prefs.DeleteKey("a");
    }
    {
        DevicePreferences prefs(_dir);
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("unsaved"));
        prefs.DeleteKey("a");
        prefs.Save();
    }
    {
        DevicePreferences prefs(_dir);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetString("b"), "2");
        // "b" and "c" outlived the removal of "a"; clearing the store and saving must remove them
        // from the file as well.
        prefs.DeleteAll();
        prefs.Save();
    }
    DevicePreferences prefs(_dir);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
}

TEST_F(DevicePreferencesTest, FilesAreForTheOwnerOnly) {
    // With a mask of 0 the system filters out no permission bits, so the mode measured below is
    // the one the store itself chose. The mask belongs to the whole process, so the old one is put
    // back after the save.
    const mode_t old = ::umask(0);
    fs::create_directories(_dir);
    fs::permissions(_dir, fs::perms::all);
    // A temporary file left open to everyone by an earlier crash must not pass its mode on.
    WriteFile(_dir / (std::string(DevicePreferences::FILE_NAME) + ".tmp"), "partial");
    fs::permissions(_dir / (std::string(DevicePreferences::FILE_NAME) + ".tmp"), fs::perms::all);

    DevicePreferences prefs(_dir);
    prefs.SetString("TICKET_KEY", "secret");
    prefs.Save();
    ::umask(old);

    EXPECT_EQ(Mode(prefs.FilePath()), 0600u);

    // Neither level exists yet, so the save has to create both. It writes a file even though no
    // value was set.
    const fs::path fresh = _root / "fresh" / "nested";
    DevicePreferences created(fresh);
    created.Save();
    EXPECT_EQ(Mode(fresh), 0700u);
    EXPECT_EQ(Mode(created.FilePath()), 0600u);
}

struct DamagedDisk {
    const char* name;
    const char* mainFile;       // nullptr: absent
    const char* tempFile;       // nullptr: absent
    const char* expectedValue;  // nullptr: the key is absent after loading
};

TEST_F(DevicePreferencesTest, DamagedFilesLoadAsTheLastGoodStateOrEmpty) {
    // The store itself produces the good text, so the table need not repeat its layout. The string
    // must outlive the table, which keeps a pointer into it.
    const std::string good = [&] {
        DevicePreferences prefs(_root / "model");
        prefs.SetString("k", "good");
        prefs.Save();
        std::ifstream in(prefs.FilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    // A torn temporary file is never taken as data, whether or not a main file lies beside it.
    // Text that does not parse, or parses to the wrong shape, counts as no value and must not make
    // loading throw.
    const std::vector<DamagedDisk> table = {
        {"torn temporary beside a good file", good.c_str(), "{\"k\":{\"s\":\"ha", "good"},
        {"torn temporary and no file yet", nullptr, "{\"k\":{\"s\":\"ha", nullptr},
        {"truncated file", "{\"k\":{\"s\":\"go", nullptr, nullptr},
        {"not an object", "[1,2]", nullptr, nullptr},
        {"empty file", "", nullptr, nullptr},
        {"entry of unknown shape", "{\"k\":{\"x\":1},\"j\":5}", nullptr, nullptr},
    };

    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The row's name becomes its directory, so names must be distinct and valid as file names.
        const fs::path dir = _root / row.name;
        fs::create_directories(dir);
        // A null pointer leaves the file absent, while "" creates an empty one; these are
        // different cases.
        if (row.mainFile) WriteFile(dir / DevicePreferences::FILE_NAME, row.mainFile);
        if (row.tempFile) WriteFile(dir / (std::string(DevicePreferences::FILE_NAME) + ".tmp"), row.tempFile);

        DevicePreferences prefs(dir);
        if (row.expectedValue) {
            EXPECT_EQ(prefs.GetString("k"), row.expectedValue);
        } else {
            EXPECT_FALSE(prefs.HasKey("k"));
        }
        // The store stays usable and the next save repairs the disk.
        prefs.SetString("after", "ok");
        prefs.Save();
        EXPECT_EQ(DevicePreferences(dir).GetString("after"), "ok");
    }
}

TEST_F(DevicePreferencesTest, ASaveTornByTheDiskLeavesTheLastGoodFile) {
    {
        DevicePreferences prefs(_dir);
        prefs.SetString("k", "old");
        prefs.Save();
    }
    const auto goodSize = fs::file_size(_dir / DevicePreferences::FILE_NAME);

    // The disk takes only part of the new text: the write stops half-way, as it does when
    // the device fills up or the process dies in the middle of writing.
    InChildProcess([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for each file this child writes and leaves the parent alone. If the good
        // file has 100 bytes, the limit is 116, far below the 65536 characters of the new value.
        // With SIGXFSZ ignored, the oversized write returns an error instead of killing the child.
        const rlimit limit{goodSize + 16, goodSize + 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
        DevicePreferences prefs(_dir);
        prefs.SetString("k", std::string(64 * 1024, 'n'));
        try {
            // Only a system_error ends the child with 0. A save that returns gives 5, a limit that
            // could not be set gives 4, and another exception gives 2 through InChildProcess.
            prefs.Save();
        } catch (const std::system_error&) {
            ::_exit(0);
        }
        ::_exit(5);
    });

    DevicePreferences prefs(_dir);
    EXPECT_EQ(prefs.GetString("k"), "old");
    // A failed save must also remove its own partial temporary file.
    EXPECT_FALSE(fs::exists(_dir / (std::string(DevicePreferences::FILE_NAME) + ".tmp")));
}

TEST_F(DevicePreferencesTest, TheProcessWideStoreFollowsItsDirectory) {
    // Without a directory of its own it lives under the application's data path.
    engine::Application::SetPersistentDataPath((_root / "app").string());
    EXPECT_EQ(DevicePreferences::Instance().FilePath(), _root / "app" / DevicePreferences::FILE_NAME);
    engine::Application::SetPersistentDataPath("");
    // The existing instance already has its directory. Dropping it makes the next call look at the
    // data path again, which is now empty, and so it throws.
    DevicePreferences::ResetInstance();
    EXPECT_THROW(DevicePreferences::Instance(), std::logic_error);

    DevicePreferences::SetDirectory(_dir);
    DevicePreferences::Instance().SetInt("USER_ID_KEY", 7);
    DevicePreferences::Instance().Save();
    EXPECT_EQ(&DevicePreferences::Instance(), &DevicePreferences::Instance());

    // Changing the directory also changes the contents: the 7 does not follow to "other", and it
    // is back once the first directory is set again, because it was saved there.
    DevicePreferences::SetDirectory(_root / "other");
    EXPECT_FALSE(DevicePreferences::Instance().HasKey("USER_ID_KEY"));
    DevicePreferences::SetDirectory(_dir);
    EXPECT_EQ(DevicePreferences::Instance().GetInt("USER_ID_KEY"), 7);
}

}  // namespace
