/*
 * Writes progress to a slider and a text, either of which may be null; 3 of 10 sets the slider to
 * 3 with a maximum of 10 and the text to "3/10".
 */
#include "progress/QuestProgress.h"

#include "core/text/CompositeFormat.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextBase.h"

void QuestProgress::Show(engine::Slider* slider, engine::TextBase* text, std::int64_t cur, std::int64_t max) {
    if (slider) {
        slider->SetMaxValue(static_cast<float>(max));
        slider->SetValue(static_cast<float>(cur));
        if (engine::RectTransform* fill = slider->fillRect()) fill->gameObject()->SetActive(cur > 0);
    }
    if (text) text->SetText(CompositeFormat::Format("{0}/{1}", {cur, max}));
}
