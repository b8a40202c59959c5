// A main window over a temporary plugins folder, with recording prompts and a scripted open dialog.
#pragma once

#include "ScriptedOpenDialog.h"
#include "support/RecordingPrompts.h"
#include "ui/LabeledEdit.h"
#include "ui/MainWindow.h"

#include <QTemporaryDir>
#include <memory>

namespace zentri::test {

struct WindowFixture
{
    // Creates the window at once, running Initialise with these command line arguments.
    explicit WindowFixture(const QStringList& arguments = {}) { Create(arguments); }

    void Create(const QStringList& arguments)
    {
        form = std::make_unique<MainWindow>(ProgramFolders{pluginsFolder, pluginsFolder + QStringLiteral("temp/")},
                                            arguments, prompts, dialog);
    }

    QTemporaryDir dir;
    QString pluginsFolder = dir.path() + QStringLiteral("/");
    RecordingPrompts prompts;
    ScriptedOpenDialog dialog;
    std::unique_ptr<MainWindow> form;
};

} // namespace zentri::test
