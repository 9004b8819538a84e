#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassSpend.h"
#include "ui/items/ListItem.h"
#include "ui/widgets/ButtonWarningDisable.h"

// The panel that describes the selected talent: icon, name, description, the current and
// next level details, the learning condition, the price and the learn button. What it
// shows is decided by the barrack.
class TalentDescription : public engine::MonoBehaviour {
public:
    void Icon(const std::string& name);
    void Name(const std::string& text);
    void Description(const std::string& text);
    void DescriptionCurrent(const std::string& text);
    void IsDescriptionCurrentVisible(bool value);
    void DescriptionNext(const std::string& text);
    void IsDescriptionNextVisible(bool value);
    void ConditionDescription(const std::string& text);
    void IsConditionDescriptionVisible(bool value);
    // The price grid bound to this one entry.
    void Price(const SubclassSpend& spend);
    void IsPriceVisible(bool value);
    // True: the default description instead of the talent's.
    void IsDefaultDescriptionVisible(bool value);
    ButtonWarningDisable* LearnButton() const { return _learnButton.Get(); }

    struct Parts {
        ListItem* icon = nullptr;
        engine::TextBase* name = nullptr;
        engine::TextBase* description = nullptr;
        engine::TextBase* descriptionCurrent = nullptr;
        engine::TextBase* descriptionNext = nullptr;
        engine::TextBase* condition = nullptr;
        engine::Transform* priceGrid = nullptr;
        ButtonWarningDisable* learnButton = nullptr;
        engine::GameObject* defaultDescription = nullptr;
        engine::GameObject* talentDescriptionContainer = nullptr;
    };
    void Configure(const Parts& parts);
    void Visit(engine::Visitor& visitor) override;

private:
    // The block holding a text: its parent.
    static void SetBlockVisible(engine::TextBase* text, bool value);
    static void Write(engine::TextBase* text, const std::string& value);

    engine::Ref<ListItem> _icon;
    engine::Ref<engine::TextBase> _name;
    engine::Ref<engine::TextBase> _description;
    engine::Ref<engine::TextBase> _descriptionCurrent;
    engine::Ref<engine::TextBase> _descriptionNext;
    engine::Ref<engine::TextBase> _condition;
    engine::Ref<engine::Transform> _priceGrid;
    engine::Ref<ButtonWarningDisable> _learnButton;
    engine::Ref<engine::GameObject> _defaultDescription;
    engine::Ref<engine::GameObject> _talentDescriptionContainer;
};
