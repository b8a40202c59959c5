// The fonts the windows were laid out for: Tahoma 8 points, and a wide-coverage font for user text.
#pragma once

#include <QFont>

namespace zentri {

// Adds Wine's Tahoma files (fonts-wine, not registered with fontconfig) as application fonts
// when they are installed. Safe to call more than once; only the first call looks.
void LoadWindowFonts();

// Tahoma, 11 pixels high (8 points at 96 dpi), the size every control was placed for; a sans
// font that fits the same captions where Tahoma is missing.
QFont WindowFont();
// The same in bold, for the notice lines.
QFont NoticeFont();
// For fields that hold user text in any script: Arial Unicode MS where it exists, DejaVu Sans otherwise.
QFont UserTextFont();

} // namespace zentri
