// The service library's three persisted app flags: `soundEnabled`, `showAds` and `rateClicked`.
// Each is a property over the preference store (integer keys "soundEnabled", "showAds",
// "rateClicked"); nothing is cached here. Reading a missing key first stores its default (1 for
// sound and ads, 0 for rate) and reads it back; any stored number other than 1 reads as false.
// The one-time key "prefsSet" marks that the flags were set up on this device.
//
// The store is the current engine's preference store. Without one (no engine, or an engine
// without a store) a read gives the default and a write does nothing.
#pragma once

namespace engine {
class Preferences;
}

namespace services {

class NorqGame {
  public:
    // The single object, created on first use; creating it runs InitializeGame().
    static NorqGame& Instance();
    static bool IsGameInitialized;

    void InitializeGame();

    bool soundEnabled() const;
    void SetSoundEnabled(bool value);
    bool showAds() const;
    void SetShowAds(bool value);
    bool rateClicked() const;
    void SetRateClicked(bool value);

  private:
    NorqGame() = default;
    static engine::Preferences* Store();
    static bool ReadFlag(const char* key, int whenMissing);
    static void WriteFlag(const char* key, bool value);
};

}  // namespace services
