/*
 * Keeps the options, the chosen index and a caption that mirrors it, and builds the pop-up list on
 * demand. Changes to the options, the value or the caption targets call RefreshShownValue, which
 * indexes the options unchecked, so the value must be in range before it runs. Show copies the
 * template, clones its toggle once per option and wires each clone back to SetValue and Hide. Only
 * a changed value set through SetValue notifies listeners; replacing or clearing the options does
 * not.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// The path from `root` down to `leaf` ("" for the root itself), or nothing when `leaf` is
// not under `root`.
bool RelativePath(const Transform* root, const Transform* leaf, std::string& path) {
    // Names are gathered from the leaf upwards and joined in reverse: for a Label inside a Row
    // inside the root they are Label, Row, and the path is Row/Label. The root's own name is left
    // out, so a renamed copy still matches.
    std::vector<std::string> names;
    for (const Transform* t = leaf; t; t = t->parent()) {
        if (t == root) {
            path.clear();
            for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
            return true;
        }
        names.push_back(t->gameObject()->name());
    }
    return false;
}

// Finds in `copy` the component that sits where `part` sits under `original`, by walking the same
// names down. Gives null when `part` is null or lies outside `original`, or when the copy has no
// such object.
template <class T>
T* Counterpart(const Transform* original, const T* part, Transform* copy) {
    std::string path;
    if (!part || !RelativePath(original, part->transform(), path)) return nullptr;
    Transform* found = path.empty() ? copy : copy->Find(path);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

int Dropdown::Clamp(int value) const {
    // With no options both bounds are -1, so the result is -1; with three options a value of 7
    // becomes 2.
    return std::clamp(value, -1, static_cast<int>(_options.size()) - 1);
}

void Dropdown::Set(int value, bool sendCallback) {
    const int next = Clamp(value);
    if (next == _value) return;
    // The value and the caption are updated before the callback, so listeners already see the new
    // state.
    _value = next;
    RefreshShownValue();
    if (sendCallback) _onValueChanged.Invoke(_value);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // An index past the new end moves to the last option: 4 becomes 2 when three options remain.
    // Listeners are not told.
    _value = Clamp(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    // Appending leaves existing indices alone, so the value needs no clamping.
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) _options.push_back(OptionData{text, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = -1;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(TextBase* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage = image;
    RefreshShownValue();
}

void Dropdown::SetListTemplate(RectTransform* listTemplate) {
    _template = listTemplate;
}
void Dropdown::SetItemText(TextBase* text) {
    _itemText = text;
}
void Dropdown::SetItemImage(Image* image) {
    _itemImage = image;
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = _value >= 0 ? &_options[static_cast<std::size_t>(_value)] : nullptr;
    if (TextBase* caption = _captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (Image* image = _captionImage.Get()) {
        image->SetSprite(shown ? shown->image : nullptr);
        // Without a sprite the image is disabled rather than left enabled and empty.
        image->SetEnabled(shown && shown->image);
    }
}

void Dropdown::Show() {
    RectTransform* listTemplate = _template.Get();
    // A second click or submit while the list is open does nothing here; it neither closes nor
    // rebuilds it.
    if (!IsActive() || !IsInteractable() || IsExpanded() || !listTemplate) return;
    GameObject* list = Object::Instantiate(listTemplate->gameObject(), transform(), false);
    list->SetName("Dropdown List");
    _list = list;
    Toggle* prototype = list->GetComponentInChildren<Toggle>(true);
    // A template without a toggle is still shown, as a plain copy with no items.
    if (!prototype) {
        list->SetActive(true);
        return;
    }
    // The item text and image references point into the template, not into the copied list, so
    // their paths have to be measured from the template's own toggle.
    const Transform* originalItem =
        listTemplate->gameObject()->GetComponentInChildren<Toggle>(true)->transform();
    Transform* itemParent = prototype->transform()->parent();
    // The prototype is switched off before it is cloned, so each clone can be filled in and wired
    // while inactive and is switched on last. The prototype itself stays hidden in the open list.
    prototype->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < _options.size(); ++i) {
        GameObject* item = Object::Instantiate(prototype->gameObject(), itemParent, false);
        item->SetName("Item " + std::to_string(i) + ": " + _options[i].text);
        if (TextBase* text = Counterpart(originalItem, _itemText.Get(), item->transform()))
            text->SetText(_options[i].text);
        if (Image* image = Counterpart(originalItem, _itemImage.Get(), item->transform())) {
            image->SetSprite(_options[i].image);
            image->SetEnabled(static_cast<bool>(_options[i].image));
        }
        auto* toggle = item->GetComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == _value);
        const int index = static_cast<int>(i);
        // Choosing the current option again switches its toggle off: it is put back on,
        // and the list closes as for any choice.
        toggle->onValueChanged().AddListener(
            WhileAlive(this, [index, chosen = Ref<Toggle>(toggle)](Dropdown& me, bool on) {
                // SetValue runs outside listeners, which may destroy this dropdown; the guard is
                // asked again before Hide touches it.
                const AliveGuard alive(me);
                if (!on && chosen) chosen->SetIsOnWithoutNotify(true);
                me.SetValue(index);
                if (alive) me.Hide();
            }));
        item->SetActive(true);
    }
    list->SetActive(true);
}

void Dropdown::Hide() {
    if (GameObject* list = _list.Get()) Object::Destroy(list);
    // Cleared at once, so IsExpanded turns false and Show can open a new list without waiting on
    // the old one.
    _list = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnCancel(BaseEventData&) {
    Hide();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // An open list must not outlast the enabled state, as its items would still set the value.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Visit(Visitor& visitor) {
    Selectable::Visit(visitor);
    // The open list and the listeners are not visited; they belong to the running dropdown alone.
    visitor.Field("options", _options);
    visitor.Field("value", _value);
    visitor.Reference("captionText", _captionText);
    visitor.Reference("captionImage", _captionImage);
    visitor.Reference("template", _template);
    visitor.Reference("itemText", _itemText);
    visitor.Reference("itemImage", _itemImage);
}

}  // namespace engine
