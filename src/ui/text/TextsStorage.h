#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"

// A fixed set of text fields filled from a list of strings.
class TextsStorage : public engine::MonoBehaviour {
public:
    int TextFiledCount() const { return static_cast<int>(_texts.size()); }
    // std::out_of_range outside the fields.
    engine::RichText* operator[](int index) const { return GetTextField(index); }
    engine::RichText* GetTextField(int index) const;

    // As many strings as there are fields, in order; fields beyond the strings keep theirs.
    void SetTexts(const std::vector<std::string>& texts);

    void SetTextFields(std::vector<engine::RichText*> fields);

    void Visit(engine::Visitor& visitor) override;

private:
    std::vector<engine::Ref<engine::RichText>> _texts;
};
