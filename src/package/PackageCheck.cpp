// The package check: the archive read and extracted as the open flow does, then the descriptor,
// the repository file's settings and the tweak entries judged one by one.
#include "PackageCheck.h"

#include "ExtractedPackage.h"
#include "PackageEntryChecks.h"
#include "PackageOpen.h"
#include "PluginDescriptor.h"
#include "Utf16TextFile.h"
#include "archive/ArchiveMessages.h"
#include "archive/EntryMask.h"
#include "archive/EntryNameDecoding.h"
#include "archive/ZipArchive.h"
#include "base/Error.h"
#include "base/HexDigit.h"
#include "base/HexText.h"
#include "base/LeftToRunEnd.h"
#include "base/SilentPrompts.h"
#include "model/Codes.h"
#include "model/NumberText.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryFileReader.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace zentri {
namespace rf = repository_file;
namespace {

// The editor's UID field holds this many hexadecimal digits; "fac" and five of them make the
// eight digits of the repository UID.
constexpr qsizetype kUidFieldDigits = 5;
constexpr qsizetype kMaxBaseNameDigits = 8;

// Records the archive's file-failure prompts and answers Ignore, so extraction goes on with the
// next file and every file that fails is heard of.
class FailureRecorder final : public SilentPrompts
{
public:
    FileFailureAnswer AskFileFailure(const QString& text) override
    {
        // The prompt's closing words blame a full disk; the archive's own message is the finding.
        const QString closing = FileFailurePromptText(QString());
        failures.append(text.endsWith(closing) ? text.chopped(closing.size()) : text);
        return FileFailureAnswer::Ignore;
    }

    QStringList failures;
};

CheckOutcome Unreadable(const QString& reason)
{
    return {CheckOutcome::Kind::Unreadable, {}, reason};
}

// A finding that may concern an entry starts as an entry's does ("ключ …"); about the file as a
// whole it is a sentence of its own.
QString Sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The UID digits of a base name "fac" + 1 to 8 hexadecimal digits, or nothing for any other name.
std::optional<QString> BaseNameUid(const QString& baseName)
{
    if (!baseName.startsWith(u"fac"_s))
        return std::nullopt;
    const QString digits = baseName.sliced(3);
    if (digits.isEmpty() || digits.size() > kMaxBaseNameDigits ||
        !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return HexDigitValue(c) >= 0; }))
        return std::nullopt;
    return digits;
}

class PackageChecker
{
public:
    explicit PackageChecker(const QString& packagePath) : m_path(packagePath), m_zipArchive(m_prompts), m_files(m_path)
    {}
    PackageChecker(const PackageChecker&) = delete;
    PackageChecker& operator=(const PackageChecker&) = delete;
    ~PackageChecker() { LeaveToRunEnd(m_entries); }

    CheckOutcome Run()
    {
        if (!HasExtension(m_path, u".zrk"_s))
            Add(FindingCode::PackageNotZrk, u"Редактор не откроет пакет: его имя не кончается на «.zrk»."_s);
        m_zipArchive.FileName = m_path;
        try {
            m_zipArchive.OpenArchive();
        } catch (const Error& error) {
            return Unreadable(error.Message());
        }
        CheckEntryNames();
        const QStringList oversize = OversizeReasons(m_zipArchive);
        for (const QString& reason : oversize)
            Add(FindingCode::PackageTooLarge, u"Пакет не похож на плагин: %1."_s.arg(reason));
        const std::optional<QString> descriptor = FindDescriptor();
        // The editor refuses such a package before it extracts anything, and so does the check:
        // its files could fill the disk.
        if (!oversize.isEmpty())
            return Checked();

        if (!Extract() || !descriptor)
            return Checked();
        if (const std::optional<DescriptorTarget> target = CheckDescriptor(*descriptor))
            CheckRepositoryFile(*target);
        return Checked();
    }

private:
    CheckOutcome Checked() const { return {CheckOutcome::Kind::Checked, m_findings, QString()}; }

    void Add(FindingCode code, const QString& what, qsizetype entry = -1)
    {
        CheckFinding finding{m_path, code, 0, QString(), what};
        if (entry >= 0 && entry < m_entries.size()) {
            finding.entry = static_cast<int>(entry + 1);
            finding.entryName = m_entries[entry].iName;
        } else {
            finding.what = Sentence(what);
        }
        m_findings.append(finding);
    }

    // Only files at the package's root are extracted and read; any other name is skipped.
    void CheckEntryNames()
    {
        QHash<QString, int> seen;
        for (const ZipDirEntry& entry : m_zipArchive.Directory()) {
            const QString& name = entry.storedName;
            if (!IsSafeEntryName(name)) {
                Add(FindingCode::FileNameUnsafe,
                    u"Файл «%1» в пакете назван недопустимо, редактор его пропустит."_s.arg(name));
                continue;
            }
            if ((entry.record.externalAttributes & zip::kAttrFolder) || name.endsWith(u'/') || name.endsWith(u'\\')) {
                Add(FindingCode::FolderInPackage,
                    u"Папка «%1» в пакете: редактор берёт только файлы из его корня."_s.arg(name));
                continue;
            }
            if (!EntryFolderPart(name).isEmpty()) {
                Add(FindingCode::FileInFolder,
                    u"Файл «%1» лежит в папке внутри пакета, а редактор берёт только файлы из его корня."_s.arg(name));
                continue;
            }
            m_rootNames.insert(name);
            if (++seen[name] == 2)
                Add(FindingCode::FileNameDuplicate,
                    u"Файл «%1» встречается в пакете не раз: при распаковке остаётся только последний."_s.arg(name));
            if (entry.record.flags & zip::kFlagEncrypted) {
                Add(FindingCode::FileEncrypted, u"Файл «%1» в пакете зашифрован, редактор его пропустит."_s.arg(name));
                continue;
            }
            m_extracted.append({name, 0});
        }
        for (auto& [name, count] : m_extracted)
            count = seen.value(name);
    }

    // The descriptor the open flow reads: the last ".plg" file it lists.
    std::optional<QString> FindDescriptor()
    {
        QStringList descriptors;
        ZipSearchResult entry;
        for (bool found = m_zipArchive.FindFirst(u"*.*"_s, entry, kAnyEntryButFoldersAttr, QString()); found;
             found = m_zipArchive.FindNext(entry)) {
            if (HasExtension(entry.FileName, u".plg"_s))
                descriptors.append(entry.FileName);
        }
        if (descriptors.isEmpty()) {
            Add(FindingCode::DescriptorMissing, u"В пакете нет описания плагина — файла «.plg»."_s);
            return std::nullopt;
        }
        if (descriptors.size() > 1)
            Add(FindingCode::DescriptorSeveral,
                u"В пакете не одно описание плагина, а %1: «%2»; редактор прочтёт последнее."_s.arg(
                    QString::number(descriptors.size()), descriptors.join(u"», «"_s)));
        return descriptors.back();
    }

    // Extracts what the open flow extracts and tells which files failed: the prompts come in the
    // order of the files, and a file that fails leaves nothing behind. A file whose name comes twice
    // may have failed under the copy that replaced it; then the failures go unnamed.
    bool Extract()
    {
        m_files.Receive(m_zipArchive);
        try {
            m_zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
        } catch (const Error& e) {
            Add(FindingCode::PackageNotExtracted, u"Пакет не распаковывается: %1"_s.arg(ErrorDisplayText(e.Message())));
            return false;
        }
        QStringList failed;
        for (const auto& [name, count] : std::as_const(m_extracted)) {
            if (count == 1 && !m_files.Holds(name))
                failed.append(name);
        }
        const QStringList& failures = m_prompts.failures;
        for (qsizetype i = 0; i < failures.size(); ++i) {
            if (failed.size() == failures.size())
                Add(FindingCode::FileNotExtracted,
                    u"Файл «%1» в пакете не распаковывается: %2"_s.arg(failed[i], ErrorDisplayText(failures[i])));
            else
                Add(FindingCode::FileNotExtracted,
                    u"Файл в пакете не распаковывается: %1"_s.arg(ErrorDisplayText(failures[i])));
        }
        return true;
    }

    std::optional<DescriptorTarget> CheckDescriptor(const QString& name)
    {
        if (!m_files.Holds(name))
            return std::nullopt; // its extraction failed, which is told already
        try {
            CheckFileNamePart(name.chopped(4));
        } catch (const Error&) {
            Add(FindingCode::DescriptorNameInvalid,
                u"Имя описания «%1» не годится плагину: под ним редактор не сохранит плагин."_s.arg(name));
        }
        // One line past the three is enough to tell; a file of countless lines is never split whole.
        const QStringList lines = Utf16TextLines(m_files.Bytes(name), 4);
        const QString shape = u"название, описание, имя файла репозитория"_s;
        if (lines.size() > 3)
            Add(FindingCode::DescriptorTooLong, u"Описание «%1» длиннее трёх строк (%2)."_s.arg(name, shape));
        else if (lines.size() < 3)
            Add(FindingCode::DescriptorTooShort, u"Описание «%1» состоит не из трёх строк (%2), а из %3."_s.arg(
                                                     name, shape, QString::number(lines.size())));
        if (lines.size() < 3)
            return std::nullopt;
        PluginHeader header;
        const DescriptorTarget target =
            ReadDescriptor(name, header, [this](const QString& file) { return m_files.Bytes(file); });
        const std::optional<QString> uid = BaseNameUid(target.baseName);
        if (!uid)
            Add(FindingCode::RepositoryNameInvalid,
                u"Третья строка описания «%1» — «%2», а должна быть «fac» и UID из 1–8 шестнадцатеричных цифр."_s.arg(
                    name, target.baseName));
        else if (uid->size() > kUidFieldDigits)
            Add(FindingCode::PluginUidTooLong,
                u"UID плагина «%1» длиннее пяти цифр: поле UID редактора вмещает не больше пяти, и пакет в редакторе не откроется."_s
                    .arg(*uid));
        return target;
    }

    void CheckRepositoryFile(const DescriptorTarget& target)
    {
        const QString name = target.baseName + u".cre"_s;
        if (!m_files.Holds(target.repositoryFilePath)) {
            // A file that is there but did not extract is told already.
            if (!m_rootNames.contains(name))
                Add(FindingCode::RepositoryMissing,
                    u"Файла репозитория «%1», который называет описание, в пакете нет."_s.arg(name));
            return;
        }
        const QByteArray bytes = m_files.Bytes(target.repositoryFilePath);
        const std::optional<std::int32_t> expected = TryValueToInt(u'$' + target.baseName);
        const std::optional<std::uint32_t> actual = RepositoryFileUid(bytes);
        if (expected && actual && *actual != static_cast<std::uint32_t>(*expected))
            Add(FindingCode::RepositoryUidMismatch,
                u"Уид кре не сходится с названием файла «%1»: в файле %2, по названию %3."_s.arg(
                    name, UpperHexDigits(*actual), UpperHexDigits(static_cast<std::uint32_t>(*expected))));
        // Read once, with the judgement every command makes of the file; the settings are judged
        // as they are read, and what is found of them stands only when the whole file is read.
        SettingsJudgement judgement;
        try {
            m_entries = DecodeRepositorySettings(
                bytes, name, [&judgement](const RepositorySetting& setting) { judgement.Judge(setting); });
        } catch (const Error& e) {
            // The reader says of a file it refuses either that it is damaged or what it is instead.
            const bool damaged = e.Message().startsWith(u"Файл репозитория %1 повреждён: "_s.arg(QuotedFileName(name)));
            Add(damaged ? FindingCode::RepositoryDamaged : FindingCode::RepositoryNotPlugin, e.Message());
            return;
        }
        for (const SettingsJudgement::Found& found : std::as_const(judgement.found))
            Add(found.code, found.what, found.entry);
        if (!judgement.count)
            Add(FindingCode::EntryCountMissing, u"В файле репозитория «%1» нет числа твиков (ключа 1)."_s.arg(name));
        else if (TryValueToInt(*judgement.count) != m_entries.size())
            Add(FindingCode::EntryCountMismatch,
                u"Число твиков в файле репозитория «%1» (ключ 1) — %2, а твиков в нём %3."_s.arg(
                    name, *judgement.count, QString::number(m_entries.size())));
        EntryChecks entries(m_entries);
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            entries.Check(i, [this, i](FindingCode code, const QString& what) { Add(code, what, i); });
    }

    // What the settings of a repository file show one by one, in file order: keys that do not
    // rise, strings longer than the phone loads; and the first entry count (key 1).
    struct SettingsJudgement
    {
        struct Found
        {
            FindingCode code;
            QString what;
            qsizetype entry;
        };
        QList<Found> found;
        std::optional<std::int32_t> previousKey;
        std::optional<QString> count;

        void Judge(const RepositorySetting& setting)
        {
            if (previousKey && setting.key <= *previousKey)
                found.append({FindingCode::KeyOrder,
                              u"ключ %1 идёт после ключа %2, а ключи файла репозитория должны возрастать."_s.arg(
                                  QString::number(setting.key), QString::number(*previousKey)),
                              setting.entry});
            previousKey = setting.key;
            if (setting.type == rf::kSettingString && setting.text.size() > rf::kMaxStringLength)
                found.append({FindingCode::StringTooLong,
                              u"строка у ключа %1 длиной %2 знаков, а телефон загружает строки не длиннее %3."_s.arg(
                                  QString::number(setting.key), QString::number(setting.text.size()),
                                  QString::number(rf::kMaxStringLength)),
                              setting.entry});
            if (setting.key == rf::kEntryCountKey && !count)
                count = setting.text;
        }
    };

    QString m_path;
    FailureRecorder m_prompts;
    ZipArchive m_zipArchive;
    ExtractedToMemory m_files;                  // nothing of the package is written to disk
    QSet<QString> m_rootNames;                  // the files at the package's root
    QList<std::pair<QString, int>> m_extracted; // the files extracted, with how often each name comes
    QList<TweakEntry> m_entries;                // the repository file's entries, once decoded
    QList<CheckFinding> m_findings;
};

} // namespace

CheckOutcome CheckPackage(const QString& packagePath)
{
    // The archive component makes an empty archive where there is none: a missing package must
    // stay missing.
    const QFileInfo info(packagePath);
    if (!info.exists())
        return Unreadable(CannotOpenFileError(packagePath, qt_error_string(ENOENT)).Message());
    if (!info.isFile())
        return Unreadable(
            CannotOpenFileError(packagePath, info.isDir() ? qt_error_string(EISDIR) : u"Not a regular file"_s)
                .Message());
    return PackageChecker(packagePath).Run();
}

QString FindingLine(const CheckFinding& finding)
{
    if (finding.entry > 0)
        return u"%1: Твик %2 «%3»: %4"_s.arg(finding.file, QString::number(finding.entry), finding.entryName,
                                             finding.what);
    return u"%1: %2"_s.arg(finding.file, finding.what);
}

} // namespace zentri
