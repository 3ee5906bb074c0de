#pragma once
// A picture button that opens a web address in the user's browser when
// clicked, instead of posting click events: the main menu's link buttons. Its
// picture, place and address come from a section of "CFG/vendor.cfg":
//
//   [hostlink]
//   img=images/hostlink.png      picture file, also its resource id (4 cels)
//   url=https://example.org/     the address; none: the button is disabled
//   pos=600,540                  position (default 0,0)
//   pri=5                        priority (default 0)
//   relpos=hostPos               a key of the same-named section of
//                                "CFG/menu.cfg" that replaces pos
//
// Only http and https addresses are taken from the file (anything else, such
// as a local file or a program, leaves the button without an address), and
// opening goes through the application's OpenURL, which hands the address to
// the system as one argument and never to a shell.
#include <cstdint>
#include <string>

#include "scene/widgets/Button.h"

namespace om {
class ConfigSection;
}

class UrlButton : public Button {
 public:
  // A button with no picture and no address.
  UrlButton();
  ~UrlButton() override;

  bool IsA(int32_t classId) const override;
  // The Button attributes first; "url" when they do not know the name.
  bool ParseAttribute(const std::wstring& name, const std::wstring& value) override;
  // Either mouse button: the click sound (only with an address), then the
  // address opened. No click events are posted.
  void OnClick(int32_t button) override;
  void OnDoubleClick(int32_t button) override;

  virtual std::wstring GetImage() const { return _image; }
  virtual std::wstring GetUrl() const { return _url; }
  virtual void SetUrl(const std::wstring& url) { _url = url; }
  // The "distlink" section: a picture only. The url is emptied and the button
  // disabled whenever the section was found.
  virtual bool LoadDistLink();
  // The "hostlink" section. False when "CFG/vendor.cfg" has no such section.
  virtual bool LoadHostLink();
  // Picture, address, position and priority from the section (see above);
  // false, with nothing changed, when it names no picture.
  virtual bool LoadFromConfig(om::ConfigSection& section);

  // Whether text is an address the button may open: http or https, one byte
  // per character, no blanks or control characters.
  static bool IsWebAddress(const std::wstring& text);

 private:
  std::wstring _image;
  std::wstring _url;
};
