#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// One bonus line of the workshop: the amount (its holder hidden for a bonus without one),
// the description, the level and the "new" mark.
class VBonusElement : public engine::MonoBehaviour {
public:
    void SetName(const std::string& name);
    void SetBonus(const std::string& bonus);
    void SetLevel(int level);
    void SetBonusEnable(bool enabled);
    void SetNews(bool shown);

    engine::Text* BonusText() const { return _bonus.Get(); }
    engine::Text* NameText() const { return _name.Get(); }
    engine::Text* LevelText() const { return _level.Get(); }
    engine::GameObject* NewsMark() const { return _news.Get(); }

    void Configure(engine::Text* bonus, engine::Text* name, engine::Text* level, engine::GameObject* news);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _bonus;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::GameObject> _news;
};
