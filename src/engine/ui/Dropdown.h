#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/ICancelHandler.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/ISubmitHandler.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class Image;
class RectTransform;
class Sprite;
class TextBase;

// A choice among options, each a text and an optional image. The value is the chosen
// option's index, or -1 for none; it always stays within the options. The caption shows
// the chosen option. A click opens the list: a copy of the (inactive) template with one
// item per option, made from the template's toggle item; choosing an item sets the
// value and closes the list.
class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    const std::vector<OptionData>& options() const { return _options; }
    // Replaces the options; the value stays when it still names an option.
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<std::string>& texts);
    // No options and no value.
    void ClearOptions();

    int value() const { return _value; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    UiEvent<int>& onValueChanged() { return _onValueChanged; }

    TextBase* captionText() const { return _captionText.Get(); }
    void SetCaptionText(TextBase* text);
    Image* captionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(Image* image);
    RectTransform* listTemplate() const { return _template.Get(); }
    void SetListTemplate(RectTransform* listTemplate);
    // The item's text and image inside the template.
    void SetItemText(TextBase* text);
    void SetItemImage(Image* image);

    void RefreshShownValue();

    // Opens and closes the option list.
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    GameObject* list() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool sendCallback);
    int Clamp(int value) const;

    std::vector<OptionData> _options;
    int _value = -1;
    UiEvent<int> _onValueChanged;
    Ref<TextBase> _captionText;
    Ref<Image> _captionImage;
    Ref<RectTransform> _template;
    Ref<TextBase> _itemText;
    Ref<Image> _itemImage;
    Ref<GameObject> _list;
};

}  // namespace engine
