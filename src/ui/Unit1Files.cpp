// The main window's start-up and file actions: FormCreate, saving and opening packages, and the
// editor clearing that opening a package in place of the open plugin runs.
#include "DelayedProgressDialog.h"
#include "OpenDialog.h"
#include "Unit1.h"
#include "base/Prompts.h"
#include "files/PackageOpen.h"
#include "files/PackageSave.h"
#include "platform/SdkDiscovery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace zentri {

void TForm1::FormCreate(const QStringList& arguments)
{
    SetOuterWidth(kNarrowWidth);

    // The installed SDKs, in discovery order. A damaged entry ends start-up's remaining steps,
    // keeping the SDKs found before it.
    QStringList sdks;
    try {
        DiscoverSdks(WinePrefixFolder(), sdks);
    } catch (...) {
        SDKList->addItems(sdks);
        SDKList->setCurrentIndex(-1); // the list selects its first item by itself
        throw;
    }
    SDKList->addItems(sdks);
    if (SDKList->count() > 0)
        SDKList->setCurrentIndex(0);

    m_openFolder = m_programFolder;

    // A package named on the command line (as the desktop starts us for a .zrk file) opens
    // now, before the window is shown. The window holds one plugin: of several packages the
    // first is tried, and then, however its open ended, the user is told which opened and which not.
    if (arguments.isEmpty())
        return;
    m_openFileName = arguments.first();
    if (arguments.size() == 1) {
        Button12Click(nullptr);
        return;
    }
    // The open of Button12Click, keeping whether the package was taken in, which the note tells.
    bool opened = false;
    RunGuarded([this, &opened] {
        PluginHeader header = HeaderFromFields();
        DelayedProgressDialog progress(this, u"Открытие пакета «%1»…"_s.arg(QFileInfo(m_openFileName).fileName()));
        try {
            opened = OpenPackage(
                m_openFileName, m_opensFolder, header, Repos, CheckBox1->isChecked(), [this] { ClearEditor(); },
                m_prompts, progress);
        } catch (...) {
            HeaderToFields(header);
            throw;
        }
        HeaderToFields(header);
    });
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

PluginHeader TForm1::HeaderFromFields() const
{
    return {SetName->text(), SetDescr->toPlainText(), SetUID->text(), PluginName->text()};
}

void TForm1::HeaderToFields(const PluginHeader& header)
{
    SetFieldText(SetName, header.SetName);
    SetMemoText(SetDescr, header.SetDescr);
    SetFieldText(SetUID, header.SetUID);
    SetFieldText(PluginName, header.PluginName);
}

void TForm1::Button11Click()
{
    SavePackage(m_programFolder, HeaderFromFields(), Repos, m_prompts);
}

void TForm1::Button12Click(QObject* sender)
{
    // Only the open button asks; start-up has already put its package into m_openFileName.
    if (sender == Button12) {
        const std::optional<QString> chosen = m_openDialog.AskFileName(
            m_openFileName.isEmpty() ? m_openFolder : m_openFileName, QString::fromUtf16(kOpenFilter));
        if (!chosen)
            return; // cancelled: the open plugin stays as it is
        m_openFileName = *chosen;
    }

    // The flow fills the header as it goes; fields it set before failing keep their new values.
    PluginHeader header = HeaderFromFields();
    DelayedProgressDialog progress(this, u"Открытие пакета «%1»…"_s.arg(QFileInfo(m_openFileName).fileName()));
    try {
        OpenPackage(
            m_openFileName, m_opensFolder, header, Repos, CheckBox1->isChecked(), [this] { ClearEditor(); }, m_prompts,
            progress);
    } catch (...) {
        HeaderToFields(header);
        throw;
    }
    HeaderToFields(header);
}

void TForm1::ClearEditor()
{
    // Each single-line field's handler runs even when the field was empty already.
    SetFieldText(TweakName, QString(), true);
    SetMemoText(TweakDescr, QString());
    SetFieldText(RepUID, QString(), true);
    SetFieldText(RepKey, QString(), true);
    // Code selects: the kind rule does not run, so the fields the last kind showed stay shown.
    KeyType->setCurrentIndex(1);
    KeyView->setCurrentIndex(0);
    SetFieldText(MinValue, QString(), true);
    SetFieldText(MaxValue, QString(), true);
    SetFieldText(NewComboValue, QString(), true);
    SetFieldText(NewComboName, QString(), true);
    ComboListNames->clear();
    ComboListValues->clear();
    SetChecked(isCombo, false);
}

} // namespace zentri
