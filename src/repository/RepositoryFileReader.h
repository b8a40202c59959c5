// Reads a binary repository file written by the editor back into tweak entries.
#pragma once

#include "base/Progress.h"
#include "model/TweakEntry.h"
#include "model/TweakList.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace zentri {

class Prompts;

// Rebuilds entries from settings handed on in file order. The record under construction is
// never cleared between entries: each entry's settings overwrite its fields one by one, and
// the entry is complete once its last choice (or, without choices, its choice count) arrives.
class RepositorySettingDecoder
{
public:
    // Applies a setting by the last two decimal digits of its key; keys below 2 are ignored.
    // A choice with no place in the record, a choice count below 0 or above 45, or a new entry
    // while the last one still waits for its choice count or its choices throws the reason (in
    // the user's words) as an Error.
    void AddDecodedSetting(QString text, std::int32_t key);
    QList<TweakEntry>& Completed() { return m_completed; }
    // Whether the record under construction still waits for choices its count promised.
    bool HasUnfinishedEntry() const { return m_choiceCounter < m_record.iChoices.size(); }
    // Whether the record under construction has its own fields but not yet its choice count,
    // which is what completes it: without one it would vanish without a word.
    bool LacksChoiceCount() const { return m_countMissing; }

private:
    void CompleteEntryIfReady();

    TweakEntry m_record;
    qsizetype m_choiceCounter = 0;
    bool m_countMissing = false;
    std::int32_t m_recordKey = 0; // the entry's first key (its name's), while its count is missing
    QList<TweakEntry> m_completed;
};

struct DecodedRepositoryFile
{
    std::uint32_t repositoryUid = 0;
    QList<TweakEntry> entries;
};

// The path as the reader's messages name a file: «path».
QString QuotedFileName(const QString& path);

// Decodes a whole file; a file that is damaged or shorter than its counts promise, or that the
// phone refuses, ends with "Файл репозитория «path» повреждён: reason", and a valid repository file
// that is not in the editor's layout or holds no tweak with "Файл репозитория «path» — исправный
// файл репозитория (версия N, настроек: M), но не плагин этого редактора: в нём нет …"; nothing
// decoded is kept. Tells progress how
// many of the file's bytes it has got through, and throws Cancelled when the user cancels there.
DecodedRepositoryFile DecodeRepositoryFile(QByteArrayView bytes, const QString& path,
                                           Progress& progress = NoProgress());

// One setting of a repository file as the decoder is handed it, and the entry it went to: the
// index of that entry among the decoded ones (the number of them, for the settings of a record
// that is never completed), -1 for the keys below 2 that belong to no entry.
struct RepositorySetting
{
    std::int32_t key = 0;
    std::uint8_t type = 0; // the setting's type byte: integer, real or string
    QString text;
    qsizetype entry = -1;
};

// Hands every setting of a whole file to take in file order, as the file is decoded, and gives the
// entries decoded as DecodeRepositoryFile decodes them; a file it refuses is refused with the same
// message, and the settings handed on before the refusal are all take has seen.
QList<TweakEntry> DecodeRepositorySettings(QByteArrayView bytes, const QString& path,
                                           const std::function<void(const RepositorySetting&)>& take);

// The repository UID the file's header names, or nothing when the file is too short to hold it.
std::optional<std::uint32_t> RepositoryFileUid(QByteArrayView bytes);

// The open flow's reading step: checks the file's UID against the base name (showing the two
// messages on a mismatch and reading on), decodes the whole file, and only then runs the reset
// action and appends the entries. Any failure leaves the tweak list as it was. Reading and
// decoding report to progress; the last report a cancel is taken at comes just before the reset
// action (Cancelled, with the tweak list as it was). Appending reports too, but runs to its end.
// The decoder's messages name the file as shownName (QuotedFileName(path) when empty): a file
// taken from a package is named by the package and its entry, not by where it was extracted.
void ReadRepositoryFile(const QString& path, const QString& baseName, const std::function<void()>& reset,
                        TweakList& entries, Prompts& prompts, Progress& progress = NoProgress(),
                        const QString& shownName = QString());
// The same reading step for a file already read (bytes), named as shownName.
void ReadRepositoryBytes(const QByteArray& bytes, const QString& baseName, const std::function<void()>& reset,
                         TweakList& entries, Prompts& prompts, Progress& progress, const QString& shownName);

} // namespace zentri
