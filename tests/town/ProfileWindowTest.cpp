/*
 * Exercises the profile window opened from the player plate: nick, avatar, language, sound
 * switches and the way back. The server's profile answer has to be set with SetUser before Ready,
 * which connects, opens the town and presses the plate's avatar. A change is followed to the
 * places it must reach: the call sent, the cached profile, the card in the window and the plate in
 * the town. The tests of the card's places need no server and build the window directly on a
 * canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/AudioService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "town/AvatarItem.h"
#include "town/LangItem.h"
#include "town/ProfileContent.h"
#include "ui/widgets/ProfileInfoView.h"
#include "town/ProfilePresenter.h"
#include "town/TownServerTest.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/windows/SceneUi.h"

namespace {

class ProfileWindowTest : public TownServerTest {
protected:
    void SetUp() override {
        TownServerTest::SetUp();
        WorldConfigResponse config;
        // The order of the translations is the order of the language tiles, so Choose takes index
        // 0 for English and 1 for Russian.
        for (const char* key : {"en", "ru"}) {
            SubclassTranslation translation;
            translation.Key = key;
            translation.Label = std::string(key) == "en" ? "English" : "Russian";
            config.Translation.push_back(translation);
        }
        WorldConfigCacheService::Instance().SetCache(config);
        // Fixed texts let the tests compare labels literally, such as "Music on", which joins two
        // of them.
        ui_fixtures::UseTexts({{"profile_music_label", "Music"},
                               {"profile_sound_label", "Sound"},
                               {"on_short_label", "on"},
                               {"off_short_label", "off"},
                               {"default_nick_localize", "Hero"},
                               {"nick_is_taken", "Taken"}});
    }
    // The player as "profile.get_info" gives them.
    void SetUser(const std::string& nick, const std::string& avatar) {
        // The fixture's answer is copied and put back with two fields changed, so the rest of the
        // profile stays as it was. This must happen before Ready, since the profile is read while
        // connecting.
        boost::json::array answer = *fixtures->Answer("profile.get_info");
        answer[0].as_object()["user"].as_object()["nick"] = nick;
        answer[0].as_object()["user"].as_object()["avatar"] = avatar;
        fixtures->SetAnswer("profile.get_info", std::move(answer));
    }
    static ProfilePresenter* Window() { return engine::Object::FindObjectOfType<ProfilePresenter>(true); }
    // The whole chain of parents counts, so a part that is itself active is still not shown inside
    // a hidden panel. Null counts as not shown.
    static bool Shown(const engine::Component* component) {
        return component && component->gameObject()->activeInHierarchy();
    }
    static engine::Transform* Part(const std::string& path) {
        engine::Transform* part = Window()->transform()->Find(path);
        // The failed path is reported, but EXPECT does not end the test, so a caller that goes on
        // to use the result needs a path that exists.
        EXPECT_NE(part, nullptr) << path;
        return part;
    }
    static engine::Text* CardNick() {
        // This is the plate used outside places 1 to 3; the top places have another one, "Top
        // Name".
        return Part("Window/Profile Panel/Info/Other Name/Nick")->GetComponent<engine::Text>();
    }
    static std::string CardAvatar() {
        const auto& sprite =
            Part("Window/Profile Panel/Info/Avatar")->GetComponent<engine::Image>()->sprite();
        // An image without a sprite gives an empty name, so this can be polled while the icon is
        // not there yet.
        return sprite ? sprite->name() : std::string();
    }
    static engine::Text* PlateNick() {
        return engine::GameObject::Find("Canvas/Player Info/Name")->GetComponent<engine::Text>();
    }
    static std::string PlateAvatar() {
        const auto& sprite =
            engine::GameObject::Find("Canvas/Player Info/Avatar")->GetComponent<engine::Image>()->sprite();
        return sprite ? sprite->name() : std::string();
    }
    static void Click(const std::string& path) {
        Part(path)->GetComponent<engine::Button>()->onClick().Invoke();
    }
    // The player plate's avatar, pressed as the player does.
    void OpenWindow() {
        engine::GameObject::Find("Canvas/Player Info/Avatar")
            ->GetComponent<engine::Button>()
            ->onClick()
            .Invoke();
        // The window may take some frames to appear, so the press is followed by a wait and not by
        // a direct check.
        ASSERT_TRUE(RunUntil([] { return Shown(Window()); })) << Host().LogText();
    }
    void Ready() {
        // The order is fixed: the town needs the connection, and the plate that opens the window
        // stands in the town.
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_TRUE(OpenTown()) << Host().LogText();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    // The choice tile at that place switched on, then the choice confirmed.
    void Choose(const std::string& content, int index) {
        // Switching the tile on only selects it; the choice takes effect with the confirm button.
        Part(content)->GetChild(index)->GetComponent<engine::Toggle>()->SetIsOn(true);
        Click("Window/Choose Panel/Confirm Button");
        RunFor({0.2});
    }
    std::vector<std::string> SavedProfiles() const {
        std::vector<std::string> sent;
        // The arguments are compared as serialized text, which also catches an unexpected extra
        // field. The list keeps every save, so a repeated one shows up too.
        for (const auto& call : Calls("profile.set_profile_info"))
            sent.push_back(boost::json::serialize(call.Arguments));
        return sent;
    }
};

// One nick typed into the edit field, with the call it should cause and the nick the card should
// end up with.
struct NickCase {
    const char* name;
    const char* input;
    bool refused;
    // The save sent, empty for none.
    const char* sent;
    const char* shown;
};

class NickChangeTest : public ProfileWindowTest, public ::testing::WithParamInterface<NickCase> {};

TEST_P(NickChangeTest, ANewNickIsSavedAndShownAndARefusalOrNoChangeShowsTheStoredOne) {
    const NickCase& c = GetParam();
    // The refusal is set before connecting and affects only the save, so the window still opens as
    // usual.
    switches.RefuseProfileInfo = c.refused;
    SetUser("Ann", "wolf");
    ASSERT_NO_FATAL_FAILURE(Ready());
    Click("Window/Profile Panel/Nick Button");
    ASSERT_TRUE(Shown(Part("Window/Profile Panel/Edit Nick")));
    GuildsGetGuildInfoResponse guild;
    // The player is the second member, behind another one, so an update that simply took the first
    // entry would rename Eve and fail.
    for (const auto& [uid, name] : std::vector<std::pair<int, std::string>>{{5, "Eve"}, {100234, "Ann"}}) {
        SubclassGuildMembersList member;
        member.Uid = uid;
        member.Name = name;
        guild.GuildMembersList.push_back(member);
    }
    // The guild is put in the cache after the town is open, so nothing read during the opening can
    // replace it.
    ProfileService::Instance().GuildCache = guild;
    Part("Window/Profile Panel/Edit Nick/Input")->GetComponent<engine::InputField>()->SetText(c.input);
    Click("Window/Profile Panel/Edit Nick/Confirm Button");
    // The round trip gives a save time to reach the server, so an empty list really means none was
    // sent.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(2);
    EXPECT_EQ(SavedProfiles(), c.sent[0] ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
    EXPECT_EQ(CardNick()->text(), c.shown);
    // Both conditions are needed: the refused case does send a save, but the cache, the plate and
    // the guild list must still hold "Ann".
    const bool saved = c.sent[0] && !c.refused;
    EXPECT_EQ(ProfileService::Instance().ProfileCache->User.Nick, saved ? c.input : "Ann");
    EXPECT_EQ(PlateNick()->text(), saved ? c.input : "Ann") << "the town's plate";
    EXPECT_EQ(ProfileService::Instance().GuildCache->GuildMembersList[1].Name, saved ? c.input : "Ann")
        << "the player among the guild's members";
    EXPECT_EQ(ProfileService::Instance().GuildCache->GuildMembersList[0].Name, "Eve");
    // Only a refusal brings up the message box; an empty or unchanged nick is dropped without a
    // word.
    EXPECT_EQ(Shown(MessageBoxYN::Instance()), c.refused);
    if (c.refused) {
        EXPECT_EQ(
            MessageBoxYN::Instance()->transform()->Find("Description")->GetComponent<engine::Text>()->text(),
            "Taken");
    }
}

// The save carries the avatar beside the nick, though only the nick was edited. The lambda turns
// each case's name into the test's name, so the names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Nicks, NickChangeTest,
    ::testing::Values(NickCase{"Empty", "", false, "", "Ann"}, NickCase{"TheSame", "Ann", false, "", "Ann"},
                      NickCase{"ANewOne", "Bob", false, R"({"avatar":"wolf","nick":"Bob"})", "Bob"},
                      NickCase{"Refused", "Bob", true, R"({"avatar":"wolf","nick":"Bob"})", "Ann"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileWindowTest, TheAvatarsOfTheCatalogueAreOfferedWithTheCurrentOneMarkedAndTheChosenOneIsSaved) {
    // The start value is the second avatar, so a mark that always fell on the first tile would be
    // noticed.
    SetUser("Ann", "hero_female");
    ASSERT_NO_FATAL_FAILURE(Ready());
    EXPECT_EQ(CardAvatar(), "hero_female");
    Click("Window/Profile Panel/Avatar Button");
    EXPECT_TRUE(Shown(Part("Window/Choose Panel")));
    EXPECT_FALSE(Shown(Part("Window/Profile Panel")));
    engine::Transform* avatars = Part("Window/Choose Panel/Scroll/Avatars");
    // Every tile is read, which also fixes the number offered at three and shows that just one is
    // marked.
    std::vector<bool> marks;
    for (int i = 0; i < avatars->childCount(); ++i)
        marks.push_back(avatars->GetChild(i)->GetComponent<AvatarItem>()->IsChoose());
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false})) << "hero_male, hero_female, wolf";
    EXPECT_TRUE(avatars->GetChild(1)->GetComponent<engine::Toggle>()->isOn());

    // Index 2 is the wolf. The nick was not touched but is sent along with the avatar.
    Choose("Window/Choose Panel/Scroll/Avatars", 2);
    ASSERT_TRUE(RunUntil([this] { return SavedProfiles().size() == 1u; })) << Host().LogText();
    EXPECT_EQ(SavedProfiles()[0], R"({"avatar":"wolf","nick":"Ann"})");
    EXPECT_TRUE(Shown(Part("Window/Profile Panel")));
    EXPECT_FALSE(Shown(Part("Window/Choose Panel")));
    // The result of the wait is not asserted, so that a failure in the next line shows which
    // sprite was there instead.
    RunUntil([] { return CardAvatar() == "wolf"; });
    EXPECT_EQ(CardAvatar(), "wolf");
    // The card may change before the server has answered, so the cached profile is compared only
    // after a round trip.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(ProfileService::Instance().ProfileCache->User.Avatar, "wolf");
    RunUntil([] { return PlateAvatar() == "wolf"; });
    EXPECT_EQ(PlateAvatar(), "wolf");
}

TEST_F(ProfileWindowTest, AnotherLanguageIsStoredSentAndReloadsTheTownWhichOpensTheWindowAgain) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    // The language of the start changes nothing.
    Click("Window/Profile Panel/Language Button");
    // Tile 0 is the language already in use. Confirming it must neither send a call nor bring up
    // the loading screen.
    Choose("Window/Choose Panel/Scroll/Languages", 0);
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_TRUE(Calls("profile.set_locale").empty());
    EXPECT_TRUE(LoadingScreenHidden());

    // The old window is remembered only to be compared by address. It goes away with the reload
    // and must not be used after that.
    ProfilePresenter* first = Window();
    Click("Window/Profile Panel/Language Button");
    Choose("Window/Choose Panel/Scroll/Languages", 1);
    EXPECT_EQ(LocalizationService::Instance().Locale(), "ru");
    // The locale is stored on the client as well as sent, and the empty default would reveal a
    // value that was never written.
    EXPECT_EQ(DataStorageService::Instance().Get(LocalizationService::LOCALE_KEY, "", true), "ru");
    ASSERT_TRUE(RunUntil([this] { return Calls("profile.set_locale").size() == 1u; }));
    EXPECT_EQ(boost::json::serialize(Calls("profile.set_locale")[0].Arguments), R"({"locale":"ru"})");
    // The town again, behind the loading screen, and the window in it.
    ASSERT_TRUE(RunUntil([first] { return Window() && Window() != first && Shown(Window()); }, {20.0}))
        << Host().LogText();
    // The button shows the label from the configured translations, not the key "ru".
    EXPECT_EQ(Part("Window/Profile Panel/Language Button/Label")->GetComponent<engine::Text>()->text(),
              "Russian");
}

TEST_F(ProfileWindowTest, MusicAndSoundSwitchesAreStoredOnTheDeviceAndLabelled) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    const auto label = [](const char* toggle) {
        return Part(std::string("Window/Profile Panel/") + toggle + "/Label")
            ->GetComponent<engine::Text>()
            ->text();
    };
    EXPECT_EQ(label("Music"), "Music on");
    EXPECT_EQ(label("Sound"), "Sound on");
    // Each switch is changed alone, and the other is checked to have kept its setting.
    Part("Window/Profile Panel/Music")->GetComponent<engine::Toggle>()->SetIsOn(false);
    EXPECT_EQ(label("Music"), "Music off");
    EXPECT_FALSE(AudioService::MusicEnabled());
    EXPECT_TRUE(AudioService::SoundEnabled());
    Part("Window/Profile Panel/Sound")->GetComponent<engine::Toggle>()->SetIsOn(false);
    EXPECT_EQ(label("Sound"), "Sound off");
    // The default of -1 stands for a missing key, so the comparison depends on the value having
    // been stored.
    EXPECT_EQ(DataStorageService::Instance().Get<float>(AudioService::DATASTORAGE_VOLUME_LEVEL_SOUND_KEY,
                                                        -1.0f, true),
              AudioService::VOLUME_LEVEL_OFF);
    Part("Window/Profile Panel/Music")->GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(AudioService::MusicEnabled());
}

TEST_F(ProfileWindowTest, TheCloseButtonGoesBackFromTheChoicesAndClosesFromTheProfile) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    Click("Window/Profile Panel/Avatar Button");
    // The same button has two meanings: from the choices it returns to the profile and leaves the
    // window open, and only from the profile does it close the window.
    Click("Window/Close Button");
    EXPECT_TRUE(Shown(Part("Window/Profile Panel")));
    EXPECT_FALSE(Shown(Part("Window/Choose Panel")));
    EXPECT_TRUE(Shown(Window()));
    Click("Window/Close Button");
    // Closing may take some frames, so the test waits for it.
    EXPECT_TRUE(RunUntil([] { return !Shown(Window()); }));
}

// A player's own text and names from the server: a nick with rich-text tags shows those tags
// as written, on the card and on the town's plate; an avatar name that climbs out of the
// avatars folder finds no icon there and shows the unknown one.
struct PlayerDataCase {
    const char* name;
    const char* nick;
    const char* avatar;
    const char* shownNick;
    const char* shownAvatar;
};

class PlayerDataTest : public ProfileWindowTest, public ::testing::WithParamInterface<PlayerDataCase> {};

TEST_P(PlayerDataTest, IsShownAsItIs) {
    const PlayerDataCase& c = GetParam();
    SetUser(c.nick, c.avatar);
    ASSERT_NO_FATAL_FAILURE(Ready());
    // The nick is drawn in two places, and both must leave the tags alone.
    for (engine::Text* label : {CardNick(), PlateNick()}) {
        EXPECT_EQ(label->text(), c.shownNick);
        // An empty nick is replaced by the localized default "Hero", which is the game's own text,
        // so its rich-text setting is not checked.
        if (c.nick[0]) {
            EXPECT_FALSE(label->richText());
        }
    }
    // The avatar sprites get two frames to arrive before their names are read.
    RunFrames(2);
    EXPECT_EQ(CardAvatar(), c.shownAvatar);
    EXPECT_EQ(PlateAvatar(), c.shownAvatar);
}

// An empty avatar and an unusable one end differently: "" falls back to hero_male, while
// "../item/gold" gives default_sprite and not the gold icon.
INSTANTIATE_TEST_SUITE_P(
    Players, PlayerDataTest,
    ::testing::Values(PlayerDataCase{"SizeTag", "<size=300>x", "wolf", "<size=300>x", "wolf"},
                      PlayerDataCase{"ColourTag", "<color=red>Ann</color>", "wolf", "<color=red>Ann</color>",
                                     "wolf"},
                      PlayerDataCase{"NoNick", "", "wolf", "Hero", "wolf"},
                      PlayerDataCase{"NoAvatarShowsTheHero", "Ann", "", "Ann", "hero_male"},
                      PlayerDataCase{"AvatarOutOfItsFolder", "Ann", "../item/gold", "Ann", "default_sprite"},
                      PlayerDataCase{"AvatarFarOut", "Ann", "../../../x", "Ann", "default_sprite"}),
    [](const auto& info) { return std::string(info.param.name); });

// ----- the card's places -----

struct PlaceCase {
    const char* name;
    int position;
    const char* positionText;
    bool topPlate;
    // The place's sprites, for places 1 to 3.
    const char* emblem;
};

class CardPlaceTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CardPlaceTest, PlacesOneToThreeHaveTheTopPlateWithTheirSprites) {
    const PlaceCase& c = GetParam();
    // No texts are needed, as the checks concern numbers, sprites and active flags only.
    ui_fixtures::UseTexts({});
    engine::Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
    ProfilePresenter* window = ProfileContent::Build(canvas);
    auto* card = window->GetComponentInChildren<ProfileInfoView>(true);
    // After the nick and the avatar come the battles, the score and the place, as the three labels
    // checked below show.
    card->Setup("Ann", "wolf", 41, 1432, c.position);
    engine::Transform* info = card->transform();
    EXPECT_EQ(info->Find("Position")->GetComponent<engine::Text>()->text(), c.positionText);
    EXPECT_EQ(info->Find("Battles")->GetComponent<engine::Text>()->text(), "41");
    EXPECT_EQ(info->Find("Score")->GetComponent<engine::Text>()->text(), "1432");
    EXPECT_EQ(info->Find("Top Name")->gameObject()->activeSelf(), c.topPlate);
    // The two plates exclude each other, so exactly one of them is visible for any place.
    EXPECT_EQ(info->Find("Other Name")->gameObject()->activeSelf(), !c.topPlate);
    engine::Image* emblem = info->Find("Top Emblem")->GetComponent<engine::Image>();
    EXPECT_EQ(emblem->gameObject()->activeSelf(), c.topPlate);
    // Outside the top three the emblem is hidden and the case names no sprite, so there is nothing
    // to compare.
    if (c.topPlate) {
        EXPECT_EQ(emblem->sprite()->name(), c.emblem);
        // The sprite name ends in the place itself, so place 3 needs "profile_top_border_3".
        EXPECT_EQ(info->Find("Top Name/Border Right")->GetComponent<engine::Image>()->sprite()->name(),
                  "profile_top_border_" + std::to_string(c.position));
    }
}

// The cases sit on both sides of the limits: 0 and -3 mean no place and leave the text empty,
// while 4 still shows its number but on the ordinary plate.
INSTANTIATE_TEST_SUITE_P(Places, CardPlaceTest,
                         ::testing::Values(PlaceCase{"None", 0, "", false, ""},
                                           PlaceCase{"Below", -3, "", false, ""},
                                           PlaceCase{"First", 1, "1", true, "profile_top_emblem_1"},
                                           PlaceCase{"Third", 3, "3", true, "profile_top_emblem_3"},
                                           PlaceCase{"Fourth", 4, "4", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
