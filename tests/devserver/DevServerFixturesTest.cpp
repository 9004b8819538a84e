/*
 * Checks the dev server's data folder by loading it with Fixtures::Load and passing the contents
 * through the client's own record parsers, so data the client couldn't read fails here. The first
 * tests cover answers, chat events, battle steps, the world archive and the version document as
 * shipped. AnswerFilesTest works on a temporary copy of the folder, adds files to it and loads it
 * again to check how files combine and which are refused. Refusals are expected as a
 * std::runtime_error whose text names the procedure, topic or file at fault.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/Fixtures.h"
#include "devserver/WorldArchive.h"
#include "net/api/BaseResponse.h"
#include "net/api/ChatEventsResponse.h"
#include "net/api/RecordJson.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/ServerCatalogue.h"
#include "net/api/ServerMessageException.h"
#include "net/api/WorldConfigResponse.h"

namespace {

namespace json = boost::json;
using devserver::Fixtures;

// Inflates a whole raw deflate stream in rounds of up to 4096 bytes. The loop runs while zlib
// reports Z_OK; a truncated or corrupt stream ends it with another status, which fails the
// Z_STREAM_END check instead of looping forever.
std::string RawInflate(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data with a 32 KB window and no zlib
    // header or checksum.
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    std::string out;
    char chunk[4096];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the space left over, so the difference is what this round produced; the
        // last round usually fills just part of the chunk.
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    EXPECT_EQ(status, Z_STREAM_END);
    return out;
}

// Looks among the requests first and then the direct procedures, by exact name. Returns null when
// neither list has it, so callers assert before using the result.
const ServerCatalogue::Procedure* FindProcedure(std::string_view name) {
    for (const auto* list : {&ServerCatalogue::Requests(), &ServerCatalogue::DirectProcedures()})
        for (const auto& procedure : *list)
            if (procedure.Name == name) return &procedure;
    return nullptr;
}

TEST(DevServerFixturesTest, EveryAnswerConvertsIntoItsProceduresRecord) {
    const Fixtures fixtures = Fixtures::Load(KESTROM_DEVSERVER_DATA);
    // Without this, an empty set of answers would pass the loop below unchecked.
    ASSERT_FALSE(fixtures.Answers().empty());
    for (const auto& entry : fixtures.Answers()) {
        SCOPED_TRACE(std::string(entry.key()));
        const ServerCatalogue::Procedure* procedure = FindProcedure(entry.key());
        ASSERT_NE(procedure, nullptr) << "no such procedure in the client's catalogue";
        EXPECT_NO_THROW(procedure->ParseAnswer(entry.value()));
    }
    // Answers() holds just the first of a procedure's successive answers, so the later ones need
    // this pass of their own.
    for (const auto& [name, answers] : fixtures.SuccessiveAnswers()) {
        SCOPED_TRACE(name);
        const ServerCatalogue::Procedure* procedure = FindProcedure(name);
        ASSERT_NE(procedure, nullptr) << "no such procedure in the client's catalogue";
        for (const json::array& answer : answers)
            EXPECT_NO_THROW(procedure->ParseAnswer(json::value(answer)));
    }
}

TEST(DevServerFixturesTest, EveryScriptedChatEventConvertsIntoAChatEventWithARow) {
    const Fixtures fixtures = Fixtures::Load(KESTROM_DEVSERVER_DATA);
    int events = 0;
    for (const auto& [topic, script] : fixtures.Topics()) {
        // Topics without the chat prefix carry other payloads, which needn't convert into a
        // ChatEventsResponse.
        if (!topic.starts_with("chat.")) continue;
        for (const auto& step : script.Steps())
            for (const json::value& payload : step.Publish) {
                SCOPED_TRACE(topic + " " + json::serialize(payload));
                const ChatEventsResponse event = RecordJson::FromJson<ChatEventsResponse>(payload);
                EXPECT_TRUE(event.Message || event.Notification);
                ++events;
            }
    }
    // Fails if no chat topic publishes anything, since the loops would then have checked nothing.
    EXPECT_GT(events, 0);
}

TEST(DevServerFixturesTest, EveryScriptedStepsOwnAnswerConvertsIntoItsProceduresRecordOrRefusal) {
    const Fixtures fixtures = Fixtures::Load(KESTROM_DEVSERVER_DATA);
    int answers = 0;
    for (const auto& [id, script] : fixtures.Battles())
        for (const auto& step : script.Steps()) {
            // A step may have no answer of its own; such steps are neither converted nor counted.
            if (!step.Answer) continue;
            SCOPED_TRACE(id + " " + step.On);
            const ServerCatalogue::Procedure* procedure = FindProcedure(step.On);
            ASSERT_NE(procedure, nullptr) << "no such procedure in the client's catalogue";
            // A refusal for the player reaches the client as its exception, with the text to show.
            try {
                procedure->ParseAnswer(json::value(*step.Answer));
            } catch (const ServerMessageException& refusal) {
                // An exception of another type isn't caught here and fails the test.
                EXPECT_FALSE(refusal.UserMessageForLocalize.empty());
            }
            ++answers;
        }
    EXPECT_GT(answers, 0);
}

TEST(DevServerFixturesTest, TheWorldConvertsAndItsArchiveInflatesBackWithTheMarkerByte) {
    const Fixtures fixtures = Fixtures::Load(KESTROM_DEVSERVER_DATA);
    const WorldConfigResponse world = RecordJson::FromJsonText<WorldConfigResponse>(fixtures.WorldText());
    EXPECT_EQ(world.Version, fixtures.WorldVersion());
    ASSERT_GE(world.Translation.size(), 2u);

    // Guards the read of byte 1 on the next line.
    ASSERT_GE(fixtures.WorldBytes().size(), 2u);
    // The cast matters where char is signed: the byte would read as -67 and never equal 0xBD,
    // which is 189.
    EXPECT_EQ(static_cast<unsigned char>(fixtures.WorldBytes()[1]), 0xBD);
    const std::string inflated = RawInflate(fixtures.WorldBytes());
    // Compared as parsed JSON, because the archive may end in padding spaces that a comparison of
    // the texts would count as a difference.
    EXPECT_EQ(json::parse(inflated), json::parse(fixtures.WorldText()));
}

TEST(DevServerFixturesTest, ArchivesOfShortAndLongTextsInflateToTheTextPaddedWithSpaces) {
    // The lengths are 2, 189 and 5001. 189 is 0xBD, the value expected in byte 1, and 5001 exceeds
    // RawInflate's chunk, so its loop needs more than one round. The final "c" shows up a lost or
    // misplaced last character.
    for (const std::string& text : {std::string("{}"), std::string(189, 'a'), std::string(5000, 'b') + "c"}) {
        const std::string bytes = devserver::WorldArchive::Compress(text);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xBD);
        const std::string inflated = RawInflate(bytes);
        ASSERT_GE(inflated.size(), text.size());
        EXPECT_EQ(inflated.substr(0, text.size()), text);
        // Looks for a non-space after the text. It also passes when nothing follows the text, so
        // padding is allowed but not required.
        EXPECT_EQ(inflated.find_first_not_of(' ', text.size()), std::string::npos);
    }
}

TEST(DevServerFixturesTest, TheVersionDocumentNamesTheServersPortAndFollowsTheSwitches) {
    const Fixtures fixtures = Fixtures::Load(KESTROM_DEVSERVER_DATA);
    // The port passed in must reappear in the server address; default switches leave maintenance
    // off and the version list filled.
    const json::value plain = json::parse(fixtures.VersionDocument(4567, {}));
    EXPECT_EQ(plain.at("maintenance"), false);
    EXPECT_EQ(plain.at("servers").at("0.1.0").at("server_url"), "ws://127.0.0.1:4567/ws");
    EXPECT_FALSE(plain.at("versions").as_array().empty());

    devserver::Switches switches;
    switches.Maintenance = true;
    switches.OutdatedVersion = true;
    const json::value changed = json::parse(fixtures.VersionDocument(4567, switches));
    EXPECT_EQ(changed.at("maintenance"), true);
    // The outdated switch shows as an empty version list, whereas maintenance is a flag of its
    // own.
    EXPECT_TRUE(changed.at("versions").as_array().empty());
}

TEST(DevServerFixturesTest, AMissingFolderNamesTheFileItCouldNotRead) {
    try {
        Fixtures::Load("/nonexistent-devserver-data");
        FAIL() << "loaded a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent-devserver-data/server.json"),
                  std::string::npos);
    }
}

// A copy of the data folder with extra answer files, removed with the test.
class AnswerFilesTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    // Anything left under that name by an earlier run is removed before copying, so the copy
    // starts from the shipped data.
    AnswerFilesTest()
        : _folder(std::filesystem::temp_directory_path() /
                  ("kestrom-devserver-answers-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_folder);
        std::filesystem::copy(KESTROM_DEVSERVER_DATA, _folder, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(_folder / "answers");
    }
    ~AnswerFilesTest() override { std::filesystem::remove_all(_folder); }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next Load. Writing to an existing name replaces that file.
        std::ofstream(_folder / "answers" / name) << text;
    }
    std::string Folder() const { return _folder.string(); }

private:
    std::filesystem::path _folder;
};

TEST_F(AnswerFilesTest, FilesBelowAnswersAddTheirProceduresAndAProcedureAnsweredTwiceIsRefused) {
    Write("zz-extra.json", R"({"test.only_in_this_test": [{"code": 0}]})");
    // This isn't valid JSON, so the load below succeeds only if files like it are passed over.
    Write("notes.txt", "not an answers file");
    const Fixtures fixtures = Fixtures::Load(Folder());
    ASSERT_NE(fixtures.Answer("test.only_in_this_test"), nullptr);
    // A procedure from the shipped data is still answered, so the extra file adds to the answers
    // and doesn't replace them.
    EXPECT_NE(fixtures.Answer("profile.player_status"), nullptr);

    // The new file gives the same procedure a different code. Load must throw, not let one file
    // win over the other.
    Write("aa-again.json", R"({"test.only_in_this_test": [{"code": 1}]})");
    try {
        Fixtures::Load(Folder());
        FAIL() << "loaded a procedure answered by two files";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("test.only_in_this_test"), std::string::npos)
            << error.what();
    }
}

}  // namespace

namespace {

TEST_F(AnswerFilesTest, SuccessiveAnswersLoadInOrderAndMalformedOnesAreRefusedNamingTheProcedure) {
    Write("zz-extra.json",
          R"({"test.successive": {"successive": [[{"code": 0, "n": 1}], [{"code": 0, "n": 2}]]}})");
    const Fixtures fixtures = Fixtures::Load(Folder());
    ASSERT_NE(fixtures.Answer("test.successive"), nullptr);
    EXPECT_EQ(fixtures.Answer("test.successive", 0)->at(0).at("n"), 1);
    EXPECT_EQ(fixtures.Answer("test.successive", 1)->at(0).at("n"), 2);
    // The index counts from 0, and a call past the end of the list repeats the last answer: with
    // two answers, index 7 gives the same as index 1.
    EXPECT_EQ(fixtures.Answer("test.successive", 7)->at(0).at("n"), 2);
    EXPECT_EQ(fixtures.Answers().at("test.successive"), json::parse(R"([{"code": 0, "n": 1}])"));
    // A single answer is every call's.
    EXPECT_EQ(fixtures.Answer("profile.player_status", 3), fixtures.Answer("profile.player_status"));

    // In turn: a bare number, an empty list, an entry that isn't an array, an unknown key, an
    // extra key beside a good list, and an object in place of the list.
    for (const char* malformed :
         {R"(5)", R"({"successive": []})", R"({"successive": [1]})", R"({"other": [[]]})",
          R"({"successive": [[{}]], "more": 1})", R"({"successive": {}})"}) {
        SCOPED_TRACE(malformed);
        // Overwrites the good file from above, so each round loads exactly one malformed entry for
        // the procedure.
        Write("zz-extra.json", std::string(R"({"test.successive": )") + malformed + "}");
        try {
            Fixtures::Load(Folder());
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("test.successive"), std::string::npos) << error.what();
        }
    }
}

TEST_F(AnswerFilesTest, TopicScriptsLoadFromTheirFolderAndATopicScriptedTwiceIsRefused) {
    const Fixtures shipped = Fixtures::Load(Folder());
    // Makes sure the topic is already scripted; otherwise the file added below would be its first
    // script and not a duplicate.
    ASSERT_TRUE(shipped.Topics().contains("chat.guild_7"));
    std::filesystem::create_directories(std::filesystem::path(Folder()) / "topics");
    std::ofstream(std::filesystem::path(Folder()) / "topics" / "zz-again.json")
        << R"({"topic": "chat.guild_7", "steps": []})";
    // The error must name both the topic and the added file, so that whoever edits the data can
    // find the clash.
    try {
        Fixtures::Load(Folder());
        FAIL() << "loaded a topic scripted by two files";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("chat.guild_7"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("zz-again.json"), std::string::npos) << error.what();
    }
}

}  // namespace

namespace {

// The guild boss battle plays the mission battle's steps under its own id and type.
TEST(DevServerFixturesTest, ABattleThatPlaysAnothersStepsHasThemUnderItsOwnIdAndType) {
    const Fixtures fixtures = Fixtures::Load(KESTROM_DEVSERVER_DATA);
    const devserver::BattleScript* boss = fixtures.Battle("g-2001");
    const devserver::BattleScript* mission = fixtures.Battle("b-1001");
    // Battle returns a pointer, so both are checked before the lines below dereference them.
    ASSERT_TRUE(boss && mission);
    EXPECT_EQ(boss->Topic(), "battle.g-2001");
    ASSERT_EQ(boss->Steps().size(), mission->Steps().size());
    // Compares the procedure each step waits for, position by position; the sizes were asserted
    // equal first, so the index is valid for both.
    for (std::size_t i = 0; i < boss->Steps().size(); ++i) EXPECT_EQ(boss->Steps()[i].On, mission->Steps()[i].On);
    EXPECT_EQ(boss->Restart().size(), mission->Restart().size());
    // The boss battle carries its type in its connect data, while the mission battle it borrows
    // from has none; sharing steps must not copy this across.
    EXPECT_EQ(boss->OnConnect().at("battle_type"), "guild_boss");
    EXPECT_TRUE(mission->OnConnect().empty());
}

}  // namespace
