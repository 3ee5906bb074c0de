#pragma once
// The lab: 27 permanent upgrades bought with lab points. The table is read
// from xml\globalUpgrades.XML (the root's child elements in document order
// are upgrades 0 to 26; the order fixes each upgrade's bit, 1 << index) and
// lives in the application. The lab screen is the menu section "LabMenu";
// RefreshScreen and ShowUpgradeInfo fill its items, BuyUpgrade buys.
//
// Items of the lab screen (direct children of the menu tree), for upgrade i
// with n = 115 + i: "Cost<n>" (the name line, a text block coloured by
// state), "Unlock<n>" (the button that selects it), "Check<n>" (shown when
// owned); "TotalMannaAmt", "LabInformation", "LabCostAmt" and "buyButton".
//
// Load runs on the loading thread; everything else on the main thread.
#include <cstdint>
#include <string>

#include "shell/util/Color.h"

class XmlData;

// One upgrade.
struct LabUpgrade {
  LabUpgrade() = default;
  ~LabUpgrade() = default;

  std::wstring name;  // the text of the "name" key
  std::wstring desc;  // the text of the "desc" key
  int32_t cost = 0;   // lab points
  float data = 0.0f;  // the factor or amount the upgrade brings
  int32_t lvl = 0;    // offered once the highest level reached is at least lvl
  uint32_t bit = 0;   // 1 << index; 0 for a record the file did not fill
};

class LabUpgradeTable {
 public:
  static constexpr int32_t kUpgrades = 27;
  static constexpr int32_t kFirstCommand = 115;
  static constexpr const wchar_t* kFile = L"xml\\globalUpgrades.XML";

  // The upgrades whose purchase also changes the running level.
  static constexpr int32_t kGadgetRange = 4;
  static constexpr int32_t kPlantRange = 12;
  static constexpr int32_t kFireRange = 21;
  static constexpr int32_t kFlowerHealth = 24;

  // Name-line colours: owned, affordable, too dear.
  static om::Color OwnedColor() { return om::Color(255, 255, 238, 255); }
  static om::Color AffordableColor() { return om::Color(240, 241, 163, 255); }
  static om::Color TooDearColor() { return om::Color(61, 56, 46, 255); }

  // 27 empty records, the screen closed, nothing selected.
  LabUpgradeTable();
  ~LabUpgradeTable();

  // Reads the file the first time only. Text keys are looked up in the text
  // table.
  void Load();
  bool IsLoaded() const { return _loaded; }
  // The records from a document (Load's reading): every record is emptied
  // first; records beyond the document's last element keep bit 0.
  void ReadFrom(XmlData& source);

  // The record of mask's lowest set bit (record 0 for mask 0, and for a bit
  // above 26).
  LabUpgrade& FindByMask(uint32_t mask);
  const LabUpgrade& At(int32_t index) const { return _upgrades[index >= 0 && index < kUpgrades ? index : 0]; }
  // Some upgrade is offered at this highest level reached.
  bool AnyOffered(int32_t highestLevel) const;

  // Fills the lab screen and opens it: nothing selected, the information
  // hidden, the buy button disabled.
  void RefreshScreen();
  // The selected upgrade's description and price; the buy button enabled
  // when it is affordable and not owned. Only while the screen is open.
  void ShowUpgradeInfo();
  // Buys the upgrade: the lab points go, the bit is owned by the game and the
  // current profile, the four upgrades that change the field change it now,
  // and the screen is filled again. An index outside 0 to 26, no current
  // profile, an upgrade that is owned already, not offered or dearer than
  // the lab points is refused with a debug line.
  void BuyUpgrade(int32_t index);

  bool IsScreenOpen() const { return _screenOpen; }
  void SetScreenOpen(bool open) { _screenOpen = open; }
  int32_t GetSelected() const { return _selected; }
  void Select(int32_t index) { _selected = index >= 0 && index < kUpgrades ? index : -1; }

 private:
  void ApplyRange(bool plants, float factor);
  void ApplyFlowerHealth(float factor);

  LabUpgrade _upgrades[kUpgrades];
  bool _loaded = false;
  bool _screenOpen = false;
  int32_t _selected = -1;
};
