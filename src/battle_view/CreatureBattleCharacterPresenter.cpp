/*
 * Fills a panel from one creature's battle record. Awake gives the element tiles their localized
 * hints; each Setup activates the panel, writes the texts, looks stats up by type string and hands
 * the status effects to GenerateContent, whose callback dresses each icon. The panel keeps nothing
 * of the record, so a later change in the battle shows only after another Setup. The widget
 * references are tested before use, so a layout lacking some of them still shows the rest.
 */
#include "battle_view/CreatureBattleCharacterPresenter.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "battle_view/EffectInfo.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/binding/GenerateContent.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/CreatureListItem.h"

namespace {

// Shown on a tile whose stat the record does not carry.
constexpr const char* MISSING_STAT = "-";

// Linear search in which the first entry of a repeated type wins. The result points into the
// vector, so it holds only while that vector is unchanged; null means the type is missing, which
// ShowFull and ShowCount turn into a dash.
const SubclassResistance* FindStat(const std::vector<SubclassResistance>& stats, const std::string& type) {
    for (const SubclassResistance& stat : stats)
        if (stat.Type == type) return &stat;
    return nullptr;
}

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

}  // namespace

// Base 100 and current 80 give "<color=red>80</color>"; equal values carry no tag and so keep the
// label's own colour.
std::string CreatureBattleCharacterPresenter::ValueText(int base, int current) {
    if (current == base) return std::to_string(current);
    return "<color=" + std::string(current > base ? "green" : "red") + ">" + std::to_string(current) +
           "</color>";
}

std::string CreatureBattleCharacterPresenter::DetailText(int base, int current) {
    if (current == base) return "";
    // Widened before subtracting, because the gap between two ints may not fit an int: 2147483647
    // against a base of -1 gives 2147483648.
    const std::int64_t difference = static_cast<std::int64_t>(current) - base;
    // to_string writes the minus itself, so only a gain needs its sign added: base 50 and current
    // 65 give "(50+15)".
    return "(" + std::to_string(base) + (difference > 0 ? "+" : "") + std::to_string(difference) + ")";
}

void CreatureBattleCharacterPresenter::Awake() {
    const std::pair<ListItemCount*, const char*> hints[] = {
        {_resistAir.Get(), "air_resistance_label"},     {_resistWater.Get(), "water_resistance_label"},
        {_resistEarth.Get(), "earth_resistance_label"}, {_resistLighting.Get(), "lighting_resistance_label"},
        {_resistFire.Get(), "fire_resistance_label"},   {_resistLight.Get(), "light_resistance_label"},
        {_resistDark.Get(), "dark_resistance_label"},
    };
    // The hint texts are resolved once, here; Setup does not touch them again.
    for (const auto& [tile, key] : hints) {
        if (!tile) continue;
        if (auto* hint = tile->gameObject()->GetComponent<UiElementWithHint>()) hint->SetHint(Localized(key));
    }
}

void CreatureBattleCharacterPresenter::Setup(const SubclassBattleCreatures& curChar) {
    // Becoming active may run the scene's own handlers, which may take the panel away.
    const engine::AliveGuard alive(this);
    gameObject()->SetActive(true);
    // Once the panel is destroyed its members must not be read, so this check comes before the
    // first reference below.
    if (!alive) return;

    if (_creatureItem) {
        _creatureItem->SetLevel(curChar.Level);
        _creatureItem->SetEvolutionLevel(curChar.EvolutionLevel);
        // The icon path is built from the Id, while the visible name is localized from Name: an Id
        // of "wolf" loads "creature/wolf".
        if (ListItem* slot = _creatureItem->ItemSlot()) slot->SetIcon("creature/" + curChar.Id);
    }
    if (_creatureName) _creatureName->SetText(Localized(curChar.Name));
    if (_creatureLevel) _creatureLevel->SetText(std::to_string(curChar.Level));
    if (_creatureType) _creatureType->SetText(Localized(curChar.Type));
    // Health skips ValueText, so a wounded creature shows a plain "80 / 100" without colour.
    if (_commonHealth)
        _commonHealth->SetInfo(std::to_string(curChar.Health) + " / " + std::to_string(curChar.BaseHealth));

    // Resistance must not be null. An empty list is fine: each lookup then misses and its tile
    // shows a dash.
    const std::vector<SubclassResistance>& stats = *curChar.Resistance;
    ShowFull(_commonPhishRes.Get(), _commonPhishResDetail.Get(), FindStat(stats, "physical"));
    // Attack has its own two fields in the record instead of a list entry, so it is wrapped in a
    // temporary stat to share ShowFull's formatting. Type stays unset because ShowFull reads only
    // Base and Current.
    SubclassResistance attack;
    attack.Base = curChar.BasePhysicalAttack;
    attack.Current = curChar.PhysicalAttack;
    ShowFull(_commonPhyshDamage.Get(), _commonPhyshDamageDetail.Get(), &attack);

    const std::pair<ListItemCount*, const char*> elements[] = {
        {_resistAir.Get(), "air"},           {_resistWater.Get(), "water"}, {_resistEarth.Get(), "earth"},
        {_resistLighting.Get(), "lighting"}, {_resistFire.Get(), "fire"},   {_resistLight.Get(), "light"},
        {_resistDark.Get(), "dark"},
    };
    for (const auto& [tile, type] : elements) ShowCount(tile, FindStat(stats, type));

    if (!_buffsGrid) return;
    // A copy: the record's lists are shared with the battle, which may change them meanwhile.
    const std::vector<SubclassStatusEffects> effects = *curChar.StatusEffects;
    // The callback uses this panel to dress each generated child, reading effects from the local
    // copy.
    GenerateContent::Process<SubclassStatusEffects>(
        *_buffsGrid, &effects, [this](engine::Transform* child, const SubclassStatusEffects& effect) {
            SetupEffect(child, effect);
        });
    // Generating the icons may have removed the panel or the grid, so both are tested again before
    // the grid is moved.
    if (!alive || !_buffsGrid) return;
    const engine::Vector3 position = _buffsGrid->localPosition();
    // Only x is reset, so a grid shifted sideways for an earlier creature starts from zero again:
    // (-120, 8, 0) becomes (0, 8, 0).
    _buffsGrid->SetLocalPosition({0.0f, position.y, position.z});
}

// Tile and detail are independent, and either may be absent. A null stat still writes both, so no
// number from the previous creature remains.
void CreatureBattleCharacterPresenter::ShowFull(ListItemFull* tile, engine::Text* detail,
                                                const SubclassResistance* stat) {
    if (tile) tile->SetInfo(stat ? ValueText(stat->Base, stat->Current) : MISSING_STAT);
    if (detail) detail->SetText(stat ? DetailText(stat->Base, stat->Current) : "");
}

void CreatureBattleCharacterPresenter::ShowCount(ListItemCount* tile, const SubclassResistance* stat) {
    if (tile && tile->CountText())
        tile->CountText()->SetText(stat ? ValueText(stat->Base, stat->Current) : MISSING_STAT);
}

void CreatureBattleCharacterPresenter::SetupEffect(engine::Transform* child,
                                                   const SubclassStatusEffects& effect) const {
    if (!child) return;
    auto* icon = child->gameObject()->GetComponent<EffectInfo>();
    // A child without EffectInfo is left as it was generated.
    if (!icon) return;
    // The flag picks the icon folder: Icon "fire" becomes "skills/fire" for a skill and
    // "tree/fire" otherwise.
    icon->SetIcon((effect.IsSkill ? "skills/" : "tree/") + effect.Icon);
    // Bare clears the border for an unknown category, so the icon does not keep a sprite that
    // belongs to another effect.
    _look.Apply(*icon, effect.Category, effect.Type, EffectIconLook::OtherCategory::Bare);
    // A count or a duration of -1 hides its number, as EffectInfo::ShowNumber defines.
    icon->SetCount(effect.Count);
    icon->SetDuration(effect.Turns);
    if (auto* hint = child->gameObject()->GetComponent<UiElementWithHint>()) {
        hint->SetHint(LocalizationService::Instance().GetDescriptionsConcatWithSpace(effect.Description));
        hint->SetHeaderText(Localized(effect.Name));
        // Simple and unknown categories both fall through to the default hint.
        hint->SetHintType(effect.Category == "talent"    ? HintType::Talant
                          : effect.Category == "complex" ? HintType::ComplexEffect
                                                         : HintType::Default);
    }
}

void CreatureBattleCharacterPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_creatureItem", _creatureItem);
    visitor.Reference("_creatureName", _creatureName);
    visitor.Reference("_creatureLevel", _creatureLevel);
    visitor.Reference("_creatureType", _creatureType);
    visitor.Reference("_commonHealth", _commonHealth);
    visitor.Reference("_commonPhishRes", _commonPhishRes);
    visitor.Reference("_commonPhishResDetail", _commonPhishResDetail);
    visitor.Reference("_commonPhyshDamage", _commonPhyshDamage);
    visitor.Reference("_commonPhyshDamageDetail", _commonPhyshDamageDetail);
    visitor.Reference("_resistAir", _resistAir);
    visitor.Reference("_resistWater", _resistWater);
    visitor.Reference("_resistEarth", _resistEarth);
    visitor.Reference("_resistLighting", _resistLighting);
    visitor.Reference("_resistFire", _resistFire);
    visitor.Reference("_resistLight", _resistLight);
    visitor.Reference("_resistDark", _resistDark);
    // Adds the six sprites to the same visitor beside the panel's own references, so their names
    // must not clash with those.
    _look.Visit(visitor);
    visitor.Reference("_buffsGrid", _buffsGrid);
}
