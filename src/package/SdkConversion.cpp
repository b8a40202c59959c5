// The SDK conversion: source file out, converter run, repository file and descriptor in.
#include "SdkConversion.h"

#include "PluginDescriptor.h"
#include "PluginFolder.h"
#include "Utf16TextFile.h"
#include "base/Error.h"
#include "base/Prompts.h"
#include "platform/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The exchange folder as the emulator sees it; the converter is told its paths in these terms.
const QString kEmulatorFolder = u"c:\\Zentri_Plugins\\"_s;

// Moves a file over another, also from one file system to another (the Wine prefix and the
// plugins folder may lie on different ones). "Cannot create file" when the file does not arrive,
// rather than "Готово!" over a missing repository file.
void MoveReplacing(const QString& from, const QString& to)
{
    // Only a regular file is taken for the repository file: a FIFO in the output's place would
    // block the window forever when copied, and a link would bring in whatever it names.
    const QFileInfo output(from);
    if (!output.isFile() || output.isSymLink())
        throw CannotCreateFileError(to, u"Not a regular file: \"%1\""_s.arg(from));
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return;
    QFile::remove(to);
    QFile source(from);
    if (!source.copy(to))
        throw CannotCreateFileError(to, source.errorString());
    QFile::remove(from);
}

} // namespace

ConversionOutcome ConvertWithSdk(const QString& pluginsFolder, const QString& sdkRoot, const PluginHeader& header,
                                 const QStringList& sourceLines)
{
    if (sourceLines.isEmpty())
        return ConversionOutcome::NoSource;
    CheckFileNamePart(header.packageName);
    CheckFileNamePart(header.uidDigits);
    const QString uid = header.uidDigits;
    const QString exchangeFolder = sdkRoot + u"epoc32/winscw/c/Zentri_Plugins/"_s;
    const QString sourceName = uid + u".txt"_s;
    const QString pluginFolder = pluginsFolder + header.packageName + u'/';
    const QString workingCopy = pluginFolder + sourceName;
    const QString sdkCopy = exchangeFolder + sourceName;
    const QString converter = sdkRoot + u"epoc32/release/winscw/udeb/centrepconv.exe"_s;
    const QString converterOutput = exchangeFolder + uid + u".cre"_s;

    QFile::remove(sdkCopy);
    QDir().mkdir(exchangeFolder);
    // The repository file and the descriptor land in the plugin folder, where a save packs them.
    FolderLock lock;
    if (const QString refusal = HoldPluginFolder(lock, pluginFolder, workingCopy); !refusal.isEmpty())
        throw Error(refusal);
    RefuseLink(workingCopy);
    WriteUtf16TextFile(workingCopy, sourceLines);
    QFile::remove(sdkCopy);
    QFile::copy(workingCopy, sdkCopy);

    // An output left by an earlier run must not pass for this run's.
    QFile::remove(converterOutput);
    const QStringList arguments{u"-nowait"_s, u"-o"_s, kEmulatorFolder, kEmulatorFolder + sourceName};
    if (!RunProgramAndWait(converter, arguments))
        return ConversionOutcome::NotStarted;

    if (QFile::exists(converterOutput)) {
        RefuseLink(pluginFolder + uid + u".cre"_s);
        MoveReplacing(converterOutput, pluginFolder + uid + u".cre"_s);
        QFile::remove(sdkCopy);
        WriteDescriptor(pluginFolder + DescriptorFileName(header.packageName), header.title, header.description, uid);
        return ConversionOutcome::Built;
    }
    QFile::remove(sdkCopy);
    return ConversionOutcome::Failed;
}

void TellConversionOutcome(ConversionOutcome outcome, Prompts& prompts)
{
    switch (outcome) {
    case ConversionOutcome::Built: prompts.ShowMessage(u"Готово!"_s); break;
    case ConversionOutcome::NoSource: prompts.ShowMessage(u"Создайте репы!"_s); break;
    case ConversionOutcome::Failed: prompts.ShowMessage(u"Какие-то ошибки были!"_s); break;
    case ConversionOutcome::NotStarted: break;
    }
}

} // namespace zentri
