/*
 * Passes ready-made values on to the widgets of the panel and keeps no state beyond the references
 * to them. Each setter tests its own reference first, so a panel built without some part skips the
 * calls for it. Text and visibility are set separately: writing a text does not show it, and
 * hiding one leaves its content in place.
 */
#include "creatures/TalentDescription.h"

#include <vector>

#include "creatures/PriceItem.h"
#include "engine/core/Visitor.h"
#include "ui/binding/CollectionInstantiator.h"

void TalentDescription::Write(engine::TextBase* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Switches the parent's object, so whatever else sits under that parent appears and disappears
// with the text. A text without a parent is switched by itself.
void TalentDescription::SetBlockVisible(engine::TextBase* text, bool value) {
    if (!text) return;
    engine::Transform* block = text->transform()->parent();
    (block ? block->gameObject() : text->gameObject())->SetActive(value);
}

void TalentDescription::Icon(const std::string& name) {
    if (_icon) _icon->SetIcon(name);
}

void TalentDescription::Name(const std::string& text) {
    Write(_name.Get(), text);
}

void TalentDescription::Description(const std::string& text) {
    Write(_description.Get(), text);
}

void TalentDescription::DescriptionCurrent(const std::string& text) {
    Write(_descriptionCurrent.Get(), text);
}

void TalentDescription::IsDescriptionCurrentVisible(bool value) {
    SetBlockVisible(_descriptionCurrent.Get(), value);
}

void TalentDescription::DescriptionNext(const std::string& text) {
    Write(_descriptionNext.Get(), text);
}

void TalentDescription::IsDescriptionNextVisible(bool value) {
    SetBlockVisible(_descriptionNext.Get(), value);
}

void TalentDescription::ConditionDescription(const std::string& text) {
    Write(_condition.Get(), text);
}

// Unlike the current and next level texts, only the text's own object is switched here, so its
// siblings under the same parent stay as they are.
void TalentDescription::IsConditionDescriptionVisible(bool value) {
    if (_condition) _condition->gameObject()->SetActive(value);
}

void TalentDescription::Price(const SubclassSpend& spend) {
    if (!_priceGrid) return;
    // The grid is filled through the collection binder, so the single price is wrapped in a list
    // of one.
    const std::vector<SubclassSpend> entries{spend};
    CollectionInstantiator<>::Update<PriceItem>(*_priceGrid, entries, [](PriceItem* item, const SubclassSpend& entry) {
        item->Count(entry.Count);
        item->Icon(entry.Id);
    });
}

void TalentDescription::IsPriceVisible(bool value) {
    if (!_priceGrid) return;
    // Follows the same parent rule as SetBlockVisible, which cannot be used here because it takes
    // a text and the grid is a transform.
    engine::Transform* block = _priceGrid->parent();
    (block ? block->gameObject() : _priceGrid->gameObject())->SetActive(value);
}

void TalentDescription::IsDefaultDescriptionVisible(bool value) {
    // The two objects get opposite values, so one call swaps them and they are not shown together.
    if (_defaultDescription) _defaultDescription->SetActive(value);
    if (_talentDescriptionContainer) _talentDescriptionContainer->SetActive(!value);
}

// Replaces every reference at once: a part left null in parts drops the earlier one, and its
// setter then does nothing.
void TalentDescription::Configure(const Parts& parts) {
    _icon = parts.icon;
    _name = parts.name;
    _description = parts.description;
    _descriptionCurrent = parts.descriptionCurrent;
    _descriptionNext = parts.descriptionNext;
    _condition = parts.condition;
    _priceGrid = parts.priceGrid;
    _learnButton = parts.learnButton;
    _defaultDescription = parts.defaultDescription;
    _talentDescriptionContainer = parts.talentDescriptionContainer;
}

void TalentDescription::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_name", _name);
    visitor.Reference("_description", _description);
    visitor.Reference("_descriptionCurrent", _descriptionCurrent);
    visitor.Reference("_descriptionNext", _descriptionNext);
    visitor.Reference("_condition", _condition);
    visitor.Reference("_priceGrid", _priceGrid);
    visitor.Reference("LearnButton", _learnButton);
    visitor.Reference("_defaultDescription", _defaultDescription);
    visitor.Reference("_talentDescriptionContainer", _talentDescriptionContainer);
}
