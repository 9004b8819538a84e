#pragma once

#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rx/Event.h"

// A pet button: the creature's icon, its level text and the button, reporting its clicks.
class VPetItem : public engine::MonoBehaviour {
public:
    struct Parts {
        engine::Image* Image = nullptr;
        engine::Text* Level = nullptr;
        engine::Button* Button = nullptr;
    };
    void Configure(const Parts& parts);

    const std::string& Icon() const { return _icon; }
    // Keeps the name and loads the icon of that name into the image.
    void SetIcon(const std::string& name);
    engine::Text* Level() const { return _level.Get(); }
    bool Interactable() const { return _button && _button->interactable(); }
    void SetInteractable(bool value);
    std::string Id;

    // Raised with the item on a click of its button.
    const rx::Event<VPetItem*>& OnPressed() const { return _onPressed; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _icon;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Button> _button;
    rx::Event<VPetItem*> _onPressed;
};
