#pragma once

#include "tutorial/TutorialContainer.h"

// A container that always registers (an absent set counts as an empty one) and shows by
// itself once, under its own client-data key, while the player still has the quest
// "winning_with_item" to complete.
class FlaggedTutorialContainer : public TutorialContainer {
public:
    static constexpr const char* WINNING_WITH_ITEM_QUEST = "winning_with_item";

protected:
    explicit FlaggedTutorialContainer(const char* dataStorageKey) : _dataStorageKey(dataStorageKey) {}
    void OnEnable() override;

private:
    const char* _dataStorageKey;
};

class BarrackClosingTutorialContainer : public FlaggedTutorialContainer {
public:
    static constexpr const char* DataStorageKey = "BarrackClosingTutorial";
    BarrackClosingTutorialContainer() : FlaggedTutorialContainer(DataStorageKey) {}
};

class MapMarkerTutorialContainer : public FlaggedTutorialContainer {
public:
    static constexpr const char* DataStorageKey = "MapMarkerTutorial";
    MapMarkerTutorialContainer() : FlaggedTutorialContainer(DataStorageKey) {}
};
