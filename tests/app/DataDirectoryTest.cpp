/*
 * Tests the two steps that give the client its data directory: Choose works out a path from an
 * explicit argument or the environment, and Create makes it on disk. The environment cases replace
 * XDG_DATA_HOME and HOME, which the whole process shares, through a scope guard that restores
 * them. The disk cases work below a scratch directory that the fixture makes afresh for each test
 * and removes afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/DataDirectory.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, removes) an environment variable for the test's scope and puts
// the previous value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
        // Copied before the change, since setenv or unsetenv may invalidate the pointer getenv
        // returned. An empty _old records that the variable did not exist, which differs from
        // existing with empty text.
        if (const char* old = std::getenv(_name.c_str())) _old = old;
        value ? ::setenv(_name.c_str(), value->c_str(), 1) : ::unsetenv(_name.c_str());
    }
    ~ScopedVariable() { _old ? ::setenv(_name.c_str(), _old->c_str(), 1) : ::unsetenv(_name.c_str()); }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory; the removal below clears what an earlier process with the same id may have
        // left.
        _base = fs::temp_directory_path() / ("kestrom-datadir-" + std::to_string(::getpid()));
        fs::remove_all(_base);
        fs::create_directories(_base);
    }
    void TearDown() override { fs::remove_all(_base); }
    const fs::path& Base() const { return _base; }

private:
    fs::path _base;
};

TEST_F(DataDirectoryTest, TheDefaultFollowsXdgDataHomeElseHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        std::optional<std::string> expected;  // nullopt: refused
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/xdg/data", "/home/u", "/xdg/data/kestrom"},
        {"XDG_DATA_HOME alone", "/xdg/data", std::nullopt, "/xdg/data/kestrom"},
        {"XDG_DATA_HOME unset", std::nullopt, "/home/u", "/home/u/.local/share/kestrom"},
        {"XDG_DATA_HOME empty", "", "/home/u", "/home/u/.local/share/kestrom"},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"both empty", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Both guards end with the loop iteration, so every row starts from the real environment.
        ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        ScopedVariable home("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(DataDirectory::Choose(std::nullopt), fs::path(*c.expected)) << c.name;
        } else {
            EXPECT_THROW(DataDirectory::Choose(std::nullopt), std::runtime_error) << c.name;
        }
        // Also runs for the rows where the environment offers nothing, so a given directory must
        // not depend on either variable.
        EXPECT_EQ(DataDirectory::Choose(fs::path("/given/dir")), fs::path("/given/dir")) << c.name << ": given wins";
    }
}

TEST_F(DataDirectoryTest, AGivenDirectoryIsMadeAbsoluteWithoutATrailingSeparator) {
    EXPECT_EQ(DataDirectory::Choose(fs::path("rel/dir")), fs::current_path() / "rel/dir");
    EXPECT_EQ(DataDirectory::Choose(fs::path("/a/b/")), fs::path("/a/b"));
    // The `.` is dropped and `c/..` cancels out, which leaves /a/b.
    EXPECT_EQ(DataDirectory::Choose(fs::path("/a/./c/../b")), fs::path("/a/b"));
}

TEST_F(DataDirectoryTest, CreatesTheDirectoryOwnerOnlyAndLeavesAnExistingOneAlone) {
    // "share" does not exist yet either, so Create has to make the parent as well.
    const fs::path directory = DataDirectory::Choose(Base() / "share" / "kestrom/");
    DataDirectory::Create(directory);
    ASSERT_TRUE(fs::is_directory(directory));
    // The mask keeps the nine read, write and execute bits, so a set-group-ID bit inherited from
    // the parent cannot upset the comparison with 0700.
    EXPECT_EQ(fs::status(directory).permissions() & fs::perms::all, fs::perms::owner_all);

    std::ofstream(directory / "kept") << "x";
    // Mode 0750 differs from the 0700 of a new directory, so a second Create that reset the mode
    // would be noticed.
    fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    DataDirectory::Create(directory);
    EXPECT_TRUE(fs::exists(directory / "kept"));
    EXPECT_EQ(fs::status(directory).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
        << "an existing directory keeps the mode its owner gave it";
}

TEST_F(DataDirectoryTest, APathThatCannotBeADirectoryIsRefusedNamingIt) {
    std::ofstream(Base() / "file") << "x";
    // Two different obstacles: the path itself is a regular file, or its parent is one.
    for (const fs::path& bad : {Base() / "file", Base() / "file" / "below"}) {
        try {
            DataDirectory::Create(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const std::runtime_error& refused) {
            EXPECT_NE(std::string(refused.what()).find(bad.string()), std::string::npos) << refused.what();
        }
    }
}

}  // namespace
