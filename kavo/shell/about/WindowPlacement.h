// The windows that have not moved to kavo/ui yet reach its twips and placement here.
#pragma once

#include "kavo/ui/Twips.h"
#include "kavo/ui/WindowPlacement.h"

namespace kavo::shell {
using ui::CentreWindow;
using ui::PixelsFromTwips;
using ui::RectFromTwips;
}  // namespace kavo::shell
