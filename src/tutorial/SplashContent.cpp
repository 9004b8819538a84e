/*
 * Teaches the content system to build tutorial splashes and their effects from JSON. Register adds
 * the step types and two prefab kinds, each with a function that fills a bare root object from its
 * parameters. For a splash the order matters: the root gets its VSplash, text and button, is
 * switched off, then receives its plain children and last its steps. AddStep attaches one step by
 * type name and fills its settings through the step's own Visit.
 */
#include "tutorial/SplashContent.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentFieldWriter.h"
#include "engine/content/JsonRead.h"
#include "engine/content/PrefabKinds.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/steps/TutorialComponentTypes.h"
#include "ui/dialogs/VSplash.h"
#include "ui/windows/SceneUi.h"

namespace {

// {"type": a step view's name, "on": the child that carries it (the splash itself when
// absent), "fields": its settings, references naming objects of the splash by path}.
void AddStep(engine::GameObject& root, const boost::json::value& data, const std::string& where) {
    const auto& o = engine::JsonRead::Object(data, where);
    engine::JsonRead::OnlyKeys(o, {"type", "on", "fields"}, where);
    engine::GameObject* host = &root;
    if (o.contains("on")) {
        const std::string on = engine::JsonRead::Text(o, "on", where);
        // The path is looked up from the splash root, so the child must have been made before the
        // step is added.
        engine::Transform* child = root.transform()->Find(on);
        if (!child) engine::JsonRead::Fail(where, "the splash has no child '" + on + "'");
        host = child->gameObject();
    }
    engine::Component* step =
        engine::ComponentTypes::Global().Add(*host, engine::JsonRead::Text(o, "type", where));
    if (!step) engine::JsonRead::Fail(where, "the step could not be added");
    const auto* fields = o.if_contains("fields");
    // Without "fields" the step keeps the defaults of its class.
    if (!fields) return;
    engine::ContentFieldWriter writer(
        engine::JsonRead::Object(*fields, where + ", fields"),
        [&root](std::string_view kind, std::string_view path) -> engine::Object* {
            // Only references to objects are resolved here. An empty path means the splash itself,
            // and a path that leads nowhere gives null.
            if (kind != "object") return nullptr;
            if (path.empty()) return &root;
            engine::Transform* found = root.transform()->Find(path);
            return found ? found->gameObject() : nullptr;
        },
        where, step);
    // The names passed in the step's Visit are the keys used in "fields": a ParticleTutorial step
    // takes "_ParentPath", for example.
    step->Visit(writer);
    writer.Finish();
}

}  // namespace

void SplashContent::Register() {
    // AddStep looks types up in this same registry, so they must be there before the first splash
    // with steps is built.
    TutorialComponentTypes::Register(engine::ComponentTypes::Global());
    engine::PrefabKinds::Global().Register(
        KIND, [](engine::GameObject& root, const boost::json::value& params, const engine::ContentContext&) {
            // Taken before the name parameter is applied, so error messages carry the name the
            // object had on arrival.
            const std::string where = "splash " + root.name();
            const auto& o = engine::JsonRead::Object(params, where);
            engine::JsonRead::OnlyKeys(
                o, {"name", "text", "closeOnClick", "passClickTo", "children", "steps"}, where);
            if (o.contains("name")) root.SetName(engine::JsonRead::Text(o, "name", where));
            if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
            auto* splash = root.AddComponent<VSplash>();
            splash->SetCloseOnPointerClick(engine::JsonRead::Flag(o, "closeOnClick", where, true));
            // Leaving the list out leaves the splash's continue-click setting as it was.
            if (const auto* names = engine::JsonRead::OptionalArray(o, "passClickTo", where)) {
                splash->SetContinueClick(true);
                for (const auto& name : *names) {
                    if (!name.is_string())
                        engine::JsonRead::Fail(where + ", passClickTo", "a name is needed");
                    splash->ContinueClickMask().emplace_back(name.get_string());
                }
            }
            SceneUi::UiWith<engine::Text>("Text", root.transform())
                ->SetText(engine::JsonRead::Text(o, "text", where));
            // The listener holds a Ref and not the plain pointer, so a click after the splash is
            // destroyed does nothing.
            const engine::Ref<VSplash> ref(splash);
            // Hidden until the window manager opens it.
            root.SetActive(false);
            SceneUi::MakeButton("Ok Button", root.transform())->onClick().AddListener([ref] {
                if (ref) ref->OnOkGUIHandle();
            });
            if (const auto* children = engine::JsonRead::OptionalArray(o, "children", where))
                for (const auto& child : *children) {
                    if (!child.is_string()) engine::JsonRead::Fail(where + ", children", "a name is needed");
                    SceneUi::Ui(std::string(child.get_string()), root.transform());
                }
            // Steps come last, as they may sit on a child made above. The root is already
            // inactive, so a step's OnEnable waits for the splash to open and then finds its
            // fields filled.
            if (const auto* steps = engine::JsonRead::OptionalArray(o, "steps", where))
                for (const auto& step : *steps) AddStep(root, step, where + ", step");
        });
    engine::PrefabKinds::Global().Register(
        EFFECT_KIND,
        [](engine::GameObject& root, const boost::json::value& params, const engine::ContentContext&) {
            const std::string where = "tutorial effect " + root.name();
            const auto& o = engine::JsonRead::Object(params, where);
            engine::JsonRead::OnlyKeys(o, {"name", "scale"}, where);
            if (o.contains("name")) root.SetName(engine::JsonRead::Text(o, "name", where));
            if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
            const float scale = engine::JsonRead::Float(o, "scale", where, 1.0f);
            // Written as a negation so that NaN is refused too, since it fails every comparison:
            // 0.5 passes, while 0, -1 and NaN do not.
            if (!(scale > 0.0f)) engine::JsonRead::Fail(where, "the scale must be above 0");
            // ParticleTutorial reads this scale from the asset and sets it on each instance, so
            // 1.5 here shows as 1.5 under the marked element.
            root.transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
            root.AddComponent<engine::Image>()->SetRaycastTarget(false);
        });
}
