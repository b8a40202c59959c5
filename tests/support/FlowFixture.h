// What the save and open flow tests share: one window's worth of state, the Demo plugin, and
// looks at what lies on disk.
#pragma once

#include "archive/ZipArchive.h"
#include "base/Progress.h"
#include "package/PackageOpen.h"
#include "package/PackageSave.h"
#include "support/LinesMirror.h"
#include "support/RecordingPrompts.h"
#include "support/SampleEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace zentri::test {

inline PluginHeader Demo()
{
    using namespace Qt::StringLiterals;
    return {u"Demo"_s, u"Test"_s, u"12345"_s, u"Demo"_s};
}

// A second plugin and entry, told apart from Demo and Tone by every field an open fills.
inline PluginHeader Other()
{
    using namespace Qt::StringLiterals;
    return {u"Other"_s, u"Another"_s, u"ABCDE"_s, u"Other"_s};
}

inline TweakEntry Second()
{
    using namespace Qt::StringLiterals;
    TweakEntry entry = Tone();
    entry.iName = u"Bass"_s;
    entry.iKey = u"6"_s;
    return entry;
}

// The test's plugins folder emptied for the next test function, with its trailing "/"; empty
// when it cannot be made afresh.
inline QString EmptiedFolder(const QTemporaryDir& dir)
{
    if (!QDir(dir.path()).removeRecursively() || !QDir().mkpath(dir.path()))
        return {};
    return dir.path() + u'/';
}

inline QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void PutBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Packs the files of a folder, in this order, as a package at packagePath: for packages the
// editor would not write itself.
inline void PackFiles(const QString& packagePath, const QString& folder, const QStringList& names)
{
    RecordingPrompts prompts;
    ZipArchive zipArchive(prompts);
    zipArchive.FileName = packagePath;
    zipArchive.OpenArchive(kCreateMode);
    for (const QString& name : names)
        zipArchive.AddFiles(folder + name, kAnyFileAttr, QString());
    zipArchive.CloseArchive();
}

inline QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A progress that runs an action on its nth report, or cancels the work there.
class ScriptedProgress final : public Progress
{
public:
    bool Advance(qint64 done, qint64 total) override
    {
        reports.append({done, total});
        if (reports.size() != at)
            return true;
        if (action)
            action();
        return !cancel;
    }

    int at = 1;
    bool cancel = false;
    std::function<void()> action;
    QList<std::pair<qint64, qint64>> reports;
};

// One window's worth of state: header fields, the tweak list with its list box lines, prompts.
struct Window
{
    PluginHeader header;
    LinesMirror mirror;
    TweakList entries{&mirror};
    RecordingPrompts prompts;
    int editorClears = 0;

    bool inMemory = false; // the open extracts into memory, as the companion's does

    // Opens as the editor does in a portable copy (the working folders under the plugins folder's
    // "temp/"), or in memory, and tells how it ended as the window does.
    OpenOutcome Open(const QString& path, const QString& pluginsFolder, bool append = false,
                     Progress& progress = NoProgress())
    {
        using namespace Qt::StringLiterals;
        const auto clear = [this] { ++editorClears; };
        const OpenOutcome outcome =
            inMemory ? OpenPackageInMemory(path, header, entries, append, clear, prompts, progress)
                     : OpenPackage(path, pluginsFolder + u"temp/"_s, header, entries, append, clear, prompts, progress);
        TellOpenOutcome(outcome, prompts);
        return outcome;
    }
    // Saves as the editor does, and tells how it ended as the window does.
    SaveOutcome Save(const QString& pluginsFolder, const MayReplacePackage& mayReplace = {})
    {
        const SaveOutcome outcome = SavePackage(pluginsFolder, header, entries, prompts, mayReplace);
        TellSaveOutcome(outcome, prompts);
        return outcome;
    }
};

// How an outcome ended, with its refusal's message and details, for one comparison in a test.
inline QStringList Ended(const OpenOutcome& outcome)
{
    using namespace Qt::StringLiterals;
    static const char* const kinds[] = {"opened", "refused", "cancelled"};
    QStringList ended{QString::fromLatin1(kinds[static_cast<int>(outcome.kind)])};
    if (outcome.kind == OpenOutcome::Kind::Refused)
        ended << (outcome.refusal.box == Refusal::Box::Notice ? u"notice"_s : u"error"_s) << outcome.refusal.message
              << outcome.refusal.details;
    return ended;
}

inline QStringList Ended(const SaveOutcome& outcome)
{
    using namespace Qt::StringLiterals;
    static const char* const kinds[] = {"written", "nothing to save", "declined", "refused"};
    QStringList ended{QString::fromLatin1(kinds[static_cast<int>(outcome.kind)])};
    if (outcome.kind == SaveOutcome::Kind::Written)
        ended << outcome.packagePath;
    if (outcome.kind == SaveOutcome::Kind::Refused)
        ended << (outcome.refusal.box == Refusal::Box::Notice ? u"notice"_s : u"error"_s) << outcome.refusal.message
              << outcome.refusal.details;
    return ended;
}

// Saves the header with the entries and gives the package's path.
inline QString SavePlugin(const QString& pluginsFolder, const PluginHeader& header, const QList<TweakEntry>& entries)
{
    using namespace Qt::StringLiterals;
    Window w;
    w.header = header;
    for (const TweakEntry& entry : entries)
        w.entries.Append(entry);
    if (w.Save(pluginsFolder).kind != SaveOutcome::Kind::Written)
        return QString();
    return pluginsFolder + header.packageName + u'/' + header.packageName + u".zrk"_s;
}

} // namespace zentri::test
