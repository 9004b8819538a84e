/*
 * Checks that JSON text turns into a running machine whose actions reach game code, and that
 * faulty text is refused with a message that locates the fault. The working tests share one
 * creature description: its attack path copies the event's integer into a variable, waits half a
 * second and passes the variable to a receiver component that records it. The fixture's resolver
 * supplies the object carrying that receiver, so it has to be in place before Parse runs. The
 * faulty texts are parameters of a single test body, which expects std::invalid_argument and looks
 * for a given piece of its message.
 */
#include "engine/fsm/FsmJsonLoader.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/actions/WaitAction.h"
#include "support/TestHost.h"

namespace engine {
namespace {

// Stands in for the battle's atom player: the machines call its TriggerHandle by name.
class TriggerReceiver : public MonoBehaviour {
public:
    std::vector<std::pair<std::string, int>> triggers;
    TriggerReceiver() {
        // All arguments arrive as one std::any holding a vector of std::any. The casts demand the
        // exact stored type and throw on a mismatch, so the first argument has to be a
        // std::string, not a character pointer, and the second an int.
        RegisterMessage("TriggerHandle", [this](const std::any& a) {
            const auto& args = std::any_cast<const std::vector<std::any>&>(a);
            triggers.emplace_back(std::any_cast<std::string>(args[0]), std::any_cast<int>(args[1]));
        });
    }
};

// Attack and Hit pass values through variables, while Flinch passes literals and leaves out the
// behaviour name, so both forms of CallMethod are loaded. The variable animationId has no value
// and starts at 0. Flinch is reached by a global transition and, like Hit, returns to Idle once
// its call has finished.
constexpr const char* kCreature = R"({
  "name": "troll_boss_actions",
  "startState": "Idle",
  "variables": [{"name": "animationId", "type": "int"}, {"name": "hitName", "type": "string", "value": "Damage"}],
  "globalTransitions": [{"event": "PET / DAMAGED", "to": "Flinch"}],
  "states": [
    {"name": "Idle", "transitions": [{"event": "PET / ATTACK1", "to": "Attack"}]},
    {"name": "Attack",
     "actions": [{"type": "GetEventInfo", "params": {"getIntData": {"var": "animationId"}}},
                 {"type": "Wait", "params": {"time": 0.5}}],
     "transitions": [{"event": "FINISHED", "to": "Hit"}]},
    {"name": "Hit",
     "actions": [{"type": "CallMethod", "params": {
                    "gameObject": {"object": "Client"}, "behaviour": "TriggerReceiver",
                    "methodName": "TriggerHandle",
                    "parameters": [{"type": "string", "var": "hitName"}, {"type": "int", "var": "animationId"}]}}],
     "transitions": [{"event": "FINISHED", "to": "Idle"}]},
    {"name": "Flinch",
     "actions": [{"type": "CallMethod", "params": {
                    "gameObject": {"object": "Client"}, "methodName": "TriggerHandle",
                    "parameters": [{"type": "string", "value": "End"}, {"type": "int", "value": -1}]}}],
     "transitions": [{"event": "FINISHED", "to": "Idle"}]}
  ]})";

class FsmJsonLoading : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The name has to equal the "behaviour" text in kCreature.
        ComponentTypes::Global().Register<TriggerReceiver>("TriggerReceiver");
        client = GameObject::Create("Client");
        receiver = client->AddComponent<TriggerReceiver>();
        // Reads client when it is called, not when it is set. Other kinds and paths give null,
        // which the loader reports as an object that was not found; the ObjectNotFound case
        // depends on this.
        context.resolve = [this](std::string_view kind, std::string_view path) -> Object* {
            return kind == "object" && path == "Client" ? client : nullptr;
        };
    }
    GameObject* client = nullptr;
    TriggerReceiver* receiver = nullptr;
    FsmLoadContext context;
};

TEST_F(FsmJsonLoading, AMachineReactsToABroadcastWaitsAndCallsBackIntoTheGame) {
    auto* creature = GameObject::Create("troll");
    auto* sm = creature->AddComponent<StateMachine>();
    sm->SetFsm(FsmJsonLoader::Parse(kCreature, context));
    ASSERT_EQ(sm->ActiveStateName(), "Idle");

    // BroadcastEvent is given only the name, so the data has to be made current first.
    // GetEventInfo then copies 70 into animationId as Attack is entered.
    FsmEventData::SetCurrent({.intValue = 70});
    StateMachine::BroadcastEvent("PET / ATTACK1");
    EXPECT_EQ(sm->ActiveStateName(), "Attack");
    EXPECT_EQ(*sm->Variables().Find<int>("animationId"), 70);

    // The wait is 0.5 seconds: 0.4 falls short of it, and the 0.15 that follows brings the total
    // to 0.55.
    RunFor({0.4});
    EXPECT_TRUE(receiver->triggers.empty()) << "still waiting";
    RunFor({0.15});
    ASSERT_EQ(receiver->triggers.size(), 1u);
    EXPECT_EQ(receiver->triggers[0], (std::pair<std::string, int>{"Damage", 70}));
    EXPECT_EQ(sm->ActiveStateName(), "Idle")
        << "the call finished and the machine moved on in the same frame";
}

TEST_F(FsmJsonLoading, TheCallBackArrivesBeforeTheSendReturns) {
    auto* sm = GameObject::Create("troll")->AddComponent<StateMachine>();
    sm->SetFsm(FsmJsonLoader::Parse(kCreature, context));
    // The global transition leads from Idle to Flinch, the call is made, and FINISHED leads back
    // to Idle. No frame is run in this test, so the whole round trip happens inside SendEvent.
    sm->SendEvent("PET / DAMAGED");
    ASSERT_EQ(receiver->triggers.size(), 1u);
    EXPECT_EQ(receiver->triggers[0], (std::pair<std::string, int>{"End", -1}));
    EXPECT_EQ(sm->ActiveStateName(), "Idle");
}

TEST_F(FsmJsonLoading, LoadedActionsCarryTheirParametersAndDefaults) {
    auto fsm = FsmJsonLoader::Parse(kCreature, context);
    // Index 1 is the Wait action, because actions keep the order of the text and GetEventInfo
    // comes first.
    const auto* wait = dynamic_cast<const WaitAction*>(fsm->FindState("Attack")->Actions()[1].get());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->TypeName(), "Wait");
    EXPECT_FLOAT_EQ(wait->time.Value(), 0.5f);
    EXPECT_FALSE(wait->realTime.Value()) << "left out, so the reset default";
    EXPECT_TRUE(wait->finishEvent.IsNone());
}

TEST_F(FsmJsonLoading, ACopiedMachineHasItsOwnVariables) {
    auto* a = GameObject::Create("a")->AddComponent<StateMachine>();
    a->SetFsm(FsmJsonLoader::Parse(kCreature, context));
    // Only the original is sent the event below. If the two shared their variables, the copy would
    // read 5 instead of the initial 0.
    auto* copy = Object::Instantiate(a);
    FsmEventData::SetCurrent({.intValue = 5});
    a->SendEvent("PET / ATTACK1");
    EXPECT_EQ(*a->Variables().Find<int>("animationId"), 5);
    EXPECT_EQ(*copy->Variables().Find<int>("animationId"), 0);
    EXPECT_EQ(copy->ActiveStateName(), "Idle");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The last field is text that has to occur somewhere in the exception's message.
struct BadData {
    const char* name;
    const char* json;
    const char* mentions;
};

class FsmJsonFaults : public FsmJsonLoading, public ::testing::WithParamInterface<BadData> {};

TEST_P(FsmJsonFaults, AreRefusedWithWhereTheyAre) {
    try {
        // Exceptions of another type are not caught below, so they fail the case as surely as a
        // successful load does.
        FsmJsonLoader::Parse(GetParam().json, context);
        FAIL() << "loaded";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

// The numeric cases fail at different limits. 9999999999 exceeds a 32-bit int, whose maximum is
// 2147483647, but would fit in 64 bits; 1e300 exceeds those as well. The float case needs its own
// check because 1e300 is a valid double, while a float ends near 3.4e38. The negative case goes
// through a CallMethod parameter instead of a variable declaration, so that route has to check
// ranges too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsmJsonFaults,
    ::testing::Values(
        BadData{"NotJson", "{", "not JSON"},
        BadData{"UnknownAction", R"({"states":[{"name":"A","actions":[{"type":"Nope"}]}]})", "action Nope"},
        BadData{"MisspeltParameter",
                R"({"states":[{"name":"A","actions":[{"type":"Wait","params":{"tim":1}}]}]})",
                "no parameter named 'tim'"},
        BadData{"WrongLiteral",
                R"({"states":[{"name":"A","actions":[{"type":"Wait","params":{"time":"x"}}]}]})",
                "parameter time"},
        BadData{"MissingVariable",
                R"({"states":[{"name":"A","actions":[{"type":"Wait","params":{"time":{"var":"t"}}}]}]})",
                "variable 't'"},
        BadData{"VariableOfAnotherKind",
                R"({"variables":[{"name":"t","type":"int"}],
                    "states":[{"name":"A","actions":[{"type":"Wait","params":{"time":{"var":"t"}}}]}]})",
                "variable 't'"},
        BadData{"UnknownTarget", R"({"states":[{"name":"A","transitions":[{"event":"GO","to":"B"}]}]})",
                "unknown state 'B'"},
        BadData{"UnknownKey", R"({"name":"m","stats":[]})", "unknown key 'stats'"},
        BadData{"UnknownKind", R"({"variables":[{"name":"v","type":"quaternion"}]})", "quaternion"},
        BadData{
            "ObjectNotFound",
            R"({"states":[{"name":"A","actions":[{"type":"SendEvent","params":{"gameObject":{"object":"Nobody"}}}]}]})",
            "no object at 'Nobody'"},
        BadData{"IntOutOfRange", R"({"variables":[{"name":"v","type":"int","value":9999999999}]})",
                "out of range"},
        BadData{"IntFarOutOfRange", R"({"variables":[{"name":"v","type":"int","value":1e300}]})",
                "variable v: the number is out of range"},
        BadData{"FloatOutOfRange", R"({"variables":[{"name":"v","type":"float","value":1e300}]})",
                "variable v: the number is out of range"},
        BadData{"IntParameterOutOfRange",
                R"({"states":[{"name":"A","actions":[{"type":"CallMethod","params":{"methodName":"M",
                    "parameters":[{"type":"int","value":-1e300}]}}]}]})",
                "the number is out of range"},
        BadData{"DuplicateVariable",
                R"({"variables":[{"name":"v","type":"int"},{"name":"v","type":"bool"}]})", "declared twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
