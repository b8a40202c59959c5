// A main window over a temporary program folder, with recording prompts and a scripted open dialog.
#pragma once

#include "ScriptedOpenDialog.h"
#include "support/RecordingPrompts.h"
#include "ui/LabeledEdit.h"
#include "ui/Unit1.h"

#include <QTemporaryDir>
#include <memory>

namespace zentri::test {

struct WindowFixture
{
    // Creates the window at once, running FormCreate with these command line arguments.
    explicit WindowFixture(const QStringList& arguments = {}) { Create(arguments); }

    void Create(const QStringList& arguments)
    {
        form = std::make_unique<TForm1>(ProgramFolders{programFolder, programFolder + QStringLiteral("temp/")},
                                        arguments, prompts, dialog);
    }

    QTemporaryDir dir;
    QString programFolder = dir.path() + QStringLiteral("/");
    RecordingPrompts prompts;
    ScriptedOpenDialog dialog;
    std::unique_ptr<TForm1> form;
};

} // namespace zentri::test
