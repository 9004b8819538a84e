/*
 * Writes the given values into the parts of one bonus line, each setter skipping a part that is
 * not set. Configure or Visit supplies the parts and has to come before the setters, since a value
 * set earlier is dropped and not kept.
 */
#include "town/VBonusElement.h"

#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"

void VBonusElement::SetName(const std::string& name) {
    if (_name) _name->SetText(name);
}

void VBonusElement::SetBonus(const std::string& bonus) {
    if (_bonus) _bonus->SetText(bonus);
}

void VBonusElement::SetLevel(int level) {
    if (_level) _level->SetText(std::to_string(level));
}

void VBonusElement::SetBonusEnable(bool enabled) {
    if (!_bonus) return;
    // The text's parent is switched, so everything beside the text in that holder goes with it.
    if (engine::Transform* holder = _bonus->transform()->parent()) holder->gameObject()->SetActive(enabled);
}

void VBonusElement::SetNews(bool shown) {
    if (_news) _news->SetActive(shown);
}

void VBonusElement::Configure(engine::Text* bonus, engine::Text* name, engine::Text* level,
                              engine::GameObject* news) {
    _bonus = bonus;
    _name = name;
    _level = level;
    _news = news;
}

void VBonusElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_bonus", _bonus);
    visitor.Reference("_name", _name);
    visitor.Reference("_level", _level);
    visitor.Reference("_news", _news);
}
