// The program's icon on its windows, drawn from the same SVG the desktop shows.
#pragma once

#include <QIcon>

namespace zentri {

// The editor's icon (data/zentri-deviza.svg, built into the program). A size is drawn only when
// it is asked for, so setting the icon costs start-up no drawing.
QIcon ProgramIcon();

} // namespace zentri
