/*
 * Reads a content folder as the game does and returns what would go wrong there as Problem
 * records: file, line and message. Each check first fills a Tree with the file names below the
 * root and a lower-case index of them; the index must be complete before a Checker resolves a
 * name. CheckContent runs the Checker's passes, which share one problem list and one cache of
 * decoded images. CheckKindsMet works through a KindsReader, which keeps the parsed documents
 * alive while their elements are held against tables in the game's code. The two smaller checks
 * compare an XML table with values the caller passes in.
 */
#include "content/tools/check/ContentCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <system_error>

#include "game/core/board/Level.h"
#include "game/core/board/LevelFile.h"
#include "game/core/board/LevelXml.h"
#include "game/core/data/DataName.h"
#include "game/core/units/BugType.h"
#include "game/core/units/Defense.h"
#include "game/core/units/DefenseType.h"
#include "game/core/units/EnemyNames.h"
#include "game/core/units/EnemyType.h"
#include "game/screens/GardenCatalogMenu.h"
#include "game/screens/HUD.h"
#include "platform/image/Image.h"
#include "platform/system/Latin1.h"
#include "platform/system/Files.h"
#include "shell/files/EncryptedFile.h"

namespace contentcheck {

namespace fs = std::filesystem;

namespace {

// Attributes that name a content file (when the value has one of the
// extensions of kFileExtensions: "image" and "name", for example, hold
// resource ids elsewhere).
const char* const kFileAttributes[] = {"file",  "alphaSrc", "rgb",    "alpha",  "image", "shadow",
                                       "portrait", "portraitAlpha", "swf", "screen", "xml", "movie"};
// All lower case, because NamesFile compares them with the lower-cased value. Attributes that name
// a file with an extension not listed here are not checked.
const char* const kFileExtensions[] = {".png", ".jpg", ".jpeg", ".dds", ".ogg", ".wav", ".mp3", ".flac",
                                       ".ttf", ".xml", ".swf", ".lvl", ".cfg", ".map"};
// Attributes whose value is a text key, in any file.
const char* const kTextKeyAttributes[] = {"descriptionTag"};
// Files read before the string defines exist (their base names, lower case).
const char* const kNoDefineFiles[] = {"text.xml", "challenges.xml", "names.xml"};

// The cast to unsigned char is needed: std::tolower is undefined for negative values, and Latin-1
// letters such as 0xE9 are negative where char is signed. The keys of Tree::lower and the values
// looked up in it both go through this function, so they fold alike.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The size test comes first because the subtraction would wrap round for a string shorter than the
// ending. Case counts, so callers that accept .PNG as well pass a lower-cased string.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The content, as the game sees it: every file, and the lookup without case.
struct Tree {
  std::string root;
  std::vector<std::string> files;             // relative, sorted
  // Filled with emplace, which keeps the first entry when two files differ only in case. Which
  // file that is depends on the order of files, so CheckContent and KindsReader sort before they
  // fill it.
  std::map<std::string, std::string> lower;   // lower-case path -> first file
};

bool Decode(const std::vector<uint8_t>& bytes, plat::Image& image, std::string& error) {
  return plat::DecodeImage(bytes.data(), bytes.size(), image, &error);
}

// Holds the tree by reference, so the tree must outlive it and have its index filled before
// Resolve is used. The passes do not depend on each other's order: they only append to the problem
// list, and pictures are decoded on first use.
class Checker {
 public:
  explicit Checker(Tree& tree) : _tree(tree) {}

  void Add(const std::string& file, int line, const std::string& message) {
    _problems.push_back(Problem{file, line, message});
  }

  // The file a value names, or empty when the game would not find it.
  std::string Resolve(std::string value) const {
    // Brings the value to the form of the index: ".\Images\Bug\Widow.png" becomes
    // "./Images/Bug/Widow.png", loses its "./" and is looked up as "images/bug/widow.png". The
    // backslashes must go first, or a leading ".\" would not be recognised.
    std::replace(value.begin(), value.end(), '\\', '/');
    while (value.rfind("./", 0) == 0) value.erase(0, 2);
    auto found = _tree.lower.find(Lower(value));
    return found == _tree.lower.end() ? std::string() : found->second;
  }

  bool ReadFile(const std::string& rel, std::vector<uint8_t>& bytes) const {
    return plat::ReadWholeFile(_tree.root + "/" + rel, bytes);
  }

  // Decodes an image once; false (and its error) when it does not decode.
  const plat::Image* Image(const std::string& rel, std::string* error = nullptr) {
    // Failures are cached too, so a broken picture that many elements use is read once. The
    // pointer returned leads into the map; std::map does not move its entries on insertion, so
    // CheckSheet can hold one picture while it asks for a second.
    auto found = _images.find(rel);
    if (found == _images.end()) {
      Decoded d;
      std::vector<uint8_t> bytes;
      if (!ReadFile(rel, bytes)) {
        d.error = "cannot be read";
      } else if (!Decode(bytes, d.image, d.error)) {
        if (d.error.empty()) d.error = "does not decode";
      } else {
        d.ok = true;
      }
      found = _images.emplace(rel, std::move(d)).first;
    }
    if (error) *error = found->second.error;
    return found->second.ok ? &found->second.image : nullptr;
  }

  void CheckNames() {
    std::map<std::string, std::string> seen;
    for (const std::string& file : _tree.files) {
      // When the lower-cased name is already there, emplace changes nothing and hands back the
      // older entry. So the later file is reported, and the message names the first one.
      auto [at, fresh] = seen.emplace(Lower(file), file);
      if (!fresh) Add(file, 0, "differs only in case from " + at->second);
    }
  }

  void CheckScrambledCopies() {
    std::set<std::string> all(_tree.files.begin(), _tree.files.end());
    for (const std::string& file : _tree.files) {
      // A scrambled copy has the plain file's name with an "e" added, as in text.XMLe beside
      // text.XML. Ordinary names can end in "e" too, so a file counts as a copy only when the
      // shorter name exists as well.
      if (!EndsWith(file, "e")) continue;
      const std::string plain = file.substr(0, file.size() - 1);
      if (!all.count(plain)) continue;
      std::vector<uint8_t> copy, original;
      if (!ReadFile(file, copy) || !ReadFile(plain, original)) continue;
      // Works in place: from here on original holds what a fresh copy would contain, and a copy
      // that differs from it was made from older text.
      om::EncryptedFile::Scramble(original.data(), original.size());
      if (copy != original) Add(file, 0, "stale scrambled copy of " + plain + " (remove it)");
    }
  }

  void CheckImages() {
    for (const std::string& file : _tree.files) {
      const std::string lower = Lower(file);
      if (!EndsWith(lower, ".png") && !EndsWith(lower, ".jpg") && !EndsWith(lower, ".jpeg")) continue;
      std::string error;
      if (!Image(file, &error)) Add(file, 0, "image " + error);
    }
  }

  void CheckXmlFiles() {
    for (const std::string& file : _tree.files) {
      if (EndsWith(Lower(file), ".xml")) CheckXml(file);
    }
  }

  // Every level file as the game reads it: the file itself, its screen
  // picture and level XML, what the level reader refuses or skips (with the
  // templates of xml/levelObjTemplate.XML), its music cue in xml/audio.XML,
  // its enemy kinds in xml/Enemies.XML (when there is one) and the text keys
  // its wave warnings use in xml/text.XML.
  void CheckLevels() {
    std::vector<std::string> levels;
    for (const std::string& file : _tree.files) {
      if (Lower(file).rfind("levels/", 0) == 0 && EndsWith(Lower(file), ".lvl")) levels.push_back(file);
    }
    // Leaves before the templates are looked for: a run over folders without levels would
    // otherwise complain of a template file that nothing in it needs.
    if (levels.empty()) return;
    Level board;
    const std::string templates = Resolve("xml/levelObjTemplate.XML");
    std::string text;
    if (templates.empty() || !ReadText(templates, text)) {
      Add("xml/levelObjTemplate.XML", 0, "is missing: every level places its objects from it");
    } else {
      std::vector<std::string> notes;
      if (!board.ReadTemplates(text, &notes)) Add(templates, 0, "the templates are not well-formed XML");
      for (const std::string& note : notes) Add(templates, 0, note);
    }
    // Collected once for all levels. A missing or damaged file gives an empty set, so without
    // xml/audio.XML each level that can be read reports its music as unknown. The enemy kinds
    // differ: haveKinds turns their check off when xml/Enemies.XML is absent.
    const std::set<std::string> cues = ChildAttributes("xml/audio.XML", "id");
    const std::set<std::string> keys = ChildNames("xml/text.XML");
    const std::set<std::string> kinds = ChildAttributes("xml/Enemies.XML", "name");
    const bool haveKinds = !Resolve("xml/Enemies.XML").empty();
    for (const std::string& level : levels) CheckLevel(level, board, cues, keys, kinds, haveKinds);
  }

  std::vector<Problem> Take() { return std::move(_problems); }

 private:
  bool ReadText(const std::string& rel, std::string& text) const {
    std::vector<uint8_t> bytes;
    if (!ReadFile(rel, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
  }

  // The root element of an XML file of the tree, parsed into doc; null when
  // it is missing or not well-formed (reported with the file itself).
  const TiXmlElement* Root(const std::string& name, TiXmlDocument& doc) const {
    const std::string rel = Resolve(name);
    std::string text;
    if (rel.empty() || !ReadText(rel, text)) return nullptr;
    // The legacy encoding makes TinyXML take the bytes as they are and not as UTF-8, so Latin-1
    // text survives. The element returned belongs to doc, which the caller must keep while it
    // walks the children.
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return doc.Error() ? nullptr : doc.RootElement();
  }

  // The values of one attribute of the root's children.
  std::set<std::string> ChildAttributes(const std::string& name, const char* attribute) const {
    std::set<std::string> values;
    TiXmlDocument doc;
    if (const TiXmlElement* root = Root(name, doc)) {
      for (const TiXmlElement* c = root->FirstChildElement(); c; c = c->NextSiblingElement())
        if (const char* value = c->Attribute(attribute)) values.insert(value);
    }
    return values;
  }

  // The tags of the root's children (the text table's keys).
  std::set<std::string> ChildNames(const std::string& name) const {
    std::set<std::string> tags;
    TiXmlDocument doc;
    if (const TiXmlElement* root = Root(name, doc)) {
      for (const TiXmlElement* c = root->FirstChildElement(); c; c = c->NextSiblingElement()) tags.insert(c->ValueStr());
    }
    return tags;
  }

  void CheckLevel(const std::string& level, Level& board, const std::set<std::string>& cues,
                  const std::set<std::string>& keys, const std::set<std::string>& kinds, bool haveKinds) {
    std::vector<uint8_t> bytes;
    LevelFile file;
    std::string error;
    // A file that cannot be read never reaches the parser and leaves error empty; the message
    // below then falls back to "cannot be read".
    if (!ReadFile(level, bytes) || !file.Parse(bytes.data(), bytes.size(), error)) {
      Add(level, 0, "the game refuses the level file: " + (error.empty() ? std::string("cannot be read") : error));
      return;
    }
    // The name comes out of the level file, so IsSafeDataName is asked before the path is looked
    // up. A bad screen picture does not end the check, as the level XML can be read without it.
    const std::string screen = "images/screens/" + MessageText(file.screenImage);
    if (!IsSafeDataName(file.screenImage) || Resolve(screen).empty())
      Add(level, 0, "its screen picture " + screen + " does not exist");
    const std::string xmlName = "xml/" + MessageText(file.xmlName);
    const std::string xmlFile = IsSafeDataName(file.xmlName) ? Resolve(xmlName) : std::string();
    std::string text;
    if (xmlFile.empty() || !ReadText(xmlFile, text)) {
      Add(level, 0, "its level XML " + xmlName + " does not exist");
      return;
    }
    LevelXml xml;
    // Here the two files of a level are held against each other: LinksFit tests the junctions of
    // the level file against the number of objects in the XML. It can only run after Read has
    // filled xml.objects, and either step leaves its reason in error.
    if (!xml.Read(text, board, file, error) ||
        !Level::LinksFit(file.junctions, static_cast<int32_t>(xml.objects.size()), error)) {
      Add(xmlFile, 0, "the game refuses the level " + level + ": " + error);
      return;
    }
    for (const std::string& note : xml.notes) Add(xmlFile, 0, note);
    const std::string music = MessageText(xml.music);
    if (!cues.count(music)) Add(xmlFile, 0, "its music \"" + music + "\" is no cue of xml/audio.XML");
    if (haveKinds) {
      // Wave entries hold numeric kinds and xml/Enemies.XML holds names, so the names are turned
      // into numbers once before the waves are walked. Entries with a delay are passed over, here
      // and in WhatItBrings.
      std::set<int32_t> declared;
      for (const std::string& kind : kinds) declared.insert(enemykind::FromWaveName(plat::Latin1ToWide(kind)));
      for (const WaveSpec& wave : xml.waves) {
        for (const WaveEntry& entry : wave.entries) {
          if (!entry.delay && !declared.count(entry.type))
            Add(xmlFile, 0, "wave " + std::to_string(wave.number) + " sends enemy kind " + std::to_string(entry.type) +
                                ", which xml/Enemies.XML does not declare");
        }
      }
    }
    // A level without warnings does not need these keys. One with warnings needs all nine,
    // whatever the warnings say.
    if (xml.warnings.Count() > 0) {
      for (const char* key : {"tt_wave_boss", "tt_wave_warning", "tt_wave_fastslow", "tt_wave_fast", "tt_wave_slow",
                              "tt_wave_normalspeed", "tt_wave_crawfly", "tt_wave_crawler", "tt_wave_flier"}) {
        if (!keys.count(key)) Add(xmlFile, 0, std::string("its wave warnings need the text key ") + key + " in xml/text.XML");
      }
    }
  }

  struct Decoded {
    bool ok = false;
    plat::Image image;
    std::string error;
  };

  void CheckXml(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, bytes)) {
      Add(file, 0, "cannot be read");
      return;
    }
    // Runs on the raw bytes and before the parse, so a file that is also malformed gets both
    // problems.
    CheckEncoding(file, bytes);
    std::string text(bytes.begin(), bytes.end());
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error()) {
      Add(file, doc.ErrorRow(), std::string("not well-formed XML: ") + doc.ErrorDesc());
      return;
    }
    const std::string base = Lower(BaseName(file));
    const bool noDefines = std::find(std::begin(kNoDefineFiles), std::end(kNoDefineFiles), base) !=
                           std::end(kNoDefineFiles);
    const TiXmlElement* root = doc.RootElement();
    if (!root) {
      Add(file, 0, "has no root element");
      return;
    }
    // Depth 0 marks the root of the text table, so its children reach depth 1, where Walk calls a
    // bad tag a text key. In other files -1 is handed down unchanged and never gets there.
    Walk(file, root, noDefines, base == "text.xml" ? 0 : -1);
  }

  // A UTF-8 sequence in the bytes: the game would show it as two Latin-1
  // characters.
  void CheckEncoding(const std::string& file, const std::vector<uint8_t>& b) {
    int line = 1;
    for (size_t i = 0; i < b.size(); ++i) {
      if (b[i] == '\n') ++line;
      // Looks for a UTF-8 lead byte followed by a continuation byte, whose top bits are 10. An
      // e-acute in UTF-8 is C3 A9: C3 lies in the range and A9 & C0 is 80, so it is reported. In
      // Latin-1, e-acute before a "t" is E9 74: 74 & C0 is 40, so it passes. The test of i + 1
      // keeps the last byte from reading past the end.
      if (b[i] >= 0xC2 && b[i] <= 0xF4 && i + 1 < b.size() && (b[i + 1] & 0xC0) == 0x80) {
        Add(file, line, "UTF-8 text; content text is ASCII or Latin-1");
        return;
      }
    }
  }

  // textDepth counts the levels below the text table's root (its children are
  // the text keys); -1 in other files.
  void Walk(const std::string& file, const TiXmlElement* e, bool noDefines, int textDepth) {
    const std::string tag = e->ValueStr();
    if (!IsXmlName(tag))
      Add(file, e->Row(), (textDepth == 1 ? "text key \"" : "element \"") + tag + "\" is not an XML name");
    std::string image;  // the picture this element declares, if any
    std::string alphaImage;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
      const std::string name = a->Name();
      const std::string value = a->ValueStr();
      if (noDefines && !value.empty() && value[0] == '#')
        Add(file, e->Row(), "\"" + name + "\" is \"" + value + "\": string defines do not exist yet when this file is read");
      if (std::find(std::begin(kTextKeyAttributes), std::end(kTextKeyAttributes), name) !=
              std::end(kTextKeyAttributes) &&
          !value.empty() && !IsXmlName(value))
        Add(file, e->Row(), "text key \"" + value + "\" is not an XML name");
      if (!NamesFile(name, value)) continue;
      // A sound group names its members: "hit.ogg" with group 3 stands for
      // hit1.ogg, hit2.ogg and hit3.ogg.
      const int group = tag == "sound" && name == "file" && e->Attribute("group") ? std::atoi(e->Attribute("group")) : 1;
      // A group of 1, or a value that is no number, takes the ordinary path, and the file must
      // exist under its own name. For a real group only the numbered members are looked up; the
      // continue keeps the unnumbered name, which need not exist, from being reported.
      if (group > 1) {
        for (int n = 1; n <= group; ++n) {
          const std::string member = Numbered(value, n);
          if (Resolve(member).empty())
            Add(file, e->Row(), "\"file\" names group member " + member + ", which does not exist");
        }
        continue;
      }
      const std::string found = Resolve(value);
      if (found.empty()) {
        Add(file, e->Row(), "\"" + name + "\" names " + value + ", which does not exist");
        continue;
      }
      // The pictures are remembered here and checked after the loop, because the alpha picture may
      // stand in a later attribute than the picture it belongs to.
      if (name == "file" || name == "rgb") image = found;
      if (name == "alphaSrc" || name == "alpha") alphaImage = found;
    }
    CheckDoubleClicks(file, e);
    if (noDefines && e->GetText() && e->GetText()[0] == '#')
      Add(file, e->Row(), std::string("text \"") + e->GetText() + "\": string defines do not exist yet when this file is read");
    if (!image.empty()) CheckSheet(file, e, image, alphaImage);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
      Walk(file, c, noDefines, textDepth < 0 ? -1 : textDepth + 1);
  }

  // A button with a click id runs its command on every click event, and a
  // double click is one more (type 25): command buttons must send clicks
  // only.
  void CheckDoubleClicks(const std::string& file, const TiXmlElement* e) {
    const char* type = e->Attribute("itemType");
    const char* id = e->Attribute("clickID");
    // std::atoi gives 0 for a click id that is no number, and such a button counts as one without
    // a command.
    if (!type || std::string(type) != "Button" || !id || std::atoi(id) <= 0 || e->Attribute("send_only_buttonclick"))
      return;
    const char* name = e->Attribute("name");
    Add(file, e->Row(),
        std::string("button \"") + (name ? name : "") + "\" with click id " + id +
            " posts double clicks, which run its command twice: give it send_only_buttonclick");
  }

  // Member n of a sound group: n goes before the last ".".
  static std::string Numbered(const std::string& file, int n) {
    // For "hit.wav" and 2 the dot is at 3, which gives "hit" + "2" + ".wav" = "hit2.wav". Dots
    // earlier in the path stay untouched.
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot) + std::to_string(n) + file.substr(dot);
  }

  static bool NamesFile(const std::string& attribute, const std::string& value) {
    // A value that starts with # stands for a string define and is no path that could be looked
    // up.
    if (value.empty() || value[0] == '#') return false;
    if (std::find(std::begin(kFileAttributes), std::end(kFileAttributes), attribute) == std::end(kFileAttributes))
      return false;
    const std::string lower = Lower(value);
    for (const char* ext : kFileExtensions)
      if (EndsWith(lower, ext)) return true;
    return false;
  }

  // An image declared with cels across and loops down.
  void CheckSheet(const std::string& file, const TiXmlElement* e, const std::string& image,
                  const std::string& alphaImage) {
    const std::string lower = Lower(image);
    // The "file" attribute names sounds and other files as well, which have no cels; they leave
    // here before a decode is tried.
    if (!EndsWith(lower, ".png") && !EndsWith(lower, ".jpg") && !EndsWith(lower, ".jpeg")) return;
    const plat::Image* picture = Image(image);
    if (!picture) return;  // reported with the image itself
    int cels = 1, loops = 1;
    // An absent attribute counts as 1. Text that is no number gives 0, which the next test must
    // stop, because the modulo further down would divide by it.
    if (e->Attribute("cels")) cels = std::atoi(e->Attribute("cels"));
    if (e->Attribute("loops")) loops = std::atoi(e->Attribute("loops"));
    if (cels < 1 || loops < 1) {
      Add(file, e->Row(), image + ": cels and loops must be at least 1");
      return;
    }
    // A 240 x 320 picture with 6 cels and 8 loops splits into cels of 40 x 40. With 7 cels, 240 %
    // 7 is 2 and the sheet is reported. The size comparisons catch an empty picture: 0 % 6 is 0
    // and would pass the modulo.
    if (picture->width % cels != 0 || picture->height % loops != 0 || picture->width < cels ||
        picture->height < loops) {
      Add(file, e->Row(),
          image + " is " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
              " pixels, which " + std::to_string(cels) + " cels x " + std::to_string(loops) +
              " loops do not divide");
    }
    if (!alphaImage.empty()) {
      const plat::Image* alpha = Image(alphaImage);
      if (alpha && (alpha->width != picture->width || alpha->height != picture->height))
        Add(file, e->Row(),
            alphaImage + " is " + std::to_string(alpha->width) + " x " + std::to_string(alpha->height) +
                " pixels, not the size of " + image);
    }
  }

  Tree& _tree;
  std::vector<Problem> _problems;
  std::map<std::string, Decoded> _images;
};

// Appends the regular files below folder to tree.files, named relative to root with forward
// slashes: for root/xml that gives "xml/text.XML", the form in which the content names its files.
// The order is whatever the file system gives, and the index is left to the caller, who fills it
// after the last call.
void Collect(const fs::path& root, const fs::path& folder, Tree& tree) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = fs::relative(it->path(), root, ec).generic_string();
    if (EndsWith(rel, ".tmp")) continue;  // a write in progress
    tree.files.push_back(rel);
  }
}

}  // namespace

std::string Describe(const Problem& p) {
  return p.file + (p.line > 0 ? ":" + std::to_string(p.line) : std::string()) + ": " + p.message;
}

// Reports each key for which the table's root has no child element; what goes into the message to
// say whose key it is. Only the xml folder is collected, as nothing else is looked up. A missing
// or unreadable table gives a single problem and not one for every key.
std::vector<Problem> CheckTextKeys(const std::string& root, const std::vector<std::string>& keys,
                                   const std::string& what) {
  const std::string table = "xml/text.XML";
  Tree tree;
  tree.root = root;
  std::error_code ec;
  if (fs::is_directory(fs::path(root) / "xml", ec)) Collect(root, fs::path(root) / "xml", tree);
  for (const std::string& file : tree.files) tree.lower.emplace(Lower(file), file);
  const Checker checker(tree);
  const std::string found = checker.Resolve(table);
  std::vector<uint8_t> bytes;
  if (found.empty() || !checker.ReadFile(found, bytes))
    return {Problem{table, 0, "missing: the game's texts are read from it"}};
  std::string text(bytes.begin(), bytes.end());
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  const TiXmlElement* rootElement = doc.Error() ? nullptr : doc.RootElement();
  if (!rootElement) return {Problem{found, 0, "not readable as the text table"}};
  std::set<std::string> present;
  for (const TiXmlElement* e = rootElement->FirstChildElement(); e; e = e->NextSiblingElement())
    present.insert(e->ValueStr());
  std::vector<Problem> problems;
  std::set<std::string> reported;
  for (const std::string& key : keys) {
    // insert tells whether the key is new, so a key that the caller lists twice is reported once.
    if (present.count(key) || !reported.insert(key).second) continue;
    problems.push_back(Problem{found, 0, "no text for \"" + key + "\", a " + what});
  }
  return problems;
}

// Passes only when the number of challenges in the file equals challenges and its profileVersion
// equals version. With 30 expected and 31 in the file it reports a problem even if the versions
// agree, because saved profiles hold a flag for each challenge.
std::vector<Problem> CheckChallengeCount(const std::string& root, int version, int challenges) {
  Tree tree;
  tree.root = root;
  std::error_code ec;
  for (const char* folder : {"xml", "cfg"}) {
    if (fs::is_directory(fs::path(root) / folder, ec)) Collect(root, fs::path(root) / folder, tree);
  }
  for (const std::string& file : tree.files) tree.lower.emplace(Lower(file), file);
  const Checker checker(tree);
  // The root element of a file, or null (the problem added).
  std::vector<Problem> problems;
  // The elements that rootOf returns belong to these documents, so they live outside the lambda,
  // for as long as list and resources are used.
  TiXmlDocument docs[2];
  auto rootOf = [&](const std::string& name, TiXmlDocument& doc) -> const TiXmlElement* {
    const std::string found = checker.Resolve(name);
    std::vector<uint8_t> bytes;
    if (found.empty() || !checker.ReadFile(found, bytes)) {
      problems.push_back(Problem{name, 0, "missing"});
      return nullptr;
    }
    const std::string text(bytes.begin(), bytes.end());
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error() || !doc.RootElement()) problems.push_back(Problem{found, 0, "not readable"});
    return doc.Error() ? nullptr : doc.RootElement();
  };
  const TiXmlElement* list = rootOf("xml/challenges.XML", docs[0]);
  const TiXmlElement* resources = rootOf("cfg/Resources.xml", docs[1]);
  // Tested after both calls, so that two missing files are both named.
  if (!list || !resources) return problems;
  int count = 0;
  for (const TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) ++count;
  int fileVersion = 0;
  for (const TiXmlElement* e = resources->FirstChildElement(); e; e = e->NextSiblingElement()) {
    // If several elements carry the attribute, the last one counts; if none does, the version
    // stays 0.
    if (e->Attribute("profileVersion")) fileVersion = std::atoi(e->Attribute("profileVersion"));
  }
  if (fileVersion != version || count != challenges) {
    problems.push_back(Problem{"xml/challenges.XML", 0,
                               std::to_string(count) + " challenges with profileVersion " + std::to_string(fileVersion) +
                                   ": profiles of version " + std::to_string(version) + " hold flags for " +
                                   std::to_string(challenges) + "; change the count and the version together"});
  }
  return problems;
}

namespace {

// What the kinds check reads: the content's XML files (levels and
// challenges as the game reads them), and the problems it finds.
class KindsReader {
 public:
  explicit KindsReader(const std::string& root) {
    _tree.root = root;
    std::error_code ec;
    for (const char* folder : {"xml", "levels"}) {
      if (fs::is_directory(fs::path(root) / folder, ec)) Collect(root, fs::path(root) / folder, _tree);
    }
    std::sort(_tree.files.begin(), _tree.files.end());
    for (const std::string& file : _tree.files) _tree.lower.emplace(Lower(file), file);
  }

  void Add(const std::string& file, const std::string& message) { _problems.push_back(Problem{file, 0, message}); }
  std::vector<Problem> Take() { return std::move(_problems); }
  const std::vector<std::string>& Files() const { return _tree.files; }

  // The root element of a file (kept while the reader lives), or null: a
  // missing file is a problem when `needed`; a damaged one the content check
  // reports itself.
  const TiXmlElement* Root(const std::string& name, bool needed) {
    const Checker checker(_tree);
    const std::string found = checker.Resolve(name);
    std::vector<uint8_t> bytes;
    if (found.empty() || !checker.ReadFile(found, bytes)) {
      if (needed) Add(name, "missing");
      return nullptr;
    }
    const std::string text(bytes.begin(), bytes.end());
    // A std::list keeps its documents in place when more are added, so elements handed out earlier
    // stay valid. Do not change it to a vector, which could move the documents and leave those
    // pointers dangling.
    TiXmlDocument& doc = _docs.emplace_back();
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    return doc.Error() ? nullptr : doc.RootElement();
  }

  // A level file and the level XML it names, or the waves file given, read
  // as the game reads them; false when the game refuses them (the content
  // check names why).
  bool ReadLevel(const std::string& lvl, const std::string& wavesFile, LevelXml& xml) {
    const Checker checker(_tree);
    std::vector<uint8_t> bytes;
    LevelFile file;
    std::string error;
    const std::string found = checker.Resolve(lvl);
    if (found.empty() || !checker.ReadFile(found, bytes) || !file.Parse(bytes.data(), bytes.size(), error)) return false;
    // A level uses the XML named in its .lvl file; a challenge passes its own waves file, which
    // takes that one's place on the same map. Both are names inside xml/, while lvl is a path from
    // the content root.
    const std::string xmlFile =
        checker.Resolve("xml/" + (wavesFile.empty() ? MessageText(file.xmlName) : wavesFile));
    std::vector<uint8_t> text;
    if (xmlFile.empty() || !checker.ReadFile(xmlFile, text)) return false;
    if (!_templatesRead) {
      // Set before the attempt, so a missing template file is looked for once and not again for
      // every level. All levels are then read against the same _board.
      _templatesRead = true;
      std::vector<uint8_t> templates;
      const std::string at = checker.Resolve("xml/levelObjTemplate.XML");
      if (!at.empty() && checker.ReadFile(at, templates)) _board.ReadTemplates(std::string(templates.begin(), templates.end()));
    }
    return xml.Read(std::string(text.begin(), text.end()), _board, file, error);
  }

 private:
  Tree _tree;
  std::list<TiXmlDocument> _docs;
  std::vector<Problem> _problems;
  Level _board;
  bool _templatesRead = false;
};

std::string Attribute(const TiXmlElement* e, const char* name) {
  const char* value = e->Attribute(name);
  return value ? value : "";
}

bool Mentions(const std::string& text, const std::string& name) {
  // An empty name never counts as mentioned; without this test find would report it at position 0
  // of any text. Parts of words match, so "gnomes" mentions "Gnome".
  return !name.empty() && Lower(text).find(Lower(name)) != std::string::npos;
}

// What a level or challenge brings into play.
struct Brings {
  std::set<int32_t> pests;
  uint32_t allow = 0;
};

// Joins the level's own allow bits with those of its waves: 0x3 for the level and 0x4 for a wave
// give 0x7. The result says what is offered at some time in the level, not when.
Brings WhatItBrings(const LevelXml& xml) {
  Brings brings;
  brings.allow = xml.allow;
  for (const WaveSpec& wave : xml.waves) {
    brings.allow |= wave.allow;
    for (const WaveEntry& entry : wave.entries) {
      if (!entry.delay) brings.pests.insert(entry.type);
    }
  }
  return brings;
}

// The kind a defense kind is bought as in the shop.
int32_t ShopKind(int32_t kind) {
  // The order matters: the companion becomes kSuperFlamingo first, and the loop then takes that on
  // to the kind whose super form it is. A kind that is no super form falls through and is returned
  // as it is.
  if (kind == kFlamingoCompanion) kind = kSuperFlamingo;  // the chick comes with it
  for (int32_t base = 1; base < DefenseType::kKinds; ++base) {
    Defense::SuperForm form{};
    if (Defense::FindSuperForm(base, form) && form.kind == kind) return base;
  }
  return kind;
}

}  // namespace

// Works in stages: it gathers what the levels and challenges bring, holds the declared pests,
// defenses and bugs against that and against the catalog, and then walks the levels in order for
// the tutorial pages. The pest and defense stages are skipped when their own file could not be
// read, so that one missing file does not give a problem for every kind. Tutorials and challenges
// may be absent without a problem.
std::vector<Problem> CheckKindsMet(const std::string& root) {
  KindsReader reader(root);
  const TiXmlElement* enemies = reader.Root("xml/Enemies.XML", true);
  const TiXmlElement* defenses = reader.Root("xml/Defenses.XML", true);
  const TiXmlElement* bugs = reader.Root("xml/Bugs.XML", true);
  const TiXmlElement* texts = reader.Root("xml/text.XML", true);
  const TiXmlElement* tutorials = reader.Root("xml/tutorials.XML", false);
  const TiXmlElement* challenges = reader.Root("xml/challenges.XML", false);
  std::set<std::string> keys;
  if (texts) {
    for (const TiXmlElement* e = texts->FirstChildElement(); e; e = e->NextSiblingElement()) keys.insert(e->ValueStr());
  }

  // The levels in their order (levels/levelNN.lvl is level NN), then the
  // challenges.
  std::map<int, Brings> levels;
  Brings all;
  uint32_t levelAllow = 0;
  for (const std::string& file : reader.Files()) {
    int number = 0;
    char tail = 0;
    // sscanf does not tell whether text after the last conversion matched, so the final "l" is
    // read as a character of its own. "levels/level12.lvl" gives 12 and "l", two conversions;
    // "levels/level12.xml" stops at the "x" with one and is skipped.
    if (std::sscanf(Lower(file).c_str(), "levels/level%d.lv%c", &number, &tail) != 2 || tail != 'l') continue;
    LevelXml xml;
    if (!reader.ReadLevel(file, "", xml)) continue;
    // Keyed by number, so the tutorial stage meets level 2 before level 10; the sorted file list
    // would put "level10" before "level2".
    Brings& brings = levels[number];
    brings = WhatItBrings(xml);
    all.pests.insert(brings.pests.begin(), brings.pests.end());
    levelAllow |= brings.allow;
  }
  if (challenges) {
    for (const TiXmlElement* c = challenges->FirstChildElement(); c; c = c->NextSiblingElement()) {
      const TiXmlElement* map = c->FirstChildElement("map");
      const TiXmlElement* waves = c->FirstChildElement("waves");
      LevelXml xml;
      if (!map || !waves || !map->GetText() || !waves->GetText() ||
          !reader.ReadLevel(map->GetText(), waves->GetText(), xml))
        continue;
      // Challenges add their pests but not their allow bits: a defense or house that only a
      // challenge offers is still reported as offered by no level.
      const Brings brings = WhatItBrings(xml);
      all.pests.insert(brings.pests.begin(), brings.pests.end());
    }
  }

  // Pests.
  std::map<int32_t, const TiXmlElement*> pests;
  if (enemies) {
    for (const TiXmlElement* e = enemies->FirstChildElement(); e; e = e->NextSiblingElement()) {
      // A name that gives a negative kind is left out. When two elements give the same kind,
      // emplace keeps the first.
      const int32_t kind = EnemyType::IdOfName(plat::Latin1ToWide(Attribute(e, "name")), true);
      if (kind >= 0) pests.emplace(kind, e);
    }
  }
  const std::string guide = "xml/Enemies.XML";
  for (int32_t kind = 0; enemies && kind < EnemyType::kCount; ++kind) {
    const std::string which = "pest kind " + std::to_string(kind);
    const auto found = pests.find(kind);
    if (found == pests.end()) {
      reader.Add(guide, "declares no " + which);
      continue;
    }
    const std::string name = which + " (" + Attribute(found->second, "name") + ")";
    const bool body = EnemyType::IsBody(kind);
    // Body segments are kinds of their own, but they count as sent when a wave sends the kind they
    // belong to. They need no public name or field-guide text either, hence the early continue
    // below.
    const int32_t sent = kind == EnemyType::kCentipedeBody   ? EnemyType::kCentipede
                         : kind == EnemyType::kMillipedeBody ? EnemyType::kMillipede
                                                             : kind;
    if (!all.pests.count(sent)) reader.Add(guide, name + " is sent by no wave of a level or a challenge");
    if (body) continue;
    if (Attribute(found->second, "publicName").empty()) reader.Add(guide, name + " has no public name for the field guide");
    const std::string tag = Attribute(found->second, "descriptionTag");
    if (texts && !keys.count(tag))
      reader.Add(guide, name + ": its field-guide text \"" + tag + "\" is not in xml/text.XML");
  }

  // Defenses and bugs: offered by a level, and on a catalog page.
  std::map<int32_t, std::string> defenseNames;
  if (defenses) {
    for (const TiXmlElement* e = defenses->FirstChildElement(); e; e = e->NextSiblingElement()) {
      int id = -1;
      if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS) defenseNames.emplace(id, Attribute(e, "name"));
    }
  }
  std::map<int32_t, std::string> bugNames;
  if (bugs) {
    for (const TiXmlElement* e = bugs->FirstChildElement(); e; e = e->NextSiblingElement())
      bugNames.emplace(BugKindOfName(plat::Latin1ToWide(Attribute(e, "name"))), Attribute(e, "name"));
  }
  std::set<int32_t> defensePages, bugPages;
  for (int32_t page = 0; page <= GardenCatalogMenu::kLastPage; ++page) {
    const GardenCatalogMenu::PageEntry entry = GardenCatalogMenu::Entry(page);
    // A negative kind means that the page shows no defense, or no bug. Its title and description
    // are checked in either case. The message counts pages from 1, the loop from 0.
    if (entry.defenseKind >= 0) defensePages.insert(entry.defenseKind);
    if (entry.bugKind >= 0) bugPages.insert(entry.bugKind);
    for (const wchar_t* key : {entry.title, entry.description}) {
      const std::string narrow = MessageText(key);
      if (texts && !keys.count(narrow))
        reader.Add("xml/text.XML", "no text for \"" + narrow + "\" of catalog page " + std::to_string(page + 1));
    }
  }
  for (int32_t kind = kGnome; defenses && kind < DefenseType::kKinds; ++kind) {
    const std::string which = "defense kind " + std::to_string(kind);
    const auto found = defenseNames.find(kind);
    if (found == defenseNames.end()) {
      reader.Add("xml/Defenses.XML", "declares no " + which);
      continue;
    }
    const std::string name = which + " (" + found->second + ")";
    // levelAllow joins the bits of all levels, so one level that offers the kind is enough. A
    // super form is looked up by the bit of the kind it is bought as.
    if ((levelAllow & HUD::DefenseShopBit(ShopKind(kind))) == 0)
      reader.Add("xml/Defenses.XML", name + " is offered by the \"allow\" of no level");
    if (kind != kFlamingoCompanion && !defensePages.count(kind))
      reader.Add("xml/Defenses.XML", name + " has no garden-catalog page");
  }
  for (int32_t kind = BugType::kStinkBug; kind <= BugType::kSuperLadybug; ++kind) {
    // Kinds three apart share a house: 1 % 3 and 4 % 3 are both 1. The tutorial stage relies on
    // the same numbering when it looks up a house's name in bugNames by the house number.
    const int32_t house = kind % 3;  // a super bug comes from its house's super tier
    const std::string which = "bug kind " + std::to_string(kind);
    if ((levelAllow & HUD::HouseShopBit(house)) == 0)
      reader.Add("xml/Bugs.XML", which + ": its house is offered by the \"allow\" of no level");
    if (!bugPages.count(kind)) reader.Add("xml/Bugs.XML", which + " has no garden-catalog page");
  }

  // What a level brings first is named on its tutorial pages.
  if (!tutorials) return reader.Take();
  // All pages of a level are joined, so a name may stand on any of them. A level without pages
  // gets an empty text, in which Mentions finds nothing, so from level 2 on everything new there
  // is reported.
  std::map<int, std::string> pageTexts;
  for (const TiXmlElement* e = tutorials->FirstChildElement(); e; e = e->NextSiblingElement()) {
    int level = 0;
    const TiXmlElement* text = e->FirstChildElement("text");
    if (e->QueryIntAttribute("level", &level) == TIXML_SUCCESS && text && text->GetText())
      pageTexts[level] += std::string(text->GetText()) + "\n";
  }
  std::set<int32_t> metPests;
  uint32_t offered = 0;
  for (const auto& [number, brings] : levels) {
    const std::string& text = pageTexts[number];
    const std::string level = "level " + std::to_string(number);
    for (int32_t kind : brings.pests) {
      // insert has to run before the number is tested: the pests of level 1 need no page, but they
      // count as met and are not new in level 2. For the same reason offered is updated before its
      // own continue below.
      if (!metPests.insert(kind).second || number < 2) continue;
      const auto found = pests.find(kind);
      const std::string name = found == pests.end() ? std::string() : Attribute(found->second, "publicName");
      if (!Mentions(text, name))
        reader.Add("xml/tutorials.XML", level + " sends the " + name + " first, and none of its pages names it");
    }
    // The bits that no earlier level had: with offered 0011 and allow 0110, fresh is 0100.
    const uint32_t fresh = brings.allow & ~offered;
    offered |= brings.allow;
    if (number < 2) continue;
    for (int32_t kind = kGnome; kind < DefenseType::kKinds; ++kind) {
      const auto found = defenseNames.find(kind);
      if ((fresh & HUD::DefenseShopBit(kind)) && found != defenseNames.end() && !Mentions(text, found->second))
        reader.Add("xml/tutorials.XML", level + " offers the " + found->second + " first, and none of its pages names it");
    }
    for (int32_t house = 0; house < 3; ++house) {
      const auto found = bugNames.find(house);
      if ((fresh & HUD::HouseShopBit(house)) && found != bugNames.end() && !Mentions(text, found->second))
        reader.Add("xml/tutorials.XML",
                   level + " offers the " + found->second + " house first, and none of its pages names it");
    }
  }
  return reader.Take();
}

bool IsXmlName(const std::string& name) {
  if (name.empty()) return false;
  auto start = [](unsigned char c) { return std::isalpha(c) || c == '_' || c == ':'; };
  if (!start(static_cast<unsigned char>(name[0]))) return false;
  // Goes over the first character again, which refuses a byte of 0x80 or more there even if the
  // locale lets std::isalpha accept it. So "tt_wave_boss" is a name, while "2nd_wave" already
  // failed at its first character.
  for (unsigned char c : name) {
    if (c >= 0x80 || !(std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':')) return false;
  }
  return true;
}

// Without folders the whole root is read. With folders, Resolve knows only the files inside them,
// so a reference to a file in a folder left out is reported as missing; pass folders that refer to
// each other together.
std::vector<Problem> CheckContent(const std::string& root, const std::vector<std::string>& folders) {
  Tree tree;
  tree.root = root;
  std::error_code ec;
  if (folders.empty()) {
    Collect(root, root, tree);
  } else {
    for (const std::string& folder : folders) {
      if (fs::is_directory(fs::path(root) / folder, ec)) Collect(root, fs::path(root) / folder, tree);
    }
  }
  std::sort(tree.files.begin(), tree.files.end());
  // A folder given twice, or along with one of its subfolders, brings in the same file twice, and
  // CheckNames would report it as a twin of itself. std::unique only drops neighbours, so the sort
  // must come first.
  tree.files.erase(std::unique(tree.files.begin(), tree.files.end()), tree.files.end());
  for (const std::string& file : tree.files) tree.lower.emplace(Lower(file), file);

  Checker checker(tree);
  checker.CheckNames();
  checker.CheckScrambledCopies();
  checker.CheckImages();
  checker.CheckXmlFiles();
  checker.CheckLevels();
  std::vector<Problem> problems = checker.Take();
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.file < b.file || (a.file == b.file && a.line < b.line); });
  return problems;
}

}  // namespace contentcheck
