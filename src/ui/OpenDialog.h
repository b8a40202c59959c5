// The seam through which the window asks for a package to open: a file dialog, or a script in tests.
#pragma once

#include <QString>
#include <optional>

namespace zentri {

class OpenDialog
{
public:
    virtual ~OpenDialog() = default;

    // Asks for one file, starting at start (a folder, or the file chosen last), showing the files
    // that filter lets through. The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> AskFileName(const QString& start, const QString& filter) = 0;
};

} // namespace zentri
