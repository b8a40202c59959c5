// The classic light colours the windows were drawn in, whatever the desktop's theme.
#pragma once

#include <QPalette>

namespace zentri {

// Light grey faces, white fields, black text, blue selection: the background the window's fixed
// colours (the maroon and blue notices, the green and red captions) were chosen for. A dark
// desktop theme would otherwise put them on a dark background where they can hardly be read.
QPalette ClassicPalette();

} // namespace zentri
