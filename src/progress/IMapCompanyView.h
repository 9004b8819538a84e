#pragma once

// The map scene's presenter, as the quests window reaches it when it sends the player to
// missions while the map is already loaded: it redraws the company it shows (and with it
// the missions to highlight). Found among the loaded scene objects; none outside the map.
class IMapCompanyView {
public:
    virtual ~IMapCompanyView() = default;
    virtual void UpdateCurrentCompany() = 0;
};
