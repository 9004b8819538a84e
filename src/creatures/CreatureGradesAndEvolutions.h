/*
 * Declares a view that keeps almost no state of its own: the references to its widgets, the
 * evolution cost and the last pressed slot. The owner calls Configure, pushes values through the
 * setters, reaches the buttons and the preview through the accessors, and subscribes to two events
 * that carry an index. Slot looks travel as WearState flags, built from three booleans by
 * CombineState.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "creatures/CreaturePreview.h"
#include "creatures/ListItemWear.h"
#include "creatures/WearState.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "rx/Event.h"

// The barrack tab of one creature's grade and evolution: name, grade level, evolution stars,
// the evolution cost whose progress bar turns into the evolve button once enough is held,
// the grade button, the grade slots and the 3D preview. Passive: the barrack fills it and
// listens to its buttons and slots.
class CreatureGradesAndEvolutions : public engine::MonoBehaviour {
public:
    // What one grade slot shows: the item id picks the icon and the template for the border, and
    // the state picks the mark and the shading.
    struct GradeItemInfo {
        std::string Id;
        WearState State = WearState::None;

        // Leaves the state at None, which SetWearState draws as a dark grey slot without a mark.
        explicit GradeItemInfo(std::string id) : Id(std::move(id)) {}
        GradeItemInfo(std::string id, bool equiped, bool existsInInventory, bool canCraft)
            : Id(std::move(id)), State(CombineState(equiped, existsInInventory, canCraft)) {}
    };
    // Static and public, so GradeItemInfo can call it from its constructor without a view at hand.
    static WearState CombineState(bool equiped, bool existsInInventory, bool canCraft);

    // The widgets are plain pointers that may stay null, while the two status sprites are shared
    // and kept alive by this component after Configure.
    struct Parts {
        CreaturePreview* Preview = nullptr;
        engine::Button* EvolutionButton = nullptr;
        engine::Image* EvolutionProgressBar = nullptr;
        engine::Text* EvolutionProgressText = nullptr;
        engine::Image* EvolutionIcon = nullptr;
        engine::GameObject* EvolutionProgress = nullptr;
        engine::GameObject* EvolutionAction = nullptr;
        engine::Transform* EvolutionStarsContainer = nullptr;
        engine::Button* GradesButton = nullptr;
        engine::Transform* GradesItemsContainer = nullptr;
        engine::RichText* Level = nullptr;
        engine::RichText* Name = nullptr;
        std::shared_ptr<engine::Sprite> AvailableStatusEquip;
        std::shared_ptr<engine::Sprite> AvailableStatusCraft;
    };
    void Configure(const Parts& parts);

    // Null until a slot has been pressed; afterwards it gives the object of the latest press, as
    // long as that object exists.
    engine::GameObject* SelectedWearSlot() const { return _SelectedWearSlot.Get(); }
    engine::Button* EvolutionButton() const { return _evolutionButton.Get(); }
    engine::Button* GradeButton() const { return _gradesButton.Get(); }
    CreaturePreview* Preview() const { return _creaturePreview.Get(); }
    engine::Transform* GradeItemsContainer() const { return _gradesItemsContainer.Get(); }
    // The status marks of a slot whose item is held, and of one whose item can be crafted.
    const std::shared_ptr<engine::Sprite>& AvailableStatusEquip() const { return _availableStatusEquip; }
    const std::shared_ptr<engine::Sprite>& AvailableStatusCraft() const { return _availableStatusCraft; }

    void SetEvolutionIcon(const std::string& iconName);
    void SetGradeButtonAvaliable(bool value);
    void SetLevelText(int levelVal, bool levelMax);
    void SetName(const std::string& key);
    // Call this before SetEvolutionProgress, which divides by the cost stored here.
    void SetEvolutionProgressMax(int cost);
    void SetEvolutionProgress(int count);
    void SwitchEvolutionButton(bool evolutionEnable);
    void SetEvolutionLevel(int count);
    void SetEvolutionMaxReach(bool value);
    // Also used for single views outside the grade container, as it touches nothing but the view
    // it is given and the two status sprites.
    void SetWearState(ListItemWear* view, WearState state);
    void SetGradeItems(const std::vector<GradeItemInfo>& items);
    // The booleans come in another order than in CombineState: here existsInInventory is first and
    // equiped second. Swapping them compiles silently.
    void SetGradeItem(int index, bool existsInInventory, bool equiped, bool canCraft);
    // Raises OnItemPressed with the caller's index. It neither changes SelectedWearSlot() nor
    // raises OnGradeItemPressed, which comes from clicks on the slots.
    void GradeItemPressed(int index) { _onItemPressed.Raise(index); }

    // A slot was pressed: its position among the container's children.
    const rx::Event<int>& OnGradeItemPressed() const { return _onGradeItemPressed; }
    const rx::Event<int>& OnItemPressed() const { return _onItemPressed; }

    void Visit(engine::Visitor& visitor) override;

private:
    void SetProgressText(int held);

    engine::Ref<CreaturePreview> _creaturePreview;
    engine::Ref<engine::Button> _evolutionButton;
    engine::Ref<engine::Image> _evolutionProgressBar;
    engine::Ref<engine::Text> _evolutionProgressText;
    engine::Ref<engine::Image> _evolutionIcon;
    engine::Ref<engine::GameObject> _evolutionProgress;
    engine::Ref<engine::GameObject> _evolutionAction;
    engine::Ref<engine::Transform> _evolutionStarsContainer;
    engine::Ref<engine::Button> _gradesButton;
    engine::Ref<engine::Transform> _gradesItemsContainer;
    engine::Ref<engine::RichText> _level;
    engine::Ref<engine::RichText> _name;
    std::shared_ptr<engine::Sprite> _availableStatusEquip;
    std::shared_ptr<engine::Sprite> _availableStatusCraft;
    // While this is zero, SetEvolutionProgress treats the evolution as paid and shows the evolve
    // action for any count.
    float _maxEvolution = 0.0f;
    // Written by the click listener that SetGradeItems puts on a slot.
    engine::Ref<engine::GameObject> _SelectedWearSlot;
    rx::Event<int> _onGradeItemPressed;
    rx::Event<int> _onItemPressed;
};
