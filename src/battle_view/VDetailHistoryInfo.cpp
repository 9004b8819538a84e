/*
 * Shows one history entry in detail: its icon, border and height, then a line per reaction. Setup
 * copies the reactions into a list and lets CollectionInstantiator match the lines to it, with
 * FillLine filling each one. FillLine first sets what the reaction types share, then picks one
 * branch by the type's flags. Borders and damage icons come from the one sprite list
 * _rectionSprite, by index.
 */
#include "battle_view/VDetailHistoryInfo.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/ui/LayoutElement.h"
#include "ui/binding/CollectionInstantiator.h"

// Returns null for an index outside the list, and SetSprite then leaves the image's present sprite
// in place.
std::shared_ptr<engine::Sprite> VDetailHistoryInfo::ReactionSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(_rectionSprite.size())) return nullptr;
    return _rectionSprite[static_cast<std::size_t>(index)];
}

void VDetailHistoryInfo::SetSprite(engine::Image* image, int index) const {
    if (!image) return;
    if (auto sprite = ReactionSprite(index)) image->SetSprite(std::move(sprite));
}

void VDetailHistoryInfo::Setup(const std::shared_ptr<MHistoryItem>& hItem) {
    // A null entry changes nothing, so the panel keeps showing the previous one.
    if (!hItem) return;
    if (ListItem* element = _historyElement.Get()) {
        element->SetIcon(hItem->IconPath);
        SetSprite(element->BorderImage(), hItem->IsYourTeam ? BUFF_BORDER_INDEX : DEBUFF_BORDER_INDEX);
    }
    if (auto* layout = gameObject()->GetComponent<engine::LayoutElement>())
        layout->SetPreferredHeight(hItem->Type == HistoryItem::AutoAttack ? AUTO_ATTACK_HEIGHT : ACTION_HEIGHT);
    if (!_reactionList) return;
    // Only the values are needed; the lines follow the order in which Reactions is iterated.
    std::vector<MReaction> reactions;
    for (const auto& [slot, reaction] : hItem->Reactions) reactions.push_back(reaction);
    CollectionInstantiator<>::Update<VHistoryElement>(*_reactionList, reactions,
                                                      [this](VHistoryElement* line, const MReaction& reaction) {
                                                          FillLine(*line, reaction);
                                                      });
}

void VDetailHistoryInfo::FillLine(VHistoryElement& line, const MReaction& reaction) const {
    line.SetIcon("creature/" + reaction.Id);
    SetSprite(line.BorderImage(), reaction.IsFriendly ? BUFF_BORDER_INDEX : DEBUFF_BORDER_INDEX);
    line.SetHealthInfo(std::to_string(reaction.WasPetHealth) + " / " + std::to_string(reaction.MaxPetHealth));
    // A container without children is skipped, so its effects are not drawn.
    if (engine::Transform* effects = line.EffectsContainer(); effects && effects->childCount() > 0) {
        CollectionInstantiator<>::Update<ListItem>(*effects, reaction.Effects,
                                                   [this](ListItem* icon, const MReaction::Effect& effect) {
                                                       icon->SetIcon(effect.Icon);
                                                       // Only the exact text "debuff" selects the debuff
                                                       // border; any other type gets the buff border.
                                                       SetSprite(icon->BorderImage(), effect.Type == "debuff"
                                                                                          ? DEBUFF_BORDER_INDEX
                                                                                          : BUFF_BORDER_INDEX);
                                                   });
    }
    // Clears the miss text up front, as only the Miss branch sets one and a line may still hold an
    // earlier reaction's.
    line.SetMissMessage(std::nullopt);

    const std::string amount = std::to_string(reaction.Damage);
    // The order of the tests decides when several flags are set. A reaction with Dead and Damage
    // and an amount of 30 stops here: it shows "-30", is marked dead and loses its health text.
    if (HasFlags(reaction.Type, ReactionType::Dead)) {
        SetSprite(line.DamageImage(), DAMAGE_ICON_INDEX);
        line.SetIsDead(true);
        line.SetShowDamage(true);
        line.SetDamage("-" + amount);
        line.SetDamageType(reaction.DamageType);
        // Has to come after the shared health text set above, which it replaces.
        line.SetHealthInfo("");
    } else if (HasFlags(reaction.Type, ReactionType::Damage)) {
        SetSprite(line.DamageImage(), DAMAGE_ICON_INDEX);
        line.SetIsDead(false);
        line.SetShowDamage(true);
        line.SetDamage("-" + amount);
        line.SetDamageType(reaction.DamageType);
    } else if (HasFlags(reaction.Type, ReactionType::Heal)) {
        SetSprite(line.DamageImage(), HEAL_ICON_INDEX);
        line.SetIsDead(false);
        line.SetShowDamage(true);
        line.SetDamage("+" + amount);
        // A heal shows this fixed type, not the reaction's own DamageType.
        line.SetDamageType("Healing");
    } else if (HasFlags(reaction.Type, ReactionType::Miss)) {
        SetSprite(line.DamageImage(), DEBUFF_BORDER_INDEX);
        line.SetIsDead(false);
        line.SetShowDamage(false);
        line.SetMissMessage(reaction.MissMessage);
        line.SetDamageType(std::nullopt);
    } else if (HasFlags(reaction.Type, ReactionType::Effect)) {
        // Reached only when none of the flags tested above is set, so effects that accompany
        // damage or a heal do not hide the amount.
        line.SetIsDead(false);
        line.SetShowDamage(false);
        if (engine::Transform* effects = line.EffectsContainer()) effects->gameObject()->SetActive(true);
    }
}

void VDetailHistoryInfo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_historyElement", _historyElement);
    visitor.Reference("_reactionList", _reactionList);
    visitor.Field("_rectionSprite", _rectionSprite);
}
