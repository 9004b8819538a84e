#pragma once

#include <string>

#include "engine/content/FieldByName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/items/ListItem.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"

// The pieces the scenes built by code make their interface from, as content lays them out.
class SceneUi {
public:
    // Points a component's reference at an object, as content does by name.
    static void Wire(engine::Component& component, std::string_view name, engine::Object* object) {
        engine::FieldByName::SetReference(component, name, object);
    }

    // An interface object: a RectTransform under `parent`.
    static engine::GameObject* Ui(const std::string& name, engine::Transform* parent);
    template <class T>
    static T* UiWith(const std::string& name, engine::Transform* parent) {
        return Ui(name, parent)->AddComponent<T>();
    }
    // An image with a button on it.
    static engine::Button* MakeButton(const std::string& name, engine::Transform* parent);
    // A localised label under `parent`, with its text.
    static VLocalizationText* MakeLabel(engine::Transform* parent, const std::string& name = "Label");
    // A root overlay canvas with its raycaster; the default one is tagged for CanvasFinder.
    static engine::Canvas* MakeCanvas(const char* name, bool isDefault, int sortingOrder);
    // A notice badge on `host`: its state played by the animator of the child "State"
    // (parameter "NoticeState"), its plain form shown by the child "Mark", and the counter
    // when given one, shown only while there is something to see.
    static UIWithNotice* MakeNoticeBadge(engine::GameObject* host, engine::TextBase* count = nullptr);
    // The views each scene has once: the loading overlay, the message box, the alternatives
    // box and the warning toast.
    static void MakeSceneViews(engine::Transform* canvas);
    // A window the window stack shows again and again: its root, the "Window" its content goes
    // in, and the templates it copies (null unless asked for).
    struct Window {
        engine::GameObject* Root = nullptr;
        engine::Transform* Content = nullptr;
        engine::Transform* Templates = nullptr;
    };
    // The root `name` is made inactive under `parent`, so that every part wakes with its
    // references set; its open and close animation only hides it at the end of a close; it
    // holds a "Background", the "Window" and, with `withTemplates`, an inactive "Templates"
    // that the animation leaves alone (the copies of a template are active where they go).
    static Window ReusedWindow(const std::string& name, engine::Transform* parent,
                               bool withTemplates = false);

    // An icon and a border image under the object, as its tile.
    static ListItem* IconTile(engine::GameObject* object);
    // An item tile shown in full (icon, border, count, name and tag label) through its presenter.
    static ListItemPresenter* FullTile(const std::string& name, engine::Transform* parent);
    // A button whose looks tell enabled from disabled.
    static VColorButton* ColorButton(const std::string& name, engine::Transform* parent);
};
