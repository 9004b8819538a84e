/*
 * Adds an empty state to the quest detail: ShowContent swaps the scroll content and the
 * no-selection panel, Setup fills the content for an order and NoSelect returns to the panel.
 */
#include "progress/VOrderQuestDetailView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/ui/RectTransform.h"

void VOrderQuestDetailView::ShowContent(bool visible) {
    if (_noSelectPanel) _noSelectPanel->SetActive(!visible);
    if (_scrollView && _scrollView->content()) _scrollView->content()->gameObject()->SetActive(visible);
}

void VOrderQuestDetailView::Setup(const SubclassBaseQuest& quest) {
    ShowContent(true);
    VQuestDetailView::Setup(quest);
    // Reset after the base has set up the quest, so the previous order's scroll position does not
    // carry over.
    if (_scrollView) _scrollView->SetVerticalNormalizedPosition(1.0f);
}

void VOrderQuestDetailView::NoSelect() {
    ShowContent(false);
    // Hidden separately, as ShowContent switches only the scroll content and the panel.
    if (VColorButton* button = ActionButton()) button->gameObject()->SetActive(false);
}

void VOrderQuestDetailView::Visit(engine::Visitor& visitor) {
    VQuestDetailView::Visit(visitor);
    visitor.Reference("_scrollView", _scrollView);
    visitor.Reference("_noSelectPanel", _noSelectPanel);
}
