#pragma once
// The galleries' colours: the ink and a tile's back, each in light and dark, and the accents.

#include "ui/color.h"

namespace ui::gallery {

inline const Color kInk = Color::dynamic(Color::hex(0x1c1c1e), Color::hex(0xf2f2f7));
inline const Color kBack = Color::dynamic(Color::hex(0xf2f2f5), Color::hex(0x2c2c2e));
inline const Color kBlue = Color::hex(0x0a84ff);
inline const Color kOrange = Color::hex(0xff9f0a);
inline const Color kGreen = Color::hex(0x30d158);
inline const Color kPink = Color::hex(0xff375f);
inline const Color kPurple = Color::hex(0xbf5af2);

}  // namespace ui::gallery
