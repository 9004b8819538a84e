/*
 * Draws one daily-quest slot from values pushed in by its setters and turns a press of its action
 * button into one of two events. The setters keep no copy of what they are given, so the row shows
 * whatever was written last. The progress text is shared by SetProgress and SetIsCompleted, which
 * makes the order of those two calls matter.
 */
#include "progress/VDailyquestElement.h"

#include "core/audio/InterfaceSound.h"
#include "core/text/LocalizationService.h"
#include "core/time/TimeSpan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "progress/QuestActionButtonHelper.h"
#include "progress/QuestProgress.h"
#include "ui/time/TimeHelper.h"

namespace {
void Write(engine::TextBase* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

// The two forms are exclusive: one flag turns one on and the other off.
void VDailyquestElement::SetIsEmpty(bool value) {
    if (_emptyForm) _emptyForm->SetActive(value);
    if (_questForm) _questForm->SetActive(!value);
}

void VDailyquestElement::SetIsCompleted(bool value) {
    if (_completedMark) _completedMark->SetActive(value);
    // Overwrites the text SetProgress also uses, so for a finished quest this call has to come
    // after SetProgress; false leaves the text as it is.
    if (value) Write(_progressText.Get(), LocalizationService::Instance().GetValue(COMPLETE_KEY));
}

void VDailyquestElement::SetName(const std::string& value) {
    Write(_name.Get(), value);
}

void VDailyquestElement::SetDescription(const std::string& value) {
    Write(_description.Get(), value);
}

void VDailyquestElement::SetTimeToReset(int seconds) {
    // Seconds may run past a minute: 93780 is 1 day, 2 hours and 3 minutes.
    Write(_timeLeft.Get(),
          TimeHelper::TimeSpanToDD_HH_MM(TimeSpan(0, 0, 0, seconds), TimeFormatOutput::Day_HourMinute));
}

void VDailyquestElement::SetProgress(int cur, int max) {
    QuestProgress::Show(_progressSlider.Get(), _progressText.Get(), cur, max);
}

void VDailyquestElement::OnClickActionButtondHandler() {
    if (!_actionButton) return;
    // The button's own state decides the event; GotoBuilding is recognised but raises nothing.
    switch (QuestActionButtonHelper::StateOf(*_actionButton)) {
        case QuestActionButtonHelper::ButtonState::GotoMap:
            _onClickGotoMap.Raise();
            break;
        case QuestActionButtonHelper::ButtonState::TakeReward:
            InterfaceSound::Play("KestromAudio / Award");
            // Hidden before the event is raised, so a handler that shows the button again has the
            // last word.
            _actionButton->gameObject()->SetActive(false);
            _onClickReward.Raise();
            break;
        case QuestActionButtonHelper::ButtonState::GotoBuilding:
            break;
    }
}

void VDailyquestElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_emptyForm", _emptyForm);
    visitor.Reference("_questForm", _questForm);
    visitor.Reference("_completedMark", _completedMark);
    visitor.Reference("_name", _name);
    visitor.Reference("_description", _description);
    visitor.Reference("_timeLeft", _timeLeft);
    visitor.Reference("_progressText", _progressText);
    visitor.Reference("_progressSlider", _progressSlider);
    visitor.Reference("_rewardsContainer", _rewardsContainer);
    visitor.Reference("_actionButton", _actionButton);
    visitor.Reference("_notice", _notice);
}
