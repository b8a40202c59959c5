// An open dialog for tests: answers from a script and records where it was asked to start.
#pragma once

#include "ui/OpenDialog.h"

#include <QList>
#include <QStringList>

namespace zentri::test {

class ScriptedOpenDialog : public OpenDialog
{
public:
    // Takes the next scripted answer (a path, or std::nullopt for "cancelled"); an unscripted
    // question counts as cancelled and warns.
    std::optional<QString> AskFileName(const QString& start, const QString& filter) override
    {
        starts.append(start);
        filters.append(filter);
        if (answers.isEmpty()) {
            qWarning("unscripted open dialog");
            return std::nullopt;
        }
        return answers.takeFirst();
    }

    QList<std::optional<QString>> answers; // consumed front first
    QStringList starts;
    QStringList filters;
};

} // namespace zentri::test
