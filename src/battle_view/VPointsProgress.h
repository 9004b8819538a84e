#pragma once

#include <memory>
#include <vector>

#include "battle_view/ManaPipCount.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

// A row of mana pips. Each pip (the grid's children, the first one the template) carries an
// image and a toggle: filled points show the filled sprite, highlighted ones (a skill's
// cost) also switch their toggle on.
class VPointsProgress : public engine::MonoBehaviour {
public:
    enum class State { Off = 0, On = 1, Highlight = 2 };

    int PointCount() const { return _pointsCount; }
    // Held to the row's room (ManaPipCount).
    void SetPointCount(int value);
    int Value() const { return _value; }
    // Drops any highlight.
    void SetValue(int value);
    // The last `count` filled points (at most the filled ones) are highlighted.
    void Highlight(int count);

    const std::vector<State>& Points() const { return _pointsContainer; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    void ApplyValue();
    void Redraw();

    std::shared_ptr<engine::Sprite> _emptyMana;
    std::shared_ptr<engine::Sprite> _enoughMana;
    engine::Ref<engine::Transform> _grid;
    std::vector<State> _pointsContainer;
    ManaPipCount _room;
    int _pointsCount = 0;
    int _value = 0;
};
