#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "rx/Observable.h"
#include "rx/Unit.h"
#include "ui/text/VLocalizationText.h"

// A button with visual states (a sprite and a label key per state), a disabled sprite, and
// a look-enabled flag apart from whether it really reacts. The state image's override
// sprite shows the look.
class VColorButton : public engine::MonoBehaviour {
public:
    int StateIndex() const { return _stateIndex; }
    // std::out_of_range, changing nothing, for a state without a label or sprite.
    void SetStateIndex(int index);

    bool Interactable() const { return _button && _button->interactable(); }
    // The real flag; the look follows it without consulting the look-enabled flag.
    void SetInteractable(bool value);
    bool InteractableVisually() const { return _interactableVisually; }
    // The look only; the button keeps reacting as it did.
    void SetInteractableVisually(bool value);

    engine::Button* Button() const { return _button.Get(); }
    engine::Image* ButtonImage() const { return _buttonImage.Get(); }
    rx::Observable<rx::Unit> OnClickAsObservable();

    // Set-up, as content sets it.
    void Configure(engine::Button* button, engine::Image* buttonImage, std::shared_ptr<engine::Sprite> disableSprite,
                   std::vector<std::shared_ptr<engine::Sprite>> stateSprites,
                   VLocalizationText* localizationText = nullptr, std::vector<std::string> localizationLabels = {},
                   int stateIndex = 0);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    void ShowSprite(bool enabledLook);

    engine::Ref<engine::Button> _button;
    engine::Ref<VLocalizationText> _localizationText;
    std::vector<std::string> _localizationLabels;
    engine::Ref<engine::Image> _buttonImage;
    std::shared_ptr<engine::Sprite> _disableSprite;
    std::vector<std::shared_ptr<engine::Sprite>> _stateSprites;
    int _stateIndex = 0;
    bool _interactableVisually = true;
};
