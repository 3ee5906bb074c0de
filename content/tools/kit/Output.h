#pragma once
// Writing generated content into the content folder.
//
// A file is written only when its bytes differ from what is there (so an
// unchanged build leaves every file and its time alone), atomically (a
// temporary file renamed over the old one), with its folders made as needed.
// When a file is rewritten, its stale scrambled copy ("<name>e", which the
// game makes from the plain file on first reading and then prefers) is
// removed, so that the game makes it anew from the fresh file.
//
// Paths are relative to the content folder, with "/" separators.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tools/kit/Picture.h"

namespace content {

class Writer {
 public:
  explicit Writer(std::string root);

  // Writes the bytes; false (and a message on stderr) when it cannot.
  bool Write(const std::string& relative, const std::vector<uint8_t>& bytes);
  // The picture as an RGBA PNG.
  bool WritePicture(const std::string& relative, const Picture& picture);
  // The picture as an opaque colour PNG and its alpha picture (for a resource
  // entry's "alphaSrc", or a template's "rgb" and "alpha").
  bool WritePictureWithAlpha(const std::string& colour, const std::string& alpha, const Picture& picture);

  // Every file named so far (written or already up to date), in order.
  const std::vector<std::string>& Files() const { return _files; }
  // How many files were actually (re)written.
  int Rewritten() const { return _rewritten; }
  // False once any write failed.
  bool Ok() const { return _ok; }

  // Writes the stamp file (absolute path or relative to the working folder):
  // the list of files, one a line. Its time tells the build that the tool ran.
  bool Finish(const std::string& stampPath);

 private:
  std::string _root;
  std::vector<std::string> _files;
  int _rewritten = 0;
  bool _ok = true;
};

// The arguments every content tool takes:  TOOL CONTENT_FOLDER STAMP_FILE
// Prints the usage and returns false when they are not given.
bool ParseToolArguments(int argc, char** argv, std::string& contentFolder, std::string& stamp);

}  // namespace content
