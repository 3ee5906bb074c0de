#include "content/tools/kit/Portrait.h"

#include <cmath>

#include "content/tools/kit/Paint.h"
#include "content/tools/kit/Picture.h"
#include "content/tools/swf/SwfWriter.h"

namespace content {

namespace {

swfwriter::Rgba Opaque(const style::Rgb& c) {
  const auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255)); };
  return swfwriter::Rgba{byte(c.r), byte(c.g), byte(c.b), 255};
}

// The menu panel's paper (images/menu/panel.png: a gradient from a lighter
// cream at its top to the panel colour) where the extras pages show their
// movies: the stage's rows run from about 18 % to 50 % of the gradient.
const style::Rgb kPaperTop = Lighter(style::kPanel, 0.4);
constexpr double kPaperFrom = 0.18;
constexpr double kPaperTo = 0.50;

// A stage-sized picture with portrait units around its centre.
void ToPortraitUnits(const Picture& picture) {
  cairo_t* cr = picture.Cr();
  const double half = kPortraitStage / 2.0;
  cairo_translate(cr, half, half);
  const double scale = (half - 4) / kPortraitRadius;
  cairo_scale(cr, scale, scale);
}

}  // namespace

void PortraitPanel(cairo_t* cr) {
  Circle(cr, 0, 0, kPortraitRadius);
  Paint(cr, style::kPanel, Bounds{0, 0, kPortraitRadius});
}

void PortraitLeaf(cairo_t* cr) {
  cairo_save(cr);
  cairo_rotate(cr, -0.6);
  Ellipse(cr, 0, 0, 30, 50);
  Paint(cr, style::kLeaf, Bounds{0, 0, 50});
  cairo_move_to(cr, 0, -46);
  cairo_line_to(cr, 0, 46);
  Ink(cr, 1.0, style::kDetailWidth);
  cairo_restore(cr);
}

void PortraitLawn(cairo_t* cr) {
  // The lawn: the panel's lower part, clipped to the disc, with a lit rim.
  cairo_save(cr);
  Circle(cr, 0, 0, kPortraitRadius);
  cairo_clip(cr);
  Ellipse(cr, 0, 38, 74, 36);
  Paint(cr, style::kGrassLight, Bounds{0, 30, 50});
  cairo_new_path(cr);
  for (int k = -4; k <= 4; ++k) {
    const double x = k * 11.0, y = 10 + std::fabs(k) * 1.6;
    cairo_move_to(cr, x - 2, y + 4);
    cairo_line_to(cr, x, y - 2);
    cairo_line_to(cr, x + 2, y + 4);
  }
  Ink(cr, 1.0, style::kDetailWidth);
  cairo_restore(cr);
}

void PortraitRing(cairo_t* cr) {
  Circle(cr, 0, 0, kPortraitRadius);
  Ink(cr, 1.0, style::kOutlineWidth * 1.6);
}

std::vector<uint8_t> MakePortraitLoop(const PortraitLoop& loop) {
  swfwriter::SwfWriter writer(kPortraitStage, kPortraitStage, kPortraitFrameRate);
  const swfwriter::Rgba back = Opaque(style::kPanel);
  writer.SetBackground(back);
  writer.Place(1, writer.DefineRect(kPortraitStage, kPortraitStage, back), {});

  // The still part: the paper of the menu panel behind the stage, then the
  // panel disc, the ground and the ring.
  {
    Picture frame(kPortraitStage, kPortraitStage);
    cairo_rectangle(frame.Cr(), 0, 0, kPortraitStage, kPortraitStage);
    VerticalGradient(frame.Cr(), 0, kPortraitStage, Mix(kPaperTop, style::kPanel, kPaperFrom),
                     Mix(kPaperTop, style::kPanel, kPaperTo));
    cairo_new_path(frame.Cr());
    ToPortraitUnits(frame);
    PortraitPanel(frame.Cr());
    if (loop.ground) loop.ground(frame.Cr());
    PortraitRing(frame.Cr());
    const uint16_t bitmap = writer.DefineBitmap(kPortraitStage, kPortraitStage, frame.Pixels());
    writer.Place(2, writer.DefineBitmapRect(bitmap, kPortraitStage, kPortraitStage), {});
  }
  // The unit's cels, one cycle.
  std::vector<uint16_t> cels;
  for (int cel = 0; cel < kPortraitCels; ++cel) {
    Picture picture(kPortraitStage, kPortraitStage);
    ToPortraitUnits(picture);
    loop.unit(picture.Cr(), static_cast<double>(cel) / kPortraitCels);
    const uint16_t bitmap = writer.DefineBitmap(kPortraitStage, kPortraitStage, picture.Pixels());
    cels.push_back(writer.DefineBitmapRect(bitmap, kPortraitStage, kPortraitStage));
  }
  // Every frame the next cel, a little higher or lower.
  const double pixels = (kPortraitStage / 2.0 - 4) / kPortraitRadius;
  for (int frame = 0; frame < kPortraitFrames; ++frame) {
    const double rise = -loop.bob * pixels * std::sin(2 * M_PI * frame / kPortraitFrames);
    const swfwriter::Matrix at = swfwriter::Matrix::Translate(0, std::round(rise * 4) / 4);
    const uint16_t cel = cels[static_cast<size_t>(frame % kPortraitCels)];
    if (frame == 0) {
      writer.Place(3, cel, at);
    } else {
      writer.Move(3, at, {}, cel);
    }
    writer.ShowFrame();
  }
  return writer.Finish(true);
}

bool WritePortraitLoop(Writer& writer, const std::string& name, const PortraitLoop& loop) {
  return writer.Write("movies/extras/" + name + ".swf", MakePortraitLoop(loop));
}

}  // namespace content
