/*
 * Feeds JSON content to ContentCatalog and ObjectBuilder and checks both the objects that come out
 * and the errors for bad input. Registering content makes assets and prefabs available by path,
 * through Resources or through a registry passed in; a prefab's kind then turns its parameters
 * into components and children. Faults surface at two points: those in the catalog's own structure
 * when it is registered, and those inside an object when it is built. Both arrive as
 * std::invalid_argument, and the tests look for the part of the message that tells a content
 * writer what to mend.
 */
#include "engine/content/ContentCatalog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/PrefabKinds.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourceRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/video/VideoPlayer.h"
#include "support/TestHost.h"

namespace engine {
namespace {

// One creature that makes the parts depend on each other. The state machine sends the trigger
// Attack to the animator, whose controller is named under controllers, and the audio source takes
// its clip from the assets. The variable anchor names the child UIPointSelf, although the children
// are listed after the components that refer to them. The states Idle and Bite exist twice, once
// in the animator's controller and once in the state machine, and the two move separately.
constexpr const char* kContent = R"({
  "assets": [{"path": "Sounds/howl", "type": "AudioClip", "name": "howl", "length": 1.5}],
  "controllers": {"wolf": {"name": "wolf", "parameters": [{"name": "Attack", "type": "trigger"}],
                           "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
                                      {"name": "Bite", "clip": {"name": "bite", "length": 0.5}}],
                           "transitions": [{"from": "Idle", "to": "Bite", "conditions": [{"mode": "if", "parameter": "Attack"}]},
                                           {"from": "Bite", "to": "Idle", "exitTime": 1}]}},
  "prefabs": [{"path": "Pets/wolf/wolf", "kind": "creature", "params": {"scale": 2, "model": {
      "components": [
        {"type": "Animator", "controller": "wolf"},
        {"type": "AudioSource", "fields": {"volume": 0.25, "loop": true, "playOnAwake": false, "clip": {"asset": "Sounds/howl"}}},
        {"type": "StateMachine", "fsm": {"name": "wolf_fsm",
            "variables": [{"name": "anchor", "type": "gameObject", "value": {"object": "UIPointSelf"}}],
            "states": [{"name": "Idle", "transitions": [{"event": "PET / ATTACK1", "to": "Bite"}]},
                       {"name": "Bite", "actions": [{"type": "SetAnimatorTrigger", "params": {"trigger": "Attack"}}]}]}}],
      "children": [{"name": "UIPointSelf", "position": [0, 2, 0]},
                   {"name": "Dust", "active": false,
                    "components": [{"type": "ParticleSystem", "fields": {"duration": 0.5, "loop": false}}]}]}}}]})";

// A kind of which an object carries one at most.
class OnlyOne : public Component {
public:
    // ObjectBuilder has to refuse a second component of this type on one object; a case in the
    // object faults test relies on it.
    static constexpr bool SinglePerObject = true;
};

// Adds one component type and one prefab kind to the global registries before each test, so that
// the content below can use them by name.
class Content : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentTypes::Global().Register<OnlyOne>("OnlyOne");
        // The game's kind: a scale from its parameters, the model spelt out as an object.
        PrefabKinds::Global().Register("creature", [](GameObject& root, const boost::json::value& params,
                                                      const ContentContext& context) {
            const auto& p = params.as_object();
            // The context is handed on so that the model's references, such as the clip's asset
            // path and the controller's name, can be resolved. A missing model or scale makes at()
            // throw.
            ObjectBuilder::Build(root, p.at("model"), context, "creature");
            // The conversion takes whole numbers as well as fractions, so content may say 2 or
            // 2.0.
            const float s = static_cast<float>(p.at("scale").to_number<double>());
            root.transform()->SetLocalScale({s, s, s});
        });
    }
};

// Follows one prefab from text to a working copy. The checks on the copy matter most: settings and
// references must carry over, and what the copy does must leave the prefab as it was.
TEST_F(Content, APrefabDescribedInContentIsBuiltByItsKindAndCopiesWork) {
    ContentCatalog::Register(std::string_view(kContent));
    auto* prefab = Resources::Load<GameObject>("Pets/wolf/wolf");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->name(), "wolf");
    EXPECT_EQ(prefab->transform()->localScale(), Vector3(2, 2, 2));

    auto* wolf = Object::Instantiate(prefab);
    auto* source = wolf->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->loop());
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "howl");

    // The child is found although it is inactive, and its inactive flag has survived the copy.
    auto* dust = wolf->transform()->Find("Dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_FALSE(dust->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(dust->GetComponent<ParticleSystem>()->duration(), 0.5f);

    auto* machine = wolf->GetComponent<StateMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->FsmName(), "wolf_fsm");
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
    auto* anchor = machine->Variables().Find<Ref<GameObject>>("anchor");
    ASSERT_NE(anchor, nullptr);
    // A reference copied as it stands would still lead to the prefab's child. Comparing with the
    // child found under the copy shows that it was redirected.
    EXPECT_EQ(anchor->Get(), wolf->transform()->Find("UIPointSelf")->gameObject())
        << "the copy's variable points into the copy";

    // The event moves the state machine from Idle to Bite, whose action sets the animator's
    // trigger. The frame that follows lets the animator take its own transition; the bite clip
    // lasts half a second, so one frame does not bring it back to Idle.
    machine->SendEvent("PET / ATTACK1");
    RunFrames(1);
    EXPECT_TRUE(wolf->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Bite"));
    // The prefab's animator stays in Idle, so the copy does not share its running state.
    EXPECT_TRUE(prefab->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(Content, SpritesAndTextsAreAssetsOfTheirOwnAndARegistryOfItsOwnIsSearchedFirst) {
    ContentCatalog::Register(std::string_view(R"({"assets": [
        {"path": "UI/gold", "type": "Sprite", "name": "gold", "width": 64, "height": 32},
        {"path": "Texts/credits", "type": "Text", "text": "made by us"}]})"));
    auto* sprite = Resources::Load<SpriteAsset>("UI/gold");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite()->name(), "gold");
    EXPECT_EQ(sprite->sprite()->size().x, 64);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/credits")->text(), "made by us");

    ResourceRegistry own;
    ContentCatalog::Register(boost::json::parse(R"({"assets": [{"path": "Sounds/howl", "type": "AudioClip", "length": 2}],
        "prefabs": [{"path": "wolf", "kind": "object", "params": {"components": [
            {"type": "AudioSource", "fields": {"clip": {"asset": "Sounds/howl"}}}]}}]})"),
                             own);
    // Content registered into a separate registry is not visible through Resources.
    EXPECT_EQ(Resources::Load<GameObject>("wolf"), nullptr);
    GameObject* wolf = own.LoadPrefab("wolf");
    ASSERT_NE(wolf, nullptr);
    // Pointers are compared, so the clip has to be the very asset held by this registry, not one
    // with equal settings.
    EXPECT_EQ(wolf->GetComponent<AudioSource>()->clip(), own.LoadAsset("Sounds/howl"));
}

// The last field is a piece of the expected message, not the whole text, so the wording around it
// may change freely.
struct BadContent {
    const char* name;
    const char* json;
    const char* mentions;
};

class ContentFaults : public Content, public ::testing::WithParamInterface<BadContent> {};

// Registration is all or nothing. Several cases pair a valid prefab at P with a fault elsewhere,
// such as an unknown asset type, and P must still not be loadable afterwards.
TEST_P(ContentFaults, AreRefusedBeforeAnythingIsRegistered) {
    try {
        ContentCatalog::Register(std::string_view(GetParam().json));
        // FAIL returns from the test at once, so the check on P runs just for content that was
        // refused.
        FAIL() << "registered";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
    EXPECT_EQ(Resources::Load<GameObject>("P"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentFaults,
    ::testing::Values(
        BadContent{"UnknownKind", R"({"prefabs": [{"path": "P", "kind": "dragon"}]})",
                   "unknown prefab kind 'dragon'"},
        BadContent{
            "UnknownAssetType",
            R"({"prefabs": [{"path": "P", "kind": "object"}], "assets": [{"path": "A", "type": "Mesh"}]})",
            "unknown asset type 'Mesh'"},
        BadContent{"UnknownKey", R"({"prefab": []})", "unknown key 'prefab'"},
        BadContent{"NegativeSprite",
                   R"({"prefabs": [{"path": "P", "kind": "object"}],
                       "assets": [{"path": "S", "type": "Sprite", "width": -1, "height": 4}]})",
                   "negative"},
        BadContent{"BrokenController",
                   R"({"prefabs": [{"path": "P", "kind": "object"}],
                       "controllers": {"c": {"states": [{"name": "A"}],
                                             "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}}})",
                   "unknown state 'B'"}),
    [](const auto& info) { return std::string(info.param.name); });

// These faults lie within an object's description, so the test calls ObjectBuilder directly, with
// no catalog between. Every case must throw, and the message must quote the offending name or say
// where the key belongs.
TEST_F(Content, FaultsInsideAnObjectAreReportedWhenThePrefabIsBuilt) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"components": [{"type": "Dragon"}]})", "unknown component type 'Dragon'"},
        {R"({"components": [{"type": "AudioSource", "fields": {"volum": 1}}]})", "no field named 'volum'"},
        {R"({"components": [{"type": "AudioSource", "fields": {"clip": {"asset": "Nowhere"}}}]})",
         "no asset at 'Nowhere'"},
        {R"({"components": [{"type": "ParticleSystem", "controller": "x"}]})", "belongs on an Animator"},
        {R"({"colour": 1})", "unknown key 'colour'"},
        {R"({"components": [{"type": "OnlyOne"}, {"type": "OnlyOne"}]})",
         "a second 'OnlyOne' cannot be added"},
    };
    for (const auto& [json, mentions] : cases) {
        auto data = boost::json::parse(json);
        // A new holder for each case keeps components added before a fault from affecting the next
        // one.
        auto* holder = GameObject::Create("holder");
        try {
            ObjectBuilder::Build(*holder, data, ContentContext{}, "test");
            // ADD_FAILURE records the failure and goes on, so one case that builds does not hide
            // the results of the others.
            ADD_FAILURE() << "built " << json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
        }
    }
}

// Content meets the setters' limits: what a setter would clamp is a load error that names
// the field, and numbers too large for the field are refused before any conversion.
TEST_F(Content, ValuesASetterWouldRefuseAreLoadErrorsThatSayWhere) {
    // Three kinds of refusal are mixed here. Values such as a volume of 5 fit their type but lie
    // outside the setter's limits. 1e20 does not fit an int and 1e300 does not fit a float, so the
    // message speaks of the number itself. 1.5 fits in size but is not whole.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "ParticleSystem", "fields": {"duration": 0}})", "field duration: 0 is out of range"},
        {R"({"type": "ParticleSystem", "fields": {"rateOverTime": -1}})",
         "field rateOverTime: -1 is out of range"},
        {R"({"type": "ParticleSystem", "fields": {"maxParticles": -5}})",
         "field maxParticles: -5 is out of range"},
        {R"({"type": "ParticleSystem", "fields": {"startLifetime": -2}})",
         "field startLifetime: -2 is out of range"},
        {R"({"type": "AudioSource", "fields": {"volume": 5}})", "field volume: 5 is out of range"},
        {R"({"type": "VideoPlayer", "fields": {"prepareFrames": -1}})",
         "field prepareFrames: -1 is out of range"},
        {R"({"type": "VideoPlayer", "fields": {"prepareFrames": 1e20}})",
         "field prepareFrames: the number is out of range"},
        {R"({"type": "VideoPlayer", "fields": {"prepareFrames": 1.5}})",
         "field prepareFrames: a whole number is needed"},
        {R"({"type": "Camera", "fields": {"fieldOfView": 0}})", "field fieldOfView: 0 is out of range"},
        {R"({"type": "Camera", "fields": {"depth": 1e300}})", "field depth: the number is out of range"},
    };
    for (const auto& [component, mentions] : cases) {
        // Each component is wrapped in an object named fx, so that the message has a name to
        // report.
        auto data = boost::json::parse(std::string(R"({"name": "fx", "components": [)") + component + "]}");
        auto* holder = GameObject::Create("holder");
        try {
            ObjectBuilder::Build(*holder, data, ContentContext{}, "test");
            ADD_FAILURE() << "built " << component;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
            // The place is made up of the label passed to Build and the object's name, which leads
            // a content writer to the right object as well as the field.
            EXPECT_NE(std::string(e.what()).find("test fx, component"), std::string::npos) << e.what();
        }
    }
}

// The counterpart to the refusals. A rate of 1e12 is beyond a 32-bit int but well within float, so
// it must pass, and 3.0 counts as a whole number although it is written with a fraction part.
TEST_F(Content, ValuesInsideTheLimitsGoThroughTheSetters) {
    auto data = boost::json::parse(R"({"components": [
        {"type": "ParticleSystem", "fields": {"duration": 2, "rateOverTime": 1e12, "maxParticles": 50}},
        {"type": "Camera", "fields": {"fieldOfView": 30}},
        {"type": "VideoPlayer", "fields": {"prepareFrames": 3.0}}]})");
    auto* holder = GameObject::Create("holder");
    ObjectBuilder::Build(*holder, data, ContentContext{}, "test");
    EXPECT_FLOAT_EQ(holder->GetComponent<ParticleSystem>()->duration(), 2.0f);
    EXPECT_FLOAT_EQ(holder->GetComponent<ParticleSystem>()->rateOverTime(), 1e12f);
    EXPECT_FLOAT_EQ(holder->GetComponent<Camera>()->fieldOfView(), 30.0f);
    EXPECT_EQ(holder->GetComponent<VideoPlayer>()->prepareFrames(), 3);
}

}  // namespace
}  // namespace engine
