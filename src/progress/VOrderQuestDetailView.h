#pragma once

#include "engine/ui/ScrollRect.h"
#include "progress/VQuestDetailView.h"

// The detail of a daily order, with a panel for when no order is selected.
class VOrderQuestDetailView : public VQuestDetailView {
public:
    void Setup(const SubclassBaseQuest& quest) override;
    void NoSelect();

    void Visit(engine::Visitor& visitor) override;

private:
    void ShowContent(bool visible);

    engine::Ref<engine::ScrollRect> _scrollView;
    engine::Ref<engine::GameObject> _noSelectPanel;
};
