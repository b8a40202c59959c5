// The open dialog of the running program: Qt's file dialog.
#pragma once

#include "OpenDialog.h"

namespace zentri {

class FileOpenDialog : public OpenDialog
{
public:
    std::optional<QString> AskFileName(const QString& start, const QString& filter) override;
};

} // namespace zentri
