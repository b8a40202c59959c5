// The main window's start-up and file actions: Initialise, saving and opening packages.
#include "DelayedProgressDialog.h"
#include "MainWindow.h"
#include "OpenDialog.h"
#include "base/Prompts.h"
#include "package/PackageOpen.h"
#include "package/PackageOutcome.h"
#include "package/PackageSave.h"
#include "platform/SdkDiscovery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zentri {

void MainWindow::Initialise(const QStringList& arguments)
{
    SetOuterWidth(kNarrowWidth);

    // The installed SDKs, in discovery order. A damaged entry ends start-up's remaining steps,
    // keeping the SDKs found before it.
    QStringList sdks;
    try {
        DiscoverSdks(WinePrefixFolder(), sdks);
    } catch (...) {
        sdkList->addItems(sdks);
        sdkList->setCurrentIndex(-1); // the list selects its first item by itself
        throw;
    }
    sdkList->addItems(sdks);
    if (sdkList->count() > 0)
        sdkList->setCurrentIndex(0);

    m_openFolder = m_pluginsFolder;

    // A package named on the command line (as the desktop starts us for a .zrk file) opens
    // now, before the window is shown. The window holds one plugin: of several packages the
    // first is tried, and then, however its open ended, the user is told which opened and which not.
    if (arguments.isEmpty())
        return;
    m_openFileName = arguments.first();
    if (arguments.size() == 1) {
        OpenNamedPackage();
        return;
    }
    // Whether the package was taken in decides what the note tells.
    bool opened = false;
    RunGuarded([this, &opened] { opened = OpenNamedPackage(); });
    QStringList left;
    for (const QString& argument : arguments.sliced(1))
        left.append(u"«%1»"_s.arg(argument));
    const QString first = u"«%1»"_s.arg(arguments.first());
    const QString count = QString::number(arguments.size());
    if (opened)
        m_prompts.ShowMessage(
            u"Открыт только первый пакет."_s,
            u"Редактор открывает один пакет за раз, а ему назвали %1. Открыт %2; не открыты: %3."_s.arg(
                count, first, left.join(u", "_s)));
    else
        m_prompts.ShowMessage(u"Ни один пакет не открыт."_s,
                              u"Редактор открывает один пакет за раз, а ему назвали %1. Первый, %2, не открыт; "
                              u"остальные не открывались: %3."_s.arg(count, first, left.join(u", "_s)));
}

PluginHeader MainWindow::HeaderFromFields() const
{
    return {pluginTitleEdit->text(), pluginDescriptionEdit->toPlainText(), pluginUidEdit->text(),
            packageNameEdit->text()};
}

void MainWindow::HeaderToFields(const PluginHeader& header)
{
    SetFieldText(pluginTitleEdit, header.title);
    SetParagraphText(pluginDescriptionEdit, header.description);
    SetFieldText(pluginUidEdit, header.uidDigits);
    SetFieldText(packageNameEdit, header.packageName);
}

namespace {

// A package the same file whatever path names it (links and "..", a relative path).
QString PackageIdentity(const QString& packagePath)
{
    const QFileInfo package(packagePath);
    const QString canonical = package.canonicalFilePath();
    return canonical.isEmpty() ? package.absoluteFilePath() : canonical;
}

} // namespace

bool MainWindow::IsModified() const
{
    return HeaderFromFields() != m_unchangedHeader || tweaks.Entries() != m_unchangedEntries;
}

void MainWindow::MarkUnchanged()
{
    m_unchangedHeader = HeaderFromFields();
    m_unchangedEntries = tweaks.Entries();
}

bool MainWindow::MayReplace(const QString& packagePath)
{
    if (m_ownPackages.contains(PackageIdentity(packagePath)))
        return true;
    return m_prompts.AskReplacePackage(
        u"Пакет «%1» уже есть. Заменить его?"_s.arg(QFileInfo(packagePath).fileName()),
        u"%1\nЭтот пакет не открыт и не сохранён в этом окне; если его заменить, плагин в нём пропадёт."_s.arg(
            QDir::toNativeSeparators(QFileInfo(packagePath).absoluteFilePath())));
}

bool MainWindow::SavePlugin()
{
    // An empty tweak list comes back as NothingToSave before anything is asked or written.
    const SaveOutcome outcome = SavePackage(m_pluginsFolder, HeaderFromFields(), tweaks, m_prompts,
                                            [this](const QString& packagePath) { return MayReplace(packagePath); });
    TellSaveOutcome(outcome, m_prompts);
    if (outcome.kind != SaveOutcome::Kind::Written)
        return false;
    m_ownPackages.insert(PackageIdentity(outcome.packagePath));
    MarkUnchanged();
    return true;
}

bool MainWindow::SaveChangesFirst()
{
    // An empty tweak list cannot be saved, and its plugin is no package anyone could open: there
    // is nothing to keep.
    if (tweaks.IsEmpty() || !IsModified())
        return true;
    const QString name = packageNameEdit->text();
    const QString question =
        name.isEmpty() ? u"Сохранить изменения плагина?"_s : u"Сохранить изменения плагина «%1»?"_s.arg(name);
    switch (m_prompts.AskSaveChanges(
        question, u"Список твиков или заголовок плагина изменены после открытия или сохранения. Если не сохранить "
                  u"их, изменения пропадут."_s)) {
    case SaveChangesAnswer::Save: return SavePlugin();
    case SaveChangesAnswer::Discard: return true;
    case SaveChangesAnswer::Cancel: break;
    }
    return false;
}

void MainWindow::SavePluginClicked()
{
    SavePlugin();
}

void MainWindow::OpenClicked()
{
    const std::optional<QString> chosen = m_openDialog.AskFileName(
        m_openFileName.isEmpty() ? m_openFolder : m_openFileName, QString::fromUtf16(kOpenFilter));
    if (!chosen)
        return; // cancelled: the open plugin stays as it is
    m_openFileName = *chosen;
    OpenNamedPackage();
}

bool MainWindow::OpenNamedPackage()
{
    // An open in place of the plugin may lose its changes. An open that appends keeps the entries
    // but takes the package's header, so it asks only when the header was edited.
    const bool appendMode = appendCheck->isChecked();
    if ((!appendMode || HeaderFromFields() != m_unchangedHeader) && !SaveChangesFirst())
        return false;

    // The flow fills the header as it goes; fields it set before failing keep their new values.
    PluginHeader header = HeaderFromFields();
    // The flow empties the tweak list and clears the editor only once it reads the package's
    // entries; an open that ends before (refused, cancelled) leaves the plugin as it was.
    OpenOutcome outcome;
    {
        DelayedProgressDialog progress(this, u"Открытие пакета «%1»…"_s.arg(QFileInfo(m_openFileName).fileName()));
        try {
            outcome = OpenPackage(
                m_openFileName, m_opensFolder, header, tweaks, appendMode, [this] { ClearEditor(); }, m_prompts,
                progress);
        } catch (...) {
            HeaderToFields(header);
            throw;
        }
        HeaderToFields(header);
    }
    // A refusal is told with the progress dialog gone, as a failure's error box is.
    TellOpenOutcome(outcome, m_prompts);
    const bool opened = outcome.kind == OpenOutcome::Kind::Opened;
    // A package that replaced the plugin is the plugin now, unchanged; one appended is not.
    if (opened && !appendMode) {
        m_ownPackages.insert(PackageIdentity(m_openFileName));
        MarkUnchanged();
    }
    return opened;
}

} // namespace zentri
