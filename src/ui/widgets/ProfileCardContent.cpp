/*
 * Builds the player card as a tree of scene objects and hands the pieces to its view component.
 * Build creates the objects, collects pointers to them in a Parts value along with the sprites for
 * the top places, and passes it to Configure last, when it is complete. The card shows no player
 * data until one of the view's Setup methods is called.
 */
#include "ui/widgets/ProfileCardContent.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ProfileInfoView.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

constexpr engine::Vector2 PLATE_SIZE{320.0f, 64.0f};

// Three sprites, for places 1, 2 and 3.
std::vector<std::shared_ptr<engine::Sprite>> Places(const std::string& name) {
    // Place n ends up at index n - 1, the order in which ProfileInfoView looks sprites up. The
    // base "profile_top_emblem" gives names ending in _1, _2 and _3.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (int place = 1; place <= ProfileInfoView::TOP_PLACES; ++place)
        sprites.push_back(engine::Sprite::Create(name + "_" + std::to_string(place), PLATE_SIZE));
    return sprites;
}

}  // namespace

ProfileInfoView* ProfileCardContent::Build(Transform* parent) {
    GameObject* object = SceneUi::Ui(CARD_NAME, parent);
    auto* card = object->AddComponent<ProfileInfoView>();
    ProfileInfoView::Parts parts;
    parts.Avatar = SceneUi::UiWith<engine::Image>("Avatar", object->transform());
    // The plate has a parent object of its own so that the view can show or hide background,
    // borders and nick together.
    GameObject* top = SceneUi::Ui("Top Name", object->transform());
    parts.TopNameBackground = SceneUi::UiWith<engine::Image>("Background", top->transform());
    for (const char* side : {"Border Left", "Border Right"})
        parts.TopNameBorders.push_back(SceneUi::UiWith<engine::Image>(side, top->transform()));
    parts.NickTop = SceneUi::UiWith<engine::Text>("Nick", top->transform());
    parts.TopNamePanel = top;
    // The second plate carries its own nick text, since only one of the two plates is shown at a
    // time.
    GameObject* other = SceneUi::Ui("Other Name", object->transform());
    parts.NickOther = SceneUi::UiWith<engine::Text>("Nick", other->transform());
    parts.OtherNamePanel = other;
    parts.TopEmblem = SceneUi::UiWith<engine::Image>("Top Emblem", object->transform());
    parts.RankPosition = SceneUi::UiWith<engine::Text>("Position", object->transform());
    parts.Battle = SceneUi::UiWith<engine::Text>("Battles", object->transform());
    parts.Score = SceneUi::UiWith<engine::Text>("Score", object->transform());
    parts.TopEmplemsSprite = Places("profile_top_emblem");
    parts.TopNameBackgroundsSprite = Places("profile_top_name");
    parts.TopNameBordersSprite = Places("profile_top_border");
    card->Configure(parts);
    return card;
}
