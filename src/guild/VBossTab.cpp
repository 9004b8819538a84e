/*
 * Holds the bosses tab's list container and its remaining-time text, which Timeleft fills with a
 * ready-made string, skipping a missing text component.
 */
#include "guild/VBossTab.h"

#include "engine/core/Visitor.h"

void VBossTab::Configure(engine::Transform* content, engine::Text* timeleft) {
    _content = content;
    _timeleft = timeleft;
}

void VBossTab::Timeleft(const std::string& text) {
    if (_timeleft) _timeleft->SetText(text);
}

void VBossTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_content", _content);
    visitor.Reference("_timeleft", _timeleft);
}
