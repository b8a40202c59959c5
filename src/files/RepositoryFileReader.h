// Reads a binary repository file written by the editor back into tweak entries.
#pragma once

#include "model/TRepo.h"
#include "model/TweakList.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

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
    // while the last one still waits for choices throws the reason (in the user's words) as an Error.
    void AddDecodedSetting(const QString& text, std::int32_t key);
    QList<TRepo>& Completed() { return m_completed; }
    // Whether the record under construction still waits for choices its count promised.
    bool HasUnfinishedEntry() const { return m_choiceCounter < m_record.iComboElements.size(); }

private:
    void CompleteEntryIfReady();

    TRepo m_record;
    qsizetype m_choiceCounter = 0;
    QList<TRepo> m_completed;
};

struct DecodedRepositoryFile
{
    std::uint32_t repositoryUid = 0;
    QList<TRepo> entries;
};

// Decodes a whole file; a file that is damaged or shorter than its counts promise ends with
// "Файл репозитория «path» повреждён: reason" and nothing decoded is kept.
DecodedRepositoryFile DecodeRepositoryFile(QByteArrayView bytes, const QString& path);

// The open flow's reading step: checks the file's UID against the base name (showing the two
// messages on a mismatch and reading on), decodes the whole file, and only then runs the reset
// action and appends the entries. Any failure leaves the tweak list as it was.
void ReadRepositoryFile(const QString& path, const QString& baseName, const std::function<void()>& reset,
                        TweakList& repos, Prompts& prompts);

} // namespace zentri
