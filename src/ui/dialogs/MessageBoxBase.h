#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/ReplaySubject.h"
#include "ui/text/VLocalizationText.h"
#include "ui/windows/VWindowAnimation.h"

// What the scene's message boxes share: a text, one or two buttons labelled by
// localization keys, and an answer (true for yes or OK) that is delivered once the box's
// closing animation has ended, through OnClick and through the stream its Setup returned.
// The first answer of a showing counts; a later one is ignored. A new Setup re-labels the
// box and ends the earlier stream without a value.
class MessageBoxBase : public engine::MonoBehaviour {
public:
    static constexpr const char* BUTTON_OK = "button_ok";
    static constexpr const char* BUTTON_CANCEL = "button_cancel";
    static constexpr const char* BUTTON_YES = "button_yes";
    static constexpr const char* BUTTON_NO = "button_no";

    rx::Observable<bool> Setup(const std::string& description, const std::string& yes, const std::string& no);
    rx::Observable<bool> Setup(const std::string& description, const std::string& ok);
    rx::Observable<bool> Setup(const std::string& description);

    void OnClickYes() { RegisterAnswer(true); }
    void OnClickNo() { RegisterAnswer(false); }
    const rx::Event<bool>& OnClick() const { return _onClick; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    // After the box has been shown by a Setup.
    virtual void Shown() {}

    VWindowAnimation* Animator() const { return _animator.Get(); }
    bool IsNoButtonActive() const { return _noGO && _noGO->activeSelf(); }

private:
    using Answers = rx::ReplaySubject<bool>;

    rx::Observable<bool> Show(const std::string& description, const std::string& yes, const std::string* no);
    void RegisterAnswer(bool answer);
    void Deliver(bool answer, const std::shared_ptr<Answers>& subject);

    engine::Ref<VWindowAnimation> _animator;
    engine::Ref<engine::Text> _textDescription;
    engine::Ref<VLocalizationText> _textYes;
    engine::Ref<VLocalizationText> _textNo;
    engine::Ref<engine::GameObject> _yesGO;
    engine::Ref<engine::GameObject> _noGO;
    rx::Event<bool> _onClick;
    std::shared_ptr<Answers> _subject;
    // The answer waiting for the close, and its watch on the animation.
    bool _answerPending = false;
    rx::Disposable _closedHook;
};
