/*
 * Builds a machine with an Idle state and one "On <event>" state per event. An event leads from
 * Idle into its state, whose single action writes a line to the caller's trace and finishes, which
 * leads back to Idle for the next event.
 */
#include "support/NotingMachine.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/FsmStateAction.h"

namespace test_support {

namespace {

class Note : public engine::FsmAction<Note> {
public:
    // Borrowed from the caller: the vector must outlive the machine.
    std::vector<std::string>* Trace = nullptr;
    std::string Line;
    NotingOptions Options;

    void OnEnter() override {
        const auto& data = Machine().EventData();
        std::string line = Line + " int=" + std::to_string(data.intValue);
        if (!data.stringValue.empty()) line += " text=" + data.stringValue;
        if (data.gameObjectValue) line += " object=" + data.gameObjectValue->name();
        // An empty slot is noted as "-", so a variable "bite" holding a and a null gives "
        // bite=[a,-]".
        if (!Options.ArrayVariable.empty())
            if (const auto* targets = Machine().Variables().Find<engine::FsmArrayValue>(Options.ArrayVariable)) {
                line += " " + Options.ArrayVariable + "=[";
                for (std::size_t i = 0; i < targets->Length(); ++i)
                    line += (i ? "," : "") +
                            std::string(targets->GameObjectAt(i) ? targets->GameObjectAt(i)->name() : "-");
                line += "]";
            }
        Trace->push_back(line);
        // Runs after the line is stored, so the trace keeps the real data while later readers of
        // Current() find 99 and defaults elsewhere.
        if (Options.SpoilEventData) {
            engine::FsmEventData::Current() = engine::FsmEventData{};
            engine::FsmEventData::Current().intValue = 99;
        }
        // Without this the FINISHED transition would not fire and the machine would stay out of
        // Idle, missing further events.
        Finish();
    }
};

}  // namespace

std::unique_ptr<engine::Fsm> NotingMachine(std::vector<std::string>& trace, const std::string& who,
                                           const std::vector<std::string>& events, NotingOptions options) {
    auto fsm = std::make_unique<engine::Fsm>(who);
    if (!options.ArrayVariable.empty())
        fsm->Variables().Declare(options.ArrayVariable, engine::FsmArrayValue(engine::FsmVariableType::GameObject));
    auto& idle = fsm->AddState("Idle");
    for (const auto& name : events) {
        idle.AddTransition(name, "On " + name);
        auto note = std::make_unique<Note>();
        note->Trace = &trace;
        note->Line = who + " " + name;
        note->Options = options;
        auto& on = fsm->AddState("On " + name);
        on.AddAction(std::move(note));
        on.AddTransition("FINISHED", "Idle");
    }
    return fsm;
}

}  // namespace test_support
