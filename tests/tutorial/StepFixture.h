#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/events/EventSystem.h"
#include "engine/math/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/TutorialFixture.h"
#include "ui/dialogs/VSplash.h"
#include "ui/input/KestromInputModule.h"
#include "ui/windows/SceneUi.h"

namespace tutorial_test {

// A screen of 1920 x 1080 with the default canvas, the game's input module, and splashes
// covering it under the tutorials child; controls are images placed by screen rectangles.
class StepTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        engine::Screen::SetResolution(1920, 1080);
        BuildScene();
        // The splashes cover the windows, as the scenes lay them out.
        At("Windows Container");
        tutorials->SetAsLastSibling();
        Stretch(tutorials);
        engine::GameObject* events = engine::GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        module = events->AddComponent<KestromInputModule>();
        RunFrames(1);
    }

public:
    static void Stretch(engine::Transform* t) {
        auto* rect = t->gameObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchors(engine::Vector2::zero, engine::Vector2::one);
        rect->SetSizeDelta(engine::Vector2::zero);
    }
    // The object at `path` below the default canvas, made (as plain interface objects) where
    // missing.
    engine::Transform* At(const std::string& path) {
        engine::Transform* parent = canvas;
        std::size_t from = 0;
        while (from <= path.size()) {
            const std::size_t slash = path.find('/', from);
            const std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            engine::Transform* child = parent->Find(name);
            if (!child || child->parent() != parent) {
                child = SceneUi::Ui(name, parent)->transform();
                // Stretched over its parent, so that rectangles below stay screen pixels.
                Stretch(child);
            }
            parent = child;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return parent;
    }
    // An image over `area` (screen pixels from the lower left) at `path`.
    engine::Image* Control(const std::string& path, engine::Rect area) {
        engine::Transform* t = At(path);
        auto* rect = t->gameObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchors(engine::Vector2::zero, engine::Vector2::zero);
        rect->SetPivot(engine::Vector2::zero);
        rect->SetSizeDelta(area.size());
        rect->SetAnchoredPosition(area.position());
        auto* image = t->gameObject()->GetComponent<engine::Image>();
        return image ? image : t->gameObject()->AddComponent<engine::Image>();
    }
    engine::Button* ButtonAt(const std::string& path, engine::Rect area) {
        engine::GameObject* object = Control(path, area)->gameObject();
        auto* button = object->GetComponent<engine::Button>();
        return button ? button : object->AddComponent<engine::Button>();
    }
    // A full-screen splash, inactive so that its steps can be added and set first.
    VSplash* MakeSplash(const std::string& name = "Step") {
        engine::GameObject* object = SceneUi::Ui(name, tutorials);
        object->SetActive(false);
        Control(std::string(TutorialContainer::TUTORIALS_CONTAINER) + "/" + name,
                engine::Rect(0, 0, 1920, 1080));
        return object->AddComponent<VSplash>();
    }
    void Tap(engine::Vector2 at) {
        engine::Input::InjectTouchBegin(0, at);
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, at);
        RunFrames(1);
    }
    // Where the object shows on the screen.
    static engine::Rect OnScreen(const engine::GameObject* object) {
        engine::Canvas::ForceUpdateCanvases();
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    }
    static engine::Vector2 Centre(const engine::GameObject* object) { return OnScreen(object).center(); }

    KestromInputModule* module = nullptr;
};

}  // namespace tutorial_test
