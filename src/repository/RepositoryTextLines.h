// The settings' lines of a text repository source: what each line carries beside its key and
// value, decided with the notes the lines need before the first is written, and the line itself.
#pragma once

#include "AnyRepositoryFileView.h"
#include "RepositoryTextPolicies.h"

#include <QStringList>
#include <cstdint>
#include <vector>

namespace zentri {

// What a setting's line carries beside its key and value: whether it is written at all, its meta
// (the stored one, the stored one without kMetaIndividual, or none), the numbers of its read and
// write policy texts (-1 for none).
struct LinePlan
{
    enum class Meta : std::uint8_t
    {
        None,
        Stored,
        Unflagged,
    };

    bool written = true;
    Meta meta = Meta::Stored;
    int read = -1;
    int write = -1;

    friend bool operator==(const LinePlan&, const LinePlan&) = default;
};

// The plans of the settings' lines in file order. Lines mostly carry the same as the line before
// (the editor's files: the stored meta and the same policies on every line), so each run of equal
// plans is held once.
class LinePlans
{
public:
    struct Run
    {
        LinePlan plan;
        qsizetype count = 0;
    };

    void Append(const LinePlan& plan)
    {
        if (!m_runs.empty() && m_runs.back().plan == plan)
            ++m_runs.back().count;
        else
            m_runs.push_back({plan, 1});
    }
    const std::vector<Run>& Runs() const { return m_runs; }

private:
    std::vector<Run> m_runs;
};

// Plans every setting's line of the file, the policy texts made in `texts`. The notes the lines
// need go to `notes`: first those of the settings, then those of the single policies, each in
// file order.
LinePlans PlanSettingLines(const AnyRepositoryFileView& file, PolicyTexts& texts, QStringList& notes);

// The room WriteSettingLine needs.
qsizetype SettingLineRoom(const SettingView& setting, const LinePlan& plan, const PolicyTexts& texts);

// Writes the line of a setting planned to be written, without its end, at `out`; returns the end.
char* WriteSettingLine(char* out, const SettingView& setting, const LinePlan& plan, const PolicyTexts& texts);

} // namespace zentri
