// om::PlayerList: names, per-player settings and their binary file.
#include "shell/config/PlayerList.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/system/Files.h"
#include "shell/files/EncryptedFile.h"
#include "shell/files/File.h"
#include "tests/support/ShellFileTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserFolderSandbox.h"

namespace {

using om::EncryptedFile;
using om::PlayerList;

// Six characters that text handling tends to lose: a euro sign, 0xFFFF, a NUL and a lone surrogate
// between "Z" and "!". It is joined from pieces because a single literal would end at its NUL when
// turned into a wstring. The "!" behind the NUL shows whether a reader stopped there.
const std::wstring kOdd = std::wstring(L"Z") + static_cast<wchar_t>(0x20AC) + static_cast<wchar_t>(0xFFFF) +
                          static_cast<wchar_t>(0) + static_cast<wchar_t>(0xD800) + L"!";

// Copies by range, so NUL bytes survive and the result compares directly with strings built from
// U32 and Text.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Four bytes, lowest first: U32(3) is 03 00 00 00. The cast keeps the low eight bits of each
// shifted value.
std::string U32(uint32_t v) {
  std::string s;
  for (int shift = 0; shift < 32; shift += 8) s += static_cast<char>(v >> shift);
  return s;
}
// A text as the file stores it: the count of characters, not of bytes, then two bytes per
// character, low byte first. Text("k1") is 02 00 00 00 6B 00 31 00. The high byte is fixed at
// zero, so this helper suits ASCII only.
std::string Text(const std::string& ascii) {
  std::string s = U32(static_cast<uint32_t>(ascii.size()));
  for (char c : ascii) s += std::string{c, '\0'};
  return s;
}

// Covers the awkward cases at once: a name listed twice, a name and a value made of odd
// characters, a negative number, and an empty key with an empty value. ExpectFilled holds the
// matching expectations, so the two must change together.
void Fill(PlayerList& list) {
  list.AddPlayer(L"bob");
  list.AddPlayer(L"Amy");
  list.AddPlayer(L"bob");
  list.AddPlayer(kOdd);
  list.SetValue(L"bob", L"level", L"3");
  list.SetValue(L"bob", L"name", kOdd);
  list.SetInt(L"Amy", L"score", -5);
  list.SetValue(L"ghost", L"", L"");  // settings without a listed name
}

// The names come back sorted by character code, which puts kOdd between the others: "A" is 0x41,
// "Z" 0x5A and "b" 0x62. Both entries of "bob" must survive.
void ExpectFilled(PlayerList& list) {
  const std::vector<std::wstring> names = list.GetPlayers();
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Amy", kOdd, L"bob", L"bob"}));
  EXPECT_EQ(list.GetValue(L"bob", L"level"), L"3");
  EXPECT_EQ(list.GetValue(L"bob", L"name"), kOdd);
  EXPECT_EQ(list.GetInt(L"Amy", L"score", 0), -5);
  // Settings belong to bob, Amy and ghost; kOdd is listed but has none, so it must not appear
  // here.
  EXPECT_EQ(list.GetSettings().size(), 3u);
  EXPECT_EQ(list.GetSettings().count(L"ghost"), 1u);
}

class PlayerListTest : public testsupport::ScrambledFileTest {
 protected:
  // A list named "players.cfg" that was given names and settings first.
  std::unique_ptr<PlayerList> Held() {
    // The held entry lets a test tell what Load replaced, what it kept and what it left alone.
    auto list = std::make_unique<PlayerList>();
    list->SetFileName(L"players.cfg");
    list->AddPlayer(L"held");
    list->SetValue(L"held", L"k", L"v");
    return list;
  }
  // Puts a scrambled file where a list named "players.cfg" looks for it, under that name plus "e".
  // Scramble works in place, hence the copy. A failed ASSERT leaves just this helper, not the test
  // that called it.
  void WriteScrambled(const std::string& bytes) {
    std::string copy = bytes;
    EncryptedFile::Scramble(copy.data(), copy.size());
    ASSERT_TRUE(work.Write("players.cfge", copy));
  }

};

// Names form a list that may hold duplicates, while settings are kept once per name. That is why
// removing one of two "bob" entries leaves the name but takes its settings.
TEST_F(PlayerListTest, NamesAndSettings) {
  PlayerList list;
  list.AddPlayer(L"bob");
  list.AddPlayer(L"anne");
  list.AddPlayer(L"bob");
  list.SetValue(L"bob", L"a", L"1");
  EXPECT_EQ(list.FindPlayer(L"bob"), L"bob");
  // Lookup minds the case, and an empty string is the answer for a name that is not found.
  EXPECT_EQ(list.FindPlayer(L"Bob"), L"");
  list.RemovePlayer(L"bob");
  EXPECT_EQ(list.FindPlayer(L"bob"), L"bob");   // one occurrence is left
  EXPECT_EQ(list.GetValue(L"bob", L"a"), L"");  // all of bob's settings went
  list.RemovePlayer(L"bob");
  EXPECT_EQ(list.FindPlayer(L"bob"), L"");
  list.RemovePlayer(L"nobody");
  list.AddPlayer(L"Amy");
  list.AddPlayer(L"bob");
  // The names were added as anne, Amy, bob, so this order comes from sorting.
  EXPECT_EQ(list.GetPlayers(), (std::vector<std::wstring>{L"Amy", L"anne", L"bob"}));

  // The default is for a missing or empty value only. Text that is present gets parsed: "12abc"
  // gives 12 from its leading digits, and "abc" gives 0 rather than the default 7.
  list.SetValue(L"p", L"int", L"12abc");
  list.SetValue(L"p", L"word", L"abc");
  list.SetValue(L"p", L"empty", L"");
  list.SetInt(L"p", L"neg", -5);
  EXPECT_EQ(list.GetValue(L"p", L"neg"), L"-5");
  EXPECT_EQ(list.GetInt(L"p", L"int", 7), 12);
  EXPECT_EQ(list.GetInt(L"p", L"word", 7), 0);
  EXPECT_EQ(list.GetInt(L"p", L"empty", 7), 7);
  EXPECT_EQ(list.GetInt(L"p", L"missing", 7), 7);
  EXPECT_EQ(list.GetInt(L"nobody", L"int", 7), 7);
  list.SetValue(L"p", L"int", L"1");  // replaced
  EXPECT_EQ(list.GetInt(L"p", L"int", 7), 1);

  // The current player is a plain string here; it is not checked against the list.
  list.SetCurrentPlayer(L"not listed");
  EXPECT_EQ(list.GetCurrentPlayer(), L"not listed");
}

// Names are written in the order they were added, b before a, although GetPlayers returns them
// sorted. Settings are ordered by player and then by key, so y comes before z and k1 before k2
// whatever the order of the calls.
TEST_F(PlayerListTest, FileLayout) {
  PlayerList list;
  list.AddPlayer(L"b");
  list.AddPlayer(L"a");
  list.SetValue(L"z", L"k", L"v");
  list.SetValue(L"y", L"k2", L"v2");
  list.SetValue(L"y", L"k1", L"v1");
  // The layout is the name count and the names, then the count of players with settings, and for
  // each of those its name, its pair count and its key and value pairs.
  EXPECT_EQ(Bytes(list.Serialize()), U32(2) + Text("b") + Text("a") + U32(2) + Text("y") + U32(2) +
                                         Text("k1") + Text("v1") + Text("k2") + Text("v2") + Text("z") +
                                         U32(1) + Text("k") + Text("v"));
}

TEST_F(PlayerListTest, RoundTripScrambledAndPlain) {
  for (bool scrambled : {true, false}) {
    SCOPED_TRACE(scrambled);
    // The switch is shared by all lists, so it is set before anything is saved in this pass.
    EncryptedFile::SetEnabled(scrambled);
    PlayerList list;
    list.SetFileName(L"players.cfg");
    Fill(list);
    list.SetCurrentPlayer(L"bob");
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(work.Exists("players.cfge"), scrambled);
    EXPECT_EQ(work.Exists("players.cfg"), !scrambled);

    // A second object, so that whatever it holds can only have come from the file.
    PlayerList again;
    again.SetFileName(L"players.cfg");
    ASSERT_TRUE(again.Load());
    ExpectFilled(again);
    EXPECT_EQ(again.GetCurrentPlayer(), L"");  // not stored
    // Clears both names for the next pass: a scrambled file left over from the first would fail
    // the check that the plain pass writes none. One of the two calls finds no file, which does
    // not matter.
    std::remove(work.File("players.cfg").c_str());
    std::remove(work.File("players.cfge").c_str());
  }
}

TEST_F(PlayerListTest, ConvertedPlainFileReadsBackTheSame) {
  // With scrambling off, Save leaves a plain file, the starting point for the conversion.
  EncryptedFile::SetEnabled(false);
  {
    PlayerList list;
    list.SetFileName(L"players.cfg");
    Fill(list);
    ASSERT_TRUE(list.Save());
  }
  EncryptedFile::SetEnabled(true);
  PlayerList list;
  list.SetFileName(L"players.cfg");
  ASSERT_TRUE(list.Load());
  ExpectFilled(list);
  // No Save was called since scrambling went on, so Load itself made this copy.
  EXPECT_TRUE(work.Exists("players.cfge"));
  // From now on the scrambled copy alone serves.
  std::remove(work.File("players.cfg").c_str());
  PlayerList again;
  again.SetFileName(L"players.cfg");
  ASSERT_TRUE(again.Load());
  ExpectFilled(again);
}

// Names and settings load differently: the file's names replace the held ones, even with none at
// all, while held settings are not cleared.
TEST_F(PlayerListTest, EmptyListSavesAndLoadsBack) {
  PlayerList empty;
  empty.SetFileName(L"players.cfg");
  ASSERT_TRUE(empty.Save());
  auto list = Held();
  ASSERT_TRUE(list->Load());
  EXPECT_TRUE(list->GetPlayers().empty());
  EXPECT_EQ(list->GetValue(L"held", L"k"), L"v");  // held settings stay

  // The smallest valid file: eight bytes, no names and no players with settings.
  WriteScrambled(U32(0) + U32(0));
  PlayerList fresh;
  fresh.SetFileName(L"players.cfg");
  EXPECT_TRUE(fresh.Load());
  EXPECT_TRUE(fresh.GetPlayers().empty());
  EXPECT_TRUE(fresh.GetSettings().empty());
}

TEST_F(PlayerListTest, SecondLoadKeepsHeldSettingsAndAddsNewPlayers) {
  // One listed name, then settings for two players, of whom "new" is not listed. Its key "a"
  // appears twice, and the value for "held" clashes with the one already in the list.
  WriteScrambled(U32(1) + Text("held") + U32(2) + Text("held") + U32(1) + Text("k") + Text("from file") +
                 Text("new") + U32(2) + Text("a") + Text("first") + Text("a") + Text("second"));
  auto list = Held();
  list->AddPlayer(L"dropped");
  ASSERT_TRUE(list->Load());
  EXPECT_EQ(list->GetPlayers(), std::vector<std::wstring>{L"held"});
  // The value already held wins over "from file"; loading does not act like SetValue, which
  // replaces.
  EXPECT_EQ(list->GetValue(L"held", L"k"), L"v");
  EXPECT_EQ(list->GetValue(L"new", L"a"), L"first");  // a repeated key keeps its first value
}

// A missing file and a damaged one both make Load return false, but only the missing one costs the
// list its names.
TEST_F(PlayerListTest, MissingFileEmptiesTheNamesOnly) {
  auto list = Held();
  EXPECT_FALSE(list->Load());
  EXPECT_TRUE(list->GetPlayers().empty());
  EXPECT_EQ(list->GetValue(L"held", L"k"), L"v");
}

TEST_F(PlayerListTest, WithoutAFileNameNothingIsReadOrWritten) {
  for (bool scrambled : {true, false}) {
    SCOPED_TRACE(scrambled);
    EncryptedFile::SetEnabled(scrambled);
    // A list the name "" + "e" would find.
    std::string good = U32(1) + Text("amy") + U32(0);
    EncryptedFile::Scramble(good.data(), good.size());
    // Written afresh in each pass. If Load took the empty name literally, "amy" would turn up in
    // the list.
    ASSERT_TRUE(work.Write("e", good));
    PlayerList list;
    list.AddPlayer(L"held");
    EXPECT_FALSE(list.Load());
    EXPECT_TRUE(list.GetPlayers().empty());
    list.AddPlayer(L"new");
    EXPECT_FALSE(list.Save());
    // Compared byte for byte, as a Save to this name would have replaced "amy" with "new".
    EXPECT_EQ(work.Read("e"), good);
  }
}

// One damaged file: what it holds, unscrambled.
struct Damage {
  // Also becomes the end of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  std::string bytes;
};
// Test lists show a row by its name.
void PrintTo(const Damage& row, std::ostream* out) { *out << row.name; }

class PlayerListDamageTest : public PlayerListTest, public ::testing::WithParamInterface<Damage> {};

// Refusal is all or nothing: even when the damage comes after readable names, neither names nor
// settings may have changed.
TEST_P(PlayerListDamageTest, LoadsAsFalseAndChangesNothing) {
  WriteScrambled(GetParam().bytes);
  auto list = Held();
  EXPECT_FALSE(list->Load());
  EXPECT_EQ(list->GetPlayers(), std::vector<std::wstring>{L"held"});
  EXPECT_EQ(list->GetSettings().size(), 1u);
  EXPECT_EQ(list->GetValue(L"held", L"k"), L"v");
}

// One listed name, "amy", whose single setting is k = v: 44 bytes in all.
const std::string kGood = U32(1) + Text("amy") + U32(1) + Text("amy") + U32(1) + Text("k") + Text("v");

// Some rows need tracing. In NameCountBeyondTheFile the final zero count reads as an empty third
// name, leaving no bytes for the player count. In OddByteInText the character takes "a" and one
// zero, leaving three bytes for a four-byte count. HugePairCount guards the arithmetic: a pair
// takes at least 8 bytes, and 0x40000000 times 8 is 0 in 32 bits. Literals with a NUL inside are
// given their length, or they would end early.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerListDamageTest,
    ::testing::Values(Damage{"Empty", ""}, Damage{"ShortNameCount", U32(1).substr(0, 3)},
                      Damage{"NoPlayerCount", U32(0)},
                      Damage{"ShortPlayerCount", U32(0) + std::string("\x01\x00", 2)},
                      Damage{"HugeNameCount", U32(0xFFFFFFFF) + U32(0)},
                      Damage{"NameCountBeyondTheFile", U32(3) + Text("a") + Text("b") + U32(0)},
                      Damage{"HugeTextCount", U32(1) + U32(0x7FFFFFFF) + "ab" + U32(0)},
                      Damage{"TextCutShort", U32(1) + U32(3) + std::string("a\0b", 3)},
                      Damage{"HugePlayerCount", U32(0) + U32(0xFFFFFFFF)},
                      Damage{"HugePairCount", U32(0) + U32(1) + Text("p") + U32(0x40000000)},
                      Damage{"PairCutShort", U32(0) + U32(1) + Text("p") + U32(1) + Text("k")},
                      Damage{"TrailingBytes", kGood + "x"},
                      Damage{"OddByteInText", U32(1) + U32(1) + "a" + U32(0)}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// No proper beginning of a valid file may pass for a whole one, wherever the cut falls: in a
// count, in a text or between two fields.
TEST_F(PlayerListTest, EveryCutOfAGoodFileIsRefused) {
  PlayerList source;
  Fill(source);
  const std::string good = Bytes(source.Serialize());
  for (size_t length = 0; length < good.size(); ++length) {
    WriteScrambled(good.substr(0, length));
    // A new list for each length, so an earlier load cannot affect the result.
    auto list = Held();
    ASSERT_FALSE(list->Load()) << length;
    ASSERT_EQ(list->GetPlayers(), std::vector<std::wstring>{L"held"}) << length;
  }
  // The uncut bytes must load, which shows that the refusals above were due to the cuts.
  WriteScrambled(good);
  auto list = Held();
  EXPECT_TRUE(list->Load());
}

TEST_F(PlayerListTest, DamagedScrambledCopyGivesWayToAPlainFile) {
  ASSERT_TRUE(work.Write("players.cfg", kGood));
  // Drops the two bytes of "v" and the last byte of its count, so the file ends inside a count.
  // Load has to notice this and turn to the plain file.
  WriteScrambled(kGood.substr(0, kGood.size() - 3));
  auto list = Held();
  ASSERT_TRUE(list->Load());
  EXPECT_EQ(list->GetPlayers(), std::vector<std::wstring>{L"amy"});
  EXPECT_EQ(list->GetValue(L"amy", L"k"), L"v");
}

TEST_F(PlayerListTest, PlainFileIsReadWhenItsCopyCannotBeMade) {
  ASSERT_TRUE(work.Write("players.cfg", kGood));
  // Both places are closed to writing because a save that fails in the working directory moves on
  // to the user folder. The copy is a convenience: without it Load still succeeds from the plain
  // file.
  plat::InjectWriteFault(work.Path(), plat::WriteFault::OpenFails);
  plat::InjectWriteFault(testsupport::UseTempAppData(), plat::WriteFault::OpenFails);
  auto list = Held();
  ASSERT_TRUE(list->Load());
  EXPECT_EQ(list->GetPlayers(), std::vector<std::wstring>{L"amy"});
  EXPECT_FALSE(work.Exists("players.cfge"));
}

TEST_F(PlayerListTest, FailedSaveIsReportedAndTheOldFileStays) {
  PlayerList list;
  list.SetFileName(L"players.cfg");
  Fill(list);
  ASSERT_TRUE(list.Save());
  const std::string saved = work.Read("players.cfge");
  // Makes the list differ from what is on disk, so a write that slipped through would change the
  // bytes compared below.
  list.AddPlayer(L"new");
  for (plat::WriteFault fault : {plat::WriteFault::OpenFails, plat::WriteFault::CommitFails}) {
    plat::InjectWriteFault(work.Path(), fault);
    plat::InjectWriteFault(testsupport::UseTempAppData(), fault);
    EXPECT_FALSE(list.Save());
    // Faults stay in force until cleared, and the next pass must start with its own fault alone.
    plat::ClearWriteFaults();
    EXPECT_EQ(work.Read("players.cfge"), saved);
  }
  PlayerList again;
  again.SetFileName(L"players.cfg");
  ASSERT_TRUE(again.Load());
  ExpectFilled(again);
}

TEST_F(PlayerListTest, UnwritableWorkingDirectorySavesInTheUserFolder) {
  // Only the working directory refuses writes here; the user folder stays open as the second
  // choice.
  plat::InjectWriteFault(work.Path(), plat::WriteFault::OpenFails);
  PlayerList list;
  list.SetFileName(L"users.cfg");
  Fill(list);
  ASSERT_TRUE(list.Save());
  plat::ClearWriteFaults();
  EXPECT_FALSE(work.Exists("users.cfge"));
  const std::wstring folder = om::File::GetUserFolder();
  // The name is appended directly, so the folder must end in a separator. Narrowing it character
  // by character holds for ASCII paths only.
  EXPECT_TRUE(plat::FileExists(std::string(folder.begin(), folder.end()) + "users.cfge"));
  PlayerList again;
  again.SetFileName(L"users.cfg");
  // The working directory is usable again but has no such file, so Load must look in the user
  // folder as well.
  ASSERT_TRUE(again.Load());
  ExpectFilled(again);
}

}  // namespace
