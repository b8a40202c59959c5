// The classic palette, role by role, for the active, inactive and disabled states.
#include "WindowPalette.h"

namespace zentri {

QPalette ClassicPalette()
{
    const QColor face(240, 240, 240);
    const QColor text(0, 0, 0);
    const QColor field(255, 255, 255);
    const QColor grey(109, 109, 109);
    // The seven colours fill in window text, window, light, dark, mid, text and base, and Qt
    // derives the other roles from them. Every role is then set explicitly below, so derived
    // shades do not decide the result.
    QPalette palette(text, face, QColor(255, 255, 255), QColor(160, 160, 160), QColor(160, 160, 160), text, field);
    // A setColor call without a colour group sets the role in the active, inactive and disabled
    // groups alike. That is why the disabled overrides further down have to come after these
    // calls.
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, field);
    palette.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 255, 255));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Midlight, QColor(227, 227, 227));
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    palette.setColor(QPalette::Dark, QColor(160, 160, 160));
    palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
    palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, grey);
    // Only in the disabled group do text, window text and button text turn grey. The active and
    // inactive groups keep black.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    // Disabled fields lose their white and take the face colour, so an unusable field looks like
    // the window behind it.
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

} // namespace zentri
