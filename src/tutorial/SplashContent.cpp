#include "tutorial/SplashContent.h"

#include "engine/content/JsonRead.h"
#include "engine/content/PrefabKinds.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/VSplash.h"
#include "ui/windows/SceneUi.h"

void SplashContent::Register() {
    engine::PrefabKinds::Global().Register(
        KIND, [](engine::GameObject& root, const boost::json::value& params, const engine::ContentContext&) {
            const std::string where = "splash " + root.name();
            const auto& o = engine::JsonRead::Object(params, where);
            engine::JsonRead::OnlyKeys(o, {"name", "text", "closeOnClick"}, where);
            if (o.contains("name")) root.SetName(engine::JsonRead::Text(o, "name", where));
            if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
            auto* splash = root.AddComponent<VSplash>();
            splash->SetCloseOnPointerClick(engine::JsonRead::Flag(o, "closeOnClick", where, true));
            SceneUi::UiWith<engine::Text>("Text", root.transform())
                ->SetText(engine::JsonRead::Text(o, "text", where));
            const engine::Ref<VSplash> ref(splash);
            // Hidden until the window manager opens it.
            root.SetActive(false);
            SceneUi::MakeButton("Ok Button", root.transform())->onClick().AddListener([ref] {
                if (ref) ref->OnOkGUIHandle();
            });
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
            if (!(scale > 0.0f)) engine::JsonRead::Fail(where, "the scale must be above 0");
            root.transform()->SetLocalScale(engine::Vector3(scale, scale, scale));
            root.AddComponent<engine::Image>()->SetRaycastTarget(false);
        });
}
