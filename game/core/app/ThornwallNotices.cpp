// What the tool tips read of the game: the HUD tree (a disabled control shows
// no tip), the profile names and the lab costs of the format texts; and the
// waves-left notice and the wave warnings' preparation.
#include "game/core/app/Thornwall.h"

#include "game/core/data/TextTable.h"

Item* Thornwall::ToolTipServices::ToolTipHudTree() { return _game.GetHudTree(); }

std::wstring Thornwall::ToolTipServices::ToolTipProfileName(int32_t slot) {
  if (slot < 0 || slot >= kProfiles) return std::wstring();
  return _game.GetProfile(slot).name;
}

std::wstring Thornwall::ToolTipServices::ToolTipCurrentProfileName() {
  const Profile* current = _game.CurrentProfile();
  return current ? current->name : std::wstring();
}

// The lab points an upgrade of the lab's table costs (0 outside the table).
int32_t Thornwall::ToolTipServices::ToolTipLabCost(int32_t index) {
  if (index < 0 || index >= LabUpgradeTable::kUpgrades) return 0;
  return _game._labTable.At(index).cost;
}

void Thornwall::ShowWavesLeft(int32_t wave, int32_t waves) {
  Actor& notice = _wavesLeft.GetActor();
  if (notice.GetParent() != &_objectLayer) _objectLayer.AddChild(&notice);
  _wavesLeft.Show(wave, waves);
}

void Thornwall::FadeWavesLeft(float seconds) { _wavesLeft.Fade(seconds); }

void Thornwall::PrepareWaveWarning() {
  WaveWarning::Effects effects;
  effects.shopChanged = [this] { Collaborators().UpdateShopButtons(); };
  effects.setToolTip = [this](int32_t id, const std::wstring& text) { _toolTips.SetToolTipText(id, text); };
  effects.text = [](const wchar_t* key) { return g_pTextTable ? g_pTextTable->GetText(key) : std::wstring(); };
  _level.waveWarning.Prepare(_level.waves, _level.currentWave, _level.allowMask, _level.bossWave, effects);
}
