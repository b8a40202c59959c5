// The prompts of the running program: modal message boxes captioned with the program's title.
#pragma once

#include "base/Prompts.h"

#include <functional>

namespace zentri {

class MessageBoxPrompts : public Prompts
{
public:
    // How a folder is shown in the file manager; the desktop's own handler unless a test says.
    using FolderShower = std::function<void(const QString& folder)>;

    explicit MessageBoxPrompts(FolderShower showFolder = ShowFolderOnDesktop) : m_showFolder(std::move(showFolder)) {}
    static void ShowFolderOnDesktop(const QString& folder);

    void ShowMessage(const QString& text, const QString& details = QString()) override;
    void ShowError(const QString& message, const QString& details = QString()) override;
    // "Показать в папке" opens the package's folder in the file manager (and closes the box).
    void ShowSaved(const QString& text, const QString& packagePath) override;
    FileFailureAnswer AskFileFailure(const QString& text) override;
    bool AskReplacePackage(const QString& text, const QString& details) override;
    SaveChangesAnswer AskSaveChanges(const QString& text, const QString& details) override;

private:
    FolderShower m_showFolder;
};

} // namespace zentri
