/*
 * Runs one question at a time: Show installs a fresh answer stream in _subject and opens the box,
 * RegisterAnswer records the first answer and waits for the animator's closed event, and Deliver
 * raises _onClick and then feeds the stream. With an animator, RegisterAnswer does not start the
 * close but only listens for its end, so it has to run before the close finishes.
 */
#include "ui/dialogs/MessageBoxBase.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/MainThreadScheduler.h"

void MessageBoxBase::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_animator", _animator);
    visitor.Reference("_textDescription", _textDescription);
    visitor.Reference("_textYes", _textYes);
    visitor.Reference("_textNo", _textNo);
    visitor.Reference("_yesGO", _yesGO);
    visitor.Reference("_noGO", _noGO);
}

void MessageBoxBase::Awake() {
    gameObject()->SetActive(false);
}

rx::Observable<bool> MessageBoxBase::Setup(const std::string& description, const std::string& yes,
                                           const std::string& no) {
    return Show(description, yes, &no);
}

rx::Observable<bool> MessageBoxBase::Setup(const std::string& description, const std::string& ok) {
    return Show(description, ok, nullptr);
}

rx::Observable<bool> MessageBoxBase::Setup(const std::string& description) {
    return Setup(description, BUTTON_OK);
}

rx::Observable<bool> MessageBoxBase::Show(const std::string& description, const std::string& yes,
                                          const std::string* no) {
    const engine::AliveGuard alive(this);
    // The replay subject keeps the answer, so a caller who subscribes after it was given still
    // receives it.
    auto subject = std::make_shared<Answers>();
    auto earlier = std::exchange(_subject, subject);
    if (_textDescription) _textDescription->SetText(description);
    if (_textYes) {
        _textYes->SetKeyLocalization(yes);
        if (_yesGO) _yesGO->SetActive(true);
    }
    if (no) {
        if (_textNo) {
            _textNo->SetKeyLocalization(*no);
            if (_noGO) _noGO->SetActive(true);
        }
    } else if (_noGO) {
        _noGO->SetActive(false);
    }
    transform()->SetAsLastSibling();
    gameObject()->SetActive(true);
    if (alive) Shown();
    // The earlier stream ends last, when _subject and the labels already belong to the new
    // showing, so code reacting to that end finds the box in its new state.
    if (earlier) earlier->OnCompleted();
    return subject->AsObservable();
}

void MessageBoxBase::RegisterAnswer(bool answer) {
    if (_answerPending) return;
    _answerPending = true;
    // The answer belongs to the showing it was given in, even if a Setup comes during
    // the close.
    const std::shared_ptr<Answers> subject = _subject;
    if (!_animator) {
        // Nothing animates the close: the box goes at once.
        gameObject()->SetActive(false);
        Deliver(answer, subject);
        return;
    }
    _closedHook.Dispose();
    _closedHook = _animator->OnClosed().Add(engine::WhileAlive(this, [answer, subject](MessageBoxBase& me) {
        me.Deliver(answer, subject);
    }));
}

void MessageBoxBase::Deliver(bool answer, const std::shared_ptr<Answers>& subject) {
    // The hook and the pending flag are cleared before anyone is told, so a handler may call Setup
    // and have that new showing answered.
    _closedHook.Dispose();
    _answerPending = false;
    // If Setup B replaced showing A during the close, subject is A and _subject is B: asked is
    // false, B keeps waiting for its own answer, and the box is reopened for it.
    const bool asked = subject && subject == _subject;
    if (asked) _subject.reset();
    // A Setup during the close asked again: the box opens once the close has hidden it.
    if (!asked && _subject && _animator) {
        rx::MainThread().ScheduleNextFrame(engine::WhileAlive(this, [](MessageBoxBase& me) {
            if (me._subject) me.gameObject()->SetActive(true);
        }));
    }
    try {
        _onClick.Raise(answer);
    } catch (const std::exception& error) {
        // The stream still gets its answer.
        engine::Debug::LogException(error);
    }
    if (!subject) return;
    subject->OnNext(answer);
    subject->OnCompleted();
}
