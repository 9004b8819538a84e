#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class BarrackPresenter;

// The barrack window as scene content: "Barrack" with its "Background", the title, the tabs
// "Window/Tabs/Grades" and "Window/Tabs/Talants" with their badges, the creature list with one
// cell template, the grades tab (preview, evolution, six-slot template, grade button, skills and
// characteristics) and the talents tab "Window/Window/Background/Talents" (the tree at
// "Left/Background/Talents", its first cell "TalentsGrid/00/00 (1)", and the description), the
// close and help buttons, and the templates of the sparkle and of the item window. Each tab
// toggle shows its own tab. Made inactive under the parent, as the window stack shows it.
class BarrackContent {
public:
    // The talent grid of each branch.
    static constexpr int TALENT_COLUMNS = 4;
    static constexpr int TALENT_ROWS = 6;

    // Views a caller puts in place of the real ones; none given, the real ones are made.
    struct Overrides {
        // An object carrying an IBarrackTalents, placed where the talents tab goes.
        engine::GameObject* Talents = nullptr;
        // The item window's template (its root carries an IGradeSlotItemWindow), left where it is.
        engine::GameObject* ItemsCraftTemplate = nullptr;
    };

    // Returns the window's controller, on the window's root object.
    static BarrackPresenter* Build(engine::Transform* parent);
    static BarrackPresenter* Build(engine::Transform* parent, const Overrides& overrides);
};
