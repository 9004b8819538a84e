/*
 * Runs the rate-us prompt from its slide-in to its close. OnEnable resolves the figures once and
 * starts one tween for each; a button press stores the player's choice and hands over to
 * PlayBackwards, which returns the figures and closes the window when the dwarf is home. Both
 * directions share the _tweens slots, so each kills what is there before it starts.
 */
#include "town/RateUsView.h"

#include "core/storage/DataStorageService.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/TransformTweens.h"
#include "net/ServerSettingsFile.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

constexpr float SHOW_TIME = 0.5f;
constexpr float HIDE_TIME = 0.3f;

}  // namespace

// References set here before the first activation are kept; FirstActivation looks up only the
// empty ones.
void RateUsView::Configure(engine::Toggle* dontAskToggle, engine::Transform* dwarf,
                           engine::Transform* goblinLeader, engine::Transform* goblin) {
    _DontAskToggle = dontAskToggle;
    _Dwarf = dwarf;
    _GoblinLeader = goblinLeader;
    _Goblin = goblin;
}

// The dwarf last: its move back ends the window.
std::array<RateUsView::Figure, 3> RateUsView::Figures() {
    // Each entry points at this view's own members, followed by the show and hide delays. All
    // figures move for the same time, so the delays alone set the order: the dwarf arrives at 1.4
    // + 0.5 = 1.9 s, and is back at 0.4 + 0.3 = 0.7 s.
    return {{{&_Goblin, &_GoblinInitPos, &_GoblinDesiredPos, 1.0f, 0.0f},
             {&_GoblinLeader, &_GoblinLeaderInitPos, &_GoblinLeaderDesiredPos, 1.2f, 0.2f},
             {&_Dwarf, &_DwarfInitPos, &_DwarfDesiredPos, 1.4f, 0.4f}}};
}

// Runs once, before any slide, because the positions read here are the ones the figures return to.
// A reading taken after an interrupted slide would store a point on the way.
void RateUsView::FirstActivation() {
    _activated = true;
    if (!_DontAskToggle) _DontAskToggle = GetComponentInChildren<engine::Toggle>(true);
    if (!_Dwarf) _Dwarf = transform()->Find("dwarf");
    if (!_GoblinLeader) _GoblinLeader = transform()->Find("goblin_leader");
    if (!_Goblin) _Goblin = transform()->Find("goblin");
    _GoblinDesiredPos = engine::Vector3(1035.0f, -95.0f, 0.0f);
    _GoblinLeaderDesiredPos = engine::Vector3(1116.0f, 287.0f, 0.0f);
    _DwarfDesiredPos = engine::Vector3(-968.0f, 101.0f, 0.0f);
    for (const Figure& figure : Figures())
        if (*figure.Object) *figure.InitPos = (*figure.Object)->localPosition();
}

void RateUsView::OnEnable() {
    if (!_activated) FirstActivation();
    _closing = false;
    KillTweens();
    std::size_t i = 0;
    for (const Figure& figure : Figures()) {
        engine::Transform* object = figure.Object->Get();
        if (!object) {
            ++i;
            continue;
        }
        // The previous close left each figure inactive at the end of its slide back.
        object->gameObject()->SetActive(true);
        _tweens[i++] = engine::TransformTweens::LocalMove(*object, *figure.DesiredPos, SHOW_TIME)
                           .SetEase(engine::Ease::OutBack)
                           .SetDelay(figure.ShowDelay)
                           .SetTimeKind(rx::TimeKind::Unscaled);
    }
}

void RateUsView::OnDisable() {
    KillTweens();
}

void RateUsView::KillTweens() {
    for (engine::Tween& tween : _tweens) {
        tween.Kill();
        tween = engine::Tween();
    }
}

void RateUsView::OnYesClicked() {
    if (_closing) return;
    // Stored before the address is looked up, so the prompts end even when no store page opens.
    DataStorageService::Instance().Set<bool>(RATE_US_DONT_SHOW, true, false);
    const std::string address = ServerSettingsFile::Load().StorePageUrl;
    if (address.empty())
        engine::Debug::LogWarning(NO_STORE_PAGE_WARNING);
    else
        engine::Application::OpenURL(address);
    PlayBackwards();
}

void RateUsView::OnNotNowClicked() {
    if (_closing) return;
    if (_DontAskToggle && _DontAskToggle->isOn())
        DataStorageService::Instance().Set<bool>(RATE_US_DONT_SHOW, true, false);
    PlayBackwards();
}

void RateUsView::PlayBackwards() {
    // Set before the slide starts, so a second press cannot restart it or store another choice.
    _closing = true;
    KillTweens();
    const auto close = engine::WhileAlive(this, [](RateUsView& me) {
        if (auto* animation = me.GetComponent<VWindowAnimation>()) animation->CloseHandle();
    });
    std::size_t i = 0;
    for (const Figure& figure : Figures()) {
        // The dwarf is recognised by the address of its member, which holds even when the
        // reference is empty.
        const bool last = figure.Object == &_Dwarf;
        engine::Transform* object = figure.Object->Get();
        if (!object) {
            // With no dwarf there is no slide to wait for, so the close has to be asked for here
            // or the window would stay open.
            if (last) close();
            ++i;
            continue;
        }
        const engine::Ref<engine::Transform> moved(object);
        _tweens[i++] = engine::TransformTweens::LocalMove(*object, *figure.InitPos, HIDE_TIME)
                           .SetEase(engine::Ease::InBack)
                           .SetDelay(figure.HideDelay)
                           .SetTimeKind(rx::TimeKind::Unscaled)
                           .OnComplete([moved, last, close] {
                               if (moved) moved->gameObject()->SetActive(false);
                               if (last) close();
                           });
    }
}

void RateUsView::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_DontAskToggle", _DontAskToggle);
    visitor.Reference("_Dwarf", _Dwarf);
    visitor.Reference("_GoblinLeader", _GoblinLeader);
    visitor.Reference("_Goblin", _Goblin);
}
