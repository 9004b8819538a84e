/*
 * Builds a working skill bar in code and makes the creature and turn-state records that tests feed
 * to it. The constructor goes from the outside in: input, canvas and camera first, then each panel
 * with its buttons, and the presenter last, on top of a finished tree. Tests pass Pet records to
 * SetupAbilities and State records to UpdateButtons, then aim the pointer with Centre. Buttons are
 * found by place, so the order in which panels and buttons are created must match the indices used
 * by the accessors.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/AbilityItem.h"
#include "battle/ButtonsPresenter.h"
#include "battle/CreatureSkillsPanel.h"
#include "battle/ShiningItem.h"
#include "battle/SkillItem.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassSkills.h"
#include "ui/ViewFields.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/input/KestromInputModule.h"
#include "ui/scene/CameraOrbit.h"

namespace battle_fixtures {

using engine::GameObject;
using engine::Rect;

// The battle screen's skill bar as scene content lays it out, on an overlay canvas of scale 1
// (rectangles are screen pixels): three panels side by side along the bottom, 300 x 100 each,
// three 100 x 100 buttons in each. The scene also has the game's input module, the default
// canvas and the main camera with its orbit control and a physics raycaster.
class SkillBarScene {
public:
    // Must stay three times BUTTON_SIZE, or the buttons no longer fill their panel and the points
    // from Centre drift off them.
    static constexpr float PANEL_WIDTH = 300.0f;
    static constexpr float BUTTON_SIZE = 100.0f;

    SkillBarScene() {
        GameObject* system = GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        module = system->AddComponent<KestromInputModule>();

        canvas = engine::testing::MakeCanvas();
        canvas->gameObject()->SetTag("Canvas");

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<engine::PhysicsRaycaster>();
        orbit = cameraObject->AddComponent<CameraOrbit>();

        // Loads no asset: the sprite is merely named after the requested icon, which lets a test
        // read the choice from the sprite's name, such as "skills/fireball". The loader is set
        // through a static call and captures nothing, so it does not depend on this scene's
        // lifetime.
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            if (image) image->SetSprite(engine::Sprite::Create(icon, {1, 1}));
        });

        engine::RectTransform* barRect = engine::testing::MakeRect("Bar", canvas->transform(), Rect(0, 0, 900, 100));
        engine::RectTransform* grid = engine::testing::MakeRect("Grid", barRect->transform(), Rect(0, 0, 900, 100));
        for (int p = 0; p < ButtonsPresenter::SLOTS_NUM; ++p) MakePanel(p, grid->transform());
        // Added after the panels and buttons exist. Its _grid is filled only once AddComponent has
        // returned, so the presenter has no grid while it is being added.
        bar = barRect->gameObject()->AddComponent<ButtonsPresenter>();
        ui_fixtures::SetField(*bar, "_grid", grid);
    }

    // The button j of panel p.
    SkillItem* Button(int panel, int j) const { return bar->AllButtons().at(static_cast<std::size_t>(panel * 3 + j)); }
    // The list holds the inner "Buttons" transforms, so the panel itself is one parent up. An
    // index out of range throws from at().
    GameObject* Panel(int panel) const { return buttonsGrids.at(static_cast<std::size_t>(panel))->parent()->gameObject(); }
    // The centre of a button on the screen.
    static engine::Vector2 Centre(int panel, int j) {
        // For panel 1, button 2: 300 + 200 + 50 = 550 across and 50 up. This is a screen point
        // only because the bar starts at the screen's origin and the canvas has scale 1.
        return {panel * PANEL_WIDTH + j * BUTTON_SIZE + BUTTON_SIZE / 2, BUTTON_SIZE / 2};
    }

    // The index is the number the bar reports when the skill is aimed, not the button's place: a
    // skill with index 2 can sit on the first button. A passive skill takes no button.
    static SubclassActiveskills Skill(const std::string& id, int index, int mana, bool passive = false,
                                      bool simple = false) {
        SubclassActiveskills skill;
        skill.Id = id;
        skill.SkillIndex = index;
        skill.ManaCost = mana;
        skill.IsPassive = passive;
        skill.SimpleMode = simple;
        return skill;
    }
    // Skills fill the panel's buttons in the order given, leaving out passive ones. The default
    // team matches the one State sets.
    static SubclassBattleCreatures Pet(int slot, std::vector<SubclassActiveskills> skills, int team = 1) {
        SubclassBattleCreatures pet;
        // Slot and Activeskills are written through without being created here, so this relies on
        // the record type to provide both.
        pet.Slot->SlotId = slot;
        pet.Slot->TeamId = team;
        *pet.Activeskills = std::move(skills);
        return pet;
    }
    // Describes one skill for one turn. States with the same slot go to that panel's buttons in
    // order: with State(0, 3) followed by State(0, 2, true), the second button is the disabled
    // one.
    static SubclassSkills State(int slot, int mana, bool disable = false, bool disableMana = false,
                                bool simple = false) {
        SubclassSkills state;
        state.Slot.SlotId = slot;
        state.Slot.TeamId = 1;
        state.Mana = mana;
        state.Disable = disable;
        // Short of mana is not the same as disabled: the cost turns red and the mana icon hides,
        // but the button stays interactable.
        state.DisableMana = disableMana;
        state.SimpleMode = simple;
        // A translation key, not display text; the hint's header shows what the localization
        // service holds for it.
        state.Name = "skill_name";
        state.Type = "fire";
        return state;
    }

    KestromInputModule* module = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
    CameraOrbit* orbit = nullptr;
    ButtonsPresenter* bar = nullptr;
    // Filled by MakePanel in panel order, which Panel relies on. It is public so that a test can
    // also resize a panel's pointer area.
    std::vector<engine::Transform*> buttonsGrids;

private:
    void MakePanel(int p, engine::Transform* grid) {
        engine::RectTransform* panelRect =
            engine::testing::MakeRect("Panel" + std::to_string(p), grid, Rect(p * PANEL_WIDTH, 0, PANEL_WIDTH, 100));
        // Placed relative to the panel, hence x = 0 for every panel; only the panel's own
        // rectangle carries the offset, such as 600 for panel 2.
        engine::RectTransform* buttons =
            engine::testing::MakeRect("Buttons", panelRect->transform(), Rect(0, 0, PANEL_WIDTH, 100));
        buttonsGrids.push_back(buttons->transform());
        for (int j = 0; j < ButtonsPresenter::MAX_SKILLS_NUM; ++j) MakeButton(j, buttons->transform());
        auto* panel = panelRect->gameObject()->AddComponent<CreatureSkillsPanel>();
        ui_fixtures::SetField(*panel, "_grid", buttons->transform());
    }

    // The face is the object that gets dragged, so its name, such as "Skill0", is what a drop
    // target sees.
    void MakeButton(int j, engine::Transform* parent) {
        engine::Image* face =
            engine::testing::MakeImage("Skill" + std::to_string(j), parent, Rect(j * BUTTON_SIZE, 0, BUTTON_SIZE, BUTTON_SIZE));
        GameObject* object = face->gameObject();
        // The glow first: the draggable part takes its first child as its shine. The glow is
        // no raycast target, so its dragged copy never hides what lies under the pointer.
        engine::RectTransform* shineRect = engine::testing::MakeRect("Shine", object->transform(), Rect(0, 0, 100, 100));
        GameObject* glow = GameObject::Create("Glow", shineRect->transform());
        glow->SetActive(false);
        auto* shine = shineRect->gameObject()->AddComponent<ShiningItem>();
        ui_fixtures::SetField(*shine, "_shiningObject", glow);

        engine::Image* icon = engine::testing::MakeImage("Icon", object->transform(), Rect(0, 0, 100, 100));
        // The icon covers the whole face, so it leaves raycasts to let the pointer hit the face
        // beneath; the mana text and mana icon do the same.
        icon->SetRaycastTarget(false);
        auto* mana = GameObject::Create("Mana", object->transform())->AddComponent<engine::Text>();
        mana->SetRaycastTarget(false);
        engine::Image* manaIcon = engine::testing::MakeImage("ManaIcon", object->transform(), Rect(0, 0, 10, 10));
        manaIcon->SetRaycastTarget(false);
        auto* hint = GameObject::Create("Hint", object->transform())->AddComponent<UiElementWithHint>();

        // Both parts sit on the face object, and the item is given its ability explicitly below.
        auto* ability = object->AddComponent<AbilityItem>();
        auto* item = object->AddComponent<SkillItem>();
        ui_fixtures::SetField(*item, "_icon", icon);
        ui_fixtures::SetField(*item, "_manaField", mana);
        ui_fixtures::SetField(*item, "_manaIconEnabled", manaIcon);
        ui_fixtures::SetField(*item, "_hint", hint);
        ui_fixtures::SetField(*item, "_abilityItem", ability);
        // The sprite's name marks a button without a skill, which a test can tell from a loaded
        // icon.
        ui_fixtures::SetField(*item, "_defaultIcon", engine::Sprite::Create("default", {1, 1}));
    }
};

}  // namespace battle_fixtures
