#pragma once
// The content check: the rules every content folder must keep, so that the
// game finds and reads all of it on Linux.
//
// - Every XML file is well-formed, and its text is ASCII or Latin-1 (the game
//   widens one byte to one character, so UTF-8 would show as two letters).
// - Every file an XML file names (the attributes of kFileAttributes in
//   ContentCheck.cpp: resource lists' "file" and "alphaSrc", templates' and
//   unit kinds' "rgb" and "alpha", ...) exists, found as the game finds it:
//   without regard to case and with either separator. A "sound" with
//   group="N" names its N numbered members (hit.ogg: hit1.ogg ... hitN.ogg).
// - No two content files differ only in case.
// - Every text key is a valid XML element name: the entries of the text
//   table (xml/text.XML) and the attributes that name keys elsewhere.
// - The files read before the string defines exist (text, challenges and
//   names tables) hold no "#" values.
// - No stale scrambled copy: a "<name>e" beside "<name>" must be the
//   scrambled form of that file (the game would read the old copy).
// - Images decode; an image declared with "cels" and "loops" has a width and
//   height those divide, and its alpha picture has the same size.
//
// - A Button with a click id sends clicks only (send_only_buttonclick): a
//   double click would run its command twice.
//
// - The text table holds every key the program asks for (CheckTextKeys; the
//   content_check program asks it for the tool-tip keys of the command
//   table).
//
// - Every kind of pest, defense and bug is met in a level or a challenge, has
//   its catalog or field-guide entry, and its first level's tutorial pages
//   name it (CheckKindsMet).
//
// Each problem names the file (relative to the content folder) and, for XML,
// the line.
#include <string>
#include <vector>

namespace contentcheck {

struct Problem {
  std::string file;  // relative to the content folder
  int line = 0;      // 0 when the problem is not on one line
  std::string message;
};

// "file:line: message" (or "file: message").
std::string Describe(const Problem& problem);

// Checks the given folders below root (relative names; empty checks all of
// root). Missing folders are skipped. The problems in a stable order.
std::vector<Problem> CheckContent(const std::string& root, const std::vector<std::string>& folders = {});

// The text table (xml/text.XML below root, found as the game finds it) holds
// an entry for every key of keys; each missing key is a problem that names
// `what` it is (for example "tool-tip key of the command table"), and so is a
// missing or unreadable table.
std::vector<Problem> CheckTextKeys(const std::string& root, const std::vector<std::string>& keys,
                                   const std::string& what);

// Every kind of the game's three unit tables is met in play and described:
// - each pest kind is declared by xml/Enemies.XML and sent by a wave of some
//   level (the level XML of a levels/*.lvl) or challenge (the "waves" file of
//   a record of xml/challenges.XML), a body segment along with its head; each
//   but the body segments has a public name and its field-guide text;
// - each defense kind is declared by xml/Defenses.XML and offered by the
//   "allow" string of some level or of one of its waves: its own shop item,
//   a super form its base kind's, the flamingo's chick the super flamingo's;
// - each bug kind of the bug houses, plain and super, is offered by its
//   house's shop item in some level;
// - each garden-catalog page's texts are in xml/text.XML, and every defense
//   kind (but the chick, which has none) and every house bug has its page;
// - from level 2 on, each pest kind a level (levels/levelNN.lvl) sends first
//   and each shop item it offers first is named on one of the level's
//   tutorial pages (xml/tutorials.XML): a pest by its public name, a defense
//   by its name, a bug house by its bug's name, without regard to case.
std::vector<Problem> CheckKindsMet(const std::string& root);

// The challenge list (xml/challenges.XML) holds as many challenges as the
// profile block of the profile version (the "profileVersion" of
// cfg/Resources.xml) has flags for: a version and a count that were changed
// one without the other are a problem.
std::vector<Problem> CheckChallengeCount(const std::string& root, int version, int challenges);

// A valid XML element name (ASCII): a letter, "_" or ":" first, then
// letters, digits, ".", "-", "_" or ":".
bool IsXmlName(const std::string& name);

}  // namespace contentcheck
