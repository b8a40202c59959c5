// Rendering the tweak list as the repository's text source.
#include "RepositorySource.h"

#include "RepositoryFileLayout.h"
#include "RepositoryTextQuoting.h"
#include "model/Codes.h"
#include "model/NumberText.h"

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

const QString kAccess = u" 0 cap_rd=alwayspass cap_wr=alwayspass"_s;

QString StringLine(int key, const QString& text)
{
    return QString::number(key) + u" string "_s + QuotedRepositoryString(text) + kAccess;
}

QString IntLine(int key, const QString& text)
{
    return QString::number(key) + u" int "_s + text + kAccess;
}

QString ChoiceValueLine(int key, int type, const QString& value)
{
    if (type == kTypeString)
        return StringLine(key, value);
    return QString::number(key) + (type == kTypeReal ? u" real "_s : u" int "_s) + value + kAccess;
}

} // namespace

void RenderRepositorySource(const QList<TweakEntry>& entries, QStringList& lines)
{
    if (entries.isEmpty())
        return;
    lines << u"cenrep"_s << u"version 1"_s << u"[owner]"_s << u"0xe9066a16"_s << u"[defaultmeta]"_s << u" 0"_s
          << u"[platsec]"_s << u" "_s << u"[Main]"_s;
    lines << u"1 int "_s + QString::number(entries.size()) + kAccess;
    lines << QString();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TweakEntry& e = entries[i];
        const int m = repository_file::kEntryKeyStep * static_cast<int>(i + 1);
        lines << StringLine(m + 0, e.iName) << StringLine(m + 1, e.iDescription) << IntLine(m + 2, e.iUid)
              << IntLine(m + 3, e.iKey) << IntLine(m + 4, e.iType) << IntLine(m + 5, e.iViewType)
              << IntLine(m + 6, e.iMinValue) << IntLine(m + 7, e.iMaxValue) << IntLine(m + 8, e.iChoiceCount);
        if (e.iChoiceCount != u"0"_s) {
            const int choices = ValueToInt(e.iChoiceCount);
            const int type = choices > 0 ? ValueToInt(e.iType) : 0;
            for (int j = 1; j <= choices && j <= e.iChoices.size(); ++j) {
                const TweakChoice& choice = e.iChoices[j - 1];
                lines << StringLine(m + 2 * j + 7, choice.iDescription)
                      << ChoiceValueLine(m + 2 * j + 8, type, choice.iValue);
            }
        }
        lines << QString();
    }
}

} // namespace zentri
