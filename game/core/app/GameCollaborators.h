#pragma once
// The calls that the application (Thornwall) and the game-state script
// (TWScript) make into the rest of the game: the menu screens, the HUD, the
// movie player, the level, the profiles, game audio, tutorials and the
// loader's readers. Thornwall answers every one of them itself (its own
// operations, or forwarding to the member that does the work); a test puts a
// recording stand-in in its place (Thornwall::SetCollaborators) to see which
// calls come, in which order, and to choose their answers.
//
// Main thread only, except LoadGameDataStep, which the loading thread calls.
#include <cstdint>
#include <string>

class GameCollaborators {
 public:
  // The steps of the game-data loader, in the order they run.
  static constexpr int32_t kLoaderSteps = 11;

  virtual ~GameCollaborators() = default;

  // Start-up (Thornwall::Startup).
  virtual void InitAudioPlayers() = 0;  // GameAudio::InitAudioPlayers
  virtual void LoadTuning() = 0;        // Thornwall::LoadTuning

  // The frame step (Thornwall::Update).
  virtual void ShowMainMenu() = 0;                       // Menu::ShowMainMenu
  virtual void GameStep(float seconds) = 0;              // Thornwall::GameStep
  virtual void UpdateMovie() = 0;                        // MoviePlayer::Update
  virtual void UpdateMusicFade(float wallSeconds) = 0;   // GameAudio::UpdateMusicFade

  // Event routing (Thornwall::HandleEvent, Thornwall::OnBeforeReset).
  virtual void CmdMenu() = 0;                         // opens the in-game menu (state 106)
  virtual void OnEnterNameEdit(int32_t keySymbol) = 0;

  // The modes a level leaves open (entry of states 101 and 106); each is
  // called only while its mode is set.
  virtual void CancelPlacement() = 0;
  virtual void CancelMove() = 0;
  virtual void CancelWmdPlacement() = 0;

  // Level start (entry of state 103), in the order the entry runs them.
  // False: the level could not be loaded (nothing further of the level start
  // runs).
  virtual bool LoadLevel(const std::wstring& path) = 0;  // Thornwall::LoadLevel
  virtual void ClearLevel() = 0;                         // after a failed load
  virtual void SetupPlayField() = 0;
  virtual void BuildHud() = 0;                            // HUD::Build
  virtual void RestoreGame() = 0;                         // Profile::RestoreGame of the current profile
  virtual void UpdateShopButtons() = 0;                   // HUD::UpdateShopButtons
  virtual void ShowWavesLeft(int32_t wave, int32_t waves) = 0;
  virtual void PrepareWaveWarning() = 0;                  // WaveWarning::Prepare
  virtual void ResetNames() = 0;                          // NameList::ResetUsed
  virtual void CheckWaveTrigger(int32_t level, int32_t wave) = 0;  // TutorialManager

  // Play: the HUD shows the flower-bed panel (nothing selected).
  virtual void ShowBedPanel() = 0;  // HUD::ShowBedPanel
  // The play field's calls: the selection's panels, the super weapon.
  virtual void ShowGadgetPanel() = 0;  // HUD::ShowGadgetPanel
  virtual void ShowPlantPanel() = 0;   // HUD::ShowPlantPanel
  virtual void ShowBugPanel() = 0;     // HUD::ShowBugPanel
  virtual void DeployWmd(int32_t x, int32_t y) = 0;  // the super weapon at the point
  // Play: a plant grew its first bud (level number + 1).
  virtual void CheckFirstBudTrigger(int32_t level) = 0;  // TutorialManager

  // --- The game step's calls: the HUD, the results screen, the tool tips,
  // the waves-left notice, the challenge rules, lab points and the current
  // profile. The profile calls come only while a profile is current.
  virtual void UpdateWaveLabel() = 0;          // HUD::UpdateWaveLabel
  virtual void StartReadyButtonSlide() = 0;    // HUD::StartReadyButtonSlide
  virtual void HidePanelButtons() = 0;         // HUD::HidePanelButtons
  virtual void ShowResults(bool victory, bool record) = 0;  // Menu::ShowResults
  virtual void HideToolTip() = 0;              // ToolTipBox::Hide
  virtual void FadeWavesLeft(float wallSeconds) = 0;        // the waves-left notice
  virtual bool IsRuleAllowed(int32_t rule) = 0;             // ChallengeList::IsAllowed
  virtual void AddManna(int32_t labPoints) = 0;             // lab points (not money)
  virtual void AddCatalogBits(uint32_t bits) = 0;           // the profile's shop items met
  virtual void SetHighestLevelReached(int32_t level) = 0;
  virtual void SaveProfile(bool keepGame) = 0;              // Profile::Save
  // --- end of the game step's calls

  // What the entries read of the level and the profile.
  virtual int32_t CurrentWave() = 0;   // the level's current wave (1 = the first)
  virtual int32_t WaveCount() = 0;     // the level's number of waves
  // The current profile's highest level reached; -1 when no profile is current.
  virtual int32_t HighestLevelReached() = 0;

  // One step (1 to kLoaderSteps) of the game-data loader. The loader checks
  // for a stop request between its steps; a step that reads many files checks
  // it between the files.
  virtual void LoadGameDataStep(int32_t step) = 0;
};
