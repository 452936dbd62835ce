// The main window's own look, shared by its layout and its reactions: its size in twips and
// the colours that reactions paint. What every window shares is in kavo/ui.
#pragma once

#include <QColor>

#include "kavo/ui/Look.h"
#include "kavo/ui/Twips.h"
#include "kavo/ui/WindowPlacement.h"

namespace kavo::shell {

inline constexpr int kWindowWidthTwips = 10950;
inline constexpr int kWindowHeightTwips = 10065;

inline constexpr std::uint32_t kWindowBackgroundRgb = 0xE3CEA1;
inline const QColor kWindowBackground = ui::ColourFromRgb(kWindowBackgroundRgb);
// The plane frames' background: a switched-off plane's boxes take it for text and background.
inline constexpr std::uint32_t kSwitchedOffRgb = 0xC0C5E2;
inline const QColor kSwitchedOffColour = ui::ColourFromRgb(kSwitchedOffRgb);
inline const QColor kResultColourOn{0x7A, 0x8B, 0xC9};

using ui::FitLabelWidth;
using ui::SetColour;

using ui::CentreWindow;
using ui::InstallFontSubstitutes;

}  // namespace kavo::shell
