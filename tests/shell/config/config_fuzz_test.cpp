// Random and mutated bytes fed to the configuration readers: om::ConfigSection,
// om::OptionList and om::PlayerList must neither crash nor hang on them, and
// whatever they accept must be saved so that it reads back the same. The
// generator is seeded, so every run sees the same cases.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/system/Random.h"
#include "shell/config/ConfigSection.h"
#include "shell/config/OptionList.h"
#include "shell/config/PlayerList.h"
#include "shell/files/EncryptedFile.h"
#include "shell/util/StringUtil.h"
#include "tests/support/FuzzBytes.h"
#include "tests/support/ShellFileTest.h"

namespace {

using om::ConfigSection;
using om::EncryptedFile;
using om::OptionList;
using om::PlayerList;

uint32_t Below(uint32_t n) { return testsupport::FuzzBelow(n); }

char AnyByte() { return testsupport::FuzzByte(); }

// Mutates the bytes a few times: cuts, flips, inserted line ends, brackets,
// "=" and NUL, a huge line, a duplicated stretch.
std::string Mutate(const std::string& bytes) {
  static const std::string kSpecial("\r\n[]=\0#; \t", 10);
  return testsupport::MutateBytes(bytes, kSpecial, [] {
    if (Below(8) == 0) return std::string(70000 + Below(1000), Below(2) ? 'x' : AnyByte());
    return std::string(1, AnyByte());
  });
}

std::string RandomBytes(size_t maxSize) {
  std::string bytes(Below(static_cast<uint32_t>(maxSize + 1)), '\0');
  for (char& c : bytes) c = AnyByte();
  return bytes;
}

// A well-formed configuration file with section "main" among others.
std::string ValidConfig() {
  static const char* const kKeys[] = {"musicVolume", "soundsVolume", "appWidth", "pos", "name", "k"};
  std::string text;
  if (Below(2)) text += "; leading comment\n[other]\nmusicVolume=1\n";
  text += "[main]\n";
  const uint32_t lines = Below(8);
  for (uint32_t i = 0; i < lines; ++i) {
    if (Below(5) == 0) text += "# note " + std::to_string(i) + "\n";
    text += std::string(kKeys[Below(6)]) + "=" + std::to_string(static_cast<int>(Below(2000)) - 1000);
    if (Below(3) == 0) text += "," + std::to_string(Below(500));
    text += Below(4) ? "\n" : "\r\n";
  }
  if (Below(2)) text += "[tail]\nx=y\n";
  return text;
}

// A key SetValue may be given: usable ones and ones it must refuse.
std::wstring SomeKey() {
  static const wchar_t* const kKeys[] = {L"musicVolume", L"k", L"new key", L"pos", L"", L"a=b", L"a\nb",
                                         L"[x", L"#x", L";x", L" k", L"name", L"appWidth"};
  if (Below(4) == 0) {
    std::wstring key;
    for (uint32_t n = 1 + Below(6); n > 0; --n) key += static_cast<wchar_t>(33 + Below(94));
    return key;
  }
  return kKeys[Below(sizeof kKeys / sizeof kKeys[0])];
}

// A value that does not begin or end with blanks (the file's lines are
// trimmed); CR, LF and NUL may be inside.
std::wstring SomeValue() {
  std::wstring value;
  for (uint32_t n = Below(12); n > 0; --n) {
    const uint32_t pick = Below(10);
    value += pick == 0 ? L'\n' : pick == 1 ? L'\r' : pick == 2 ? L'\0' : static_cast<wchar_t>(Below(256));
  }
  while (!value.empty() && (value.back() == L' ' || value.back() == L'\t' || value.back() == L'\n' ||
                            value.back() == L'\r'))
    value.pop_back();
  while (!value.empty() && (value.front() == L' ' || value.front() == L'\t'))
    value.erase(0, 1);
  return value;
}

void WriteFile(const testsupport::TempDir& work, const std::string& plainName, const std::string& bytes) {
  if (EncryptedFile::IsEnabled()) {
    std::string copy = bytes;
    EncryptedFile::Scramble(copy.data(), copy.size());
    ASSERT_TRUE(work.Write(plainName + "e", copy));
  } else {
    ASSERT_TRUE(work.Write(plainName, bytes));
  }
}

bool SameEntries(const std::vector<ConfigSection::Entry>& a, const std::vector<ConfigSection::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].line != b[i].line || a[i].key != b[i].key || a[i].value != b[i].value)
      return false;
  }
  return true;
}

void FuzzConfigSection(const testsupport::TempDir& work, int cases, int saveEvery) {
  for (int n = 0; n < cases; ++n) {
    SCOPED_TRACE(n);
    const std::string bytes = Below(5) == 0 ? RandomBytes(200) : Mutate(ValidConfig());
    WriteFile(work, "fuzz.cfg", bytes);
    ConfigSection section(L"fuzz.cfg");
    const bool loaded = section.Load(L"main");
    EXPECT_EQ(loaded, !section.GetEntries().empty());
    for (const ConfigSection::Entry& entry : section.GetEntries()) {
      if (entry.kind != ConfigSection::kKeyValue) continue;
      const std::wstring key = om::ToWide(entry.key);
      EXPECT_NE(section.FindEntry(key), nullptr);
      section.GetInt(key, 0);
      section.GetPoint(key, om::Point());
    }
    const std::wstring probe = SomeKey();
    section.GetString(probe, L"");
    section.GetInt(probe, 7);
    section.GetPoint(probe, om::Point());
    for (uint32_t k = Below(3); k > 0; --k) {
      if (Below(2)) section.SetValue(SomeKey(), SomeValue());
      else section.Set(SomeKey(), SomeValue());
    }
    const std::vector<ConfigSection::Entry> saved = section.GetEntries();
    // The section as written reads back the same; a whole Save (which merges
    // it into the file) only every few cases, as each one syncs to the disk.
    {
      WriteFile(work, "serialized.cfg", section.Serialize());
      ConfigSection serialized(L"serialized.cfg");
      serialized.Load(L"main");
      EXPECT_TRUE(SameEntries(serialized.GetEntries(), saved)) << testing::PrintToString(bytes);
    }
    if (n % saveEvery != 0) continue;
    ASSERT_TRUE(section.Save());

    ConfigSection again(L"fuzz.cfg");
    again.Load(L"main");
    EXPECT_TRUE(SameEntries(again.GetEntries(), saved)) << testing::PrintToString(bytes);
    for (const ConfigSection::Entry& entry : saved) {
      if (entry.kind != ConfigSection::kKeyValue) continue;
      const std::wstring key = om::ToWide(entry.key);
      EXPECT_EQ(again.GetString(key, L"?"), section.GetString(key, L"?"));
    }
  }
}

class ConfigFuzzPlain : public testsupport::PlainFileTest {};
class ConfigFuzzScrambled : public testsupport::ScrambledFileTest {};

TEST_F(ConfigFuzzPlain, ConfigSectionSurvivesAndRoundTrips) {
  plat::SRand(20261219);
  FuzzConfigSection(work, 500, 50);
}

TEST_F(ConfigFuzzScrambled, ConfigSectionSurvivesAndRoundTrips) {
  plat::SRand(4242);
  FuzzConfigSection(work, 200, 50);
}

// Cases the fuzzing turned up, kept as they stand: a broken header ("[" without
// "]") ends the section, so saving must not let the lines after it join the
// section; a key given with leading blanks reads back without them.
TEST_F(ConfigFuzzPlain, FoundCasesRoundTrip) {
  ASSERT_TRUE(work.Write("found.cfg", "[main]\na=1\n[tail\nx=y\n[next]\nb=2\n"));
  ConfigSection section(L"found.cfg");
  ASSERT_TRUE(section.Load(L"main"));
  ASSERT_TRUE(section.SetValue(L"  spaced", L"3"));
  EXPECT_EQ(section.GetString(L"spaced", L""), L"3");
  ASSERT_TRUE(section.Save());
  EXPECT_EQ(work.Read("found.cfg"), "[main]\na=1\nspaced=3\n[tail\nx=y\n[next]\nb=2\n");
  ConfigSection again(L"found.cfg");
  ASSERT_TRUE(again.Load(L"main"));
  EXPECT_TRUE(SameEntries(again.GetEntries(), section.GetEntries()));
}

TEST_F(ConfigFuzzPlain, OptionListSurvivesAndRoundTrips) {
  plat::SRand(77);
  for (int n = 0; n < 200; ++n) {
    SCOPED_TRACE(n);
    const std::string bytes = Below(5) == 0 ? RandomBytes(200) : Mutate(ValidConfig());
    WriteFile(work, "options.cfg", bytes);
    OptionList options;
    options.SetFileName(L"options.cfg");
    options.Load();
    for (int32_t id = -2; id < OptionList::kCount + 2; ++id) {
      options.GetValue(id);
      options.GetInt(id, 3);
    }
    for (uint32_t k = Below(3); k > 0; --k) {
      options.SetValue(static_cast<int32_t>(Below(OptionList::kCount + 2)) - 1, SomeValue());
    }
    if (n % 50 != 0) continue;  // a Save syncs to the disk: only every few cases
    std::wstring before[OptionList::kCount];
    for (int32_t id = 0; id < OptionList::kCount; ++id) before[id] = options.GetValue(id);
    ASSERT_TRUE(options.Save());

    OptionList again;
    again.SetFileName(L"options.cfg");
    again.Load();
    for (int32_t id = 0; id < OptionList::kCount; ++id) EXPECT_EQ(again.GetValue(id), before[id]) << id;
  }
}

std::wstring SomeText() {
  std::wstring text;
  for (uint32_t n = Below(6); n > 0; --n)
    text += static_cast<wchar_t>(Below(4) ? 32 + Below(95) : Below(0x10000));
  return text;
}

void FillRandom(PlayerList& list) {
  for (uint32_t n = Below(5); n > 0; --n) list.AddPlayer(SomeText());
  for (uint32_t n = Below(5); n > 0; --n) list.SetValue(SomeText(), SomeText(), SomeText());
}

struct Snapshot {
  std::vector<std::wstring> names;
  std::map<std::wstring, PlayerList::Settings> settings;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(PlayerList& list) { return {list.GetPlayers(), list.GetSettings()}; }

void FuzzPlayerList(const testsupport::TempDir& work, int cases) {
  int loads = 0;
  for (int n = 0; n < cases; ++n) {
    SCOPED_TRACE(n);
    PlayerList source;
    FillRandom(source);
    const std::vector<uint8_t> valid = source.Serialize();
    const std::string bytes = Below(2) ? Mutate(std::string(valid.begin(), valid.end())) : RandomBytes(64);
    // Load reads the file's bytes with Deserialize; the file itself only every
    // few cases, as the file system calls are what takes the time.
    const bool viaFile = n % 10 == 0;
    if (viaFile) WriteFile(work, "players.cfg", bytes);

    PlayerList list;
    list.SetFileName(L"players.cfg");
    FillRandom(list);
    const Snapshot held = Take(list);
    const bool read = viaFile ? list.Load()
                              : list.Deserialize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!read) {
      EXPECT_EQ(Take(list), held);
      continue;
    }
    const Snapshot loaded = Take(list);
    {
      PlayerList copy;
      const std::vector<uint8_t> written = list.Serialize();
      ASSERT_TRUE(copy.Deserialize(written.data(), written.size()));
      EXPECT_EQ(Take(copy), loaded);
    }
    if (!viaFile || ++loads % 25 != 0) continue;  // a Save syncs to the disk: only every few loads
    ASSERT_TRUE(list.Save());
    PlayerList again;
    again.SetFileName(L"players.cfg");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(Take(again), loaded);
  }
}

TEST_F(ConfigFuzzPlain, PlayerListSurvivesAndRoundTrips) {
  plat::SRand(9001);
  FuzzPlayerList(work, 2000);
}

TEST_F(ConfigFuzzScrambled, PlayerListSurvivesAndRoundTrips) {
  plat::SRand(31337);
  FuzzPlayerList(work, 2000);
}

}  // namespace
