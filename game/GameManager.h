// The game's shared state, carried from screen to screen: the chosen plate, the draw-order
// counter of stamped items, the four item catalogs, the picture of the finished plate and the
// pause and sound-look flags. Reached through GameManager::Instance() (see Singleton).
//
// Creation hook: builds the catalogs (fruits, extras, breads, drinks: this writes the items'
// lock entries to the preference store); the first object tagged "GameManager" survives scene
// changes and a later one destroys its own object (the older one stays). Set the tag before
// adding the component: the hook counts tags when it runs.
// Destroy hook: marks GameManager as quitting only when no other live object tagged
// "GameManager" remains, so a discarded duplicate does not block Instance() but shutdown does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/ItemCatalog.h"
#include "engine/render/Texture.h"
#include "game/Singleton.h"

namespace game {

class GameManager : public Singleton<GameManager> {
  public:
    static constexpr std::string_view kTypeName = "GameManager";
    static constexpr std::string_view kTag = "GameManager";

    std::string plateIndex;  // name of the chosen plate object; empty until the plate screen
    int32_t depthIndex = 3;
    catalog::ItemCatalog breakfast_fruitsList;
    catalog::ItemCatalog breakfast_extrasList;
    catalog::ItemCatalog breakfast_breadsList;
    catalog::ItemCatalog breakfast_drinksList;
    engine::TexturePtr breakfastImage;  // owned here; whoever replaces it destroys the old one
    bool isPaused = false;
    bool isSoundPaused = false;  // the button bar shows its muted look

    void GetData();
    // Stops scaled time (time scale 0) / starts it again (1).
    void PauseGame();
    void UnPauseGame();

    // "FirstSessionPlayed" in the preference store: any non-zero value reads as true.
    bool firstSessionPlayed() const;
    void SetFirstSessionPlayed(bool value);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
