// Writing and reading the plugin descriptor.
#include "PluginDescriptor.h"

#include "Utf16TextFile.h"
#include "base/ElidedText.h"
#include "base/Error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr qsizetype kDescriptorLines = 3;
constexpr qsizetype kExtensionLength = 4; // ".plg"

bool IsRemovedFromLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c.isNull();
}

// A text that stays one line of the file: a break would shift every line after it, and a NUL
// would end the text, so the plugin would reopen with the wrong UID and repository file.
QString OneLine(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    text.remove(QChar(u'\0'));
    return text;
}

} // namespace

QString DescriptorFileName(const QString& packageName)
{
    return packageName + u".plg"_s;
}

void CheckFileNamePart(const QString& name)
{
    const bool unsafe =
        name.isEmpty() || name == u"."_s || name == u".."_s || std::any_of(name.cbegin(), name.cend(), [](QChar c) {
            return c == u'/' || c == u'\\' || c == u'*' || c == u'?' || c.isNull();
        });
    if (unsafe)
        throw Error(u"Недопустимое имя файла: «%1»."_s.arg(ElidedText(name)));
}

void WriteDescriptor(const QString& path, const QString& title, const QString& description, const QString& baseName,
                     FileDurability durability)
{
    WriteWholeFile(path, DescriptorBytes(title, description, baseName), durability);
}

QByteArray DescriptorBytes(const QString& title, const QString& description, const QString& baseName)
{
    return Utf16TextBytes({OneLine(title), OneLine(description), baseName});
}

bool KeptByDescriptor(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), IsRemovedFromLine);
}

std::uint64_t DescriptorSize(const QString& title, const QString& description, const QString& baseName)
{
    // The byte order mark, then each line's code units and its CR LF, two bytes each.
    const auto lineUnits = [](const QString& text) {
        return static_cast<std::uint64_t>(text.size() - std::count_if(text.cbegin(), text.cend(), IsRemovedFromLine));
    };
    return 2 + 2 * (lineUnits(title) + lineUnits(description) + static_cast<std::uint64_t>(baseName.size()) +
                    2 * static_cast<std::uint64_t>(kDescriptorLines));
}

DescriptorTarget ReadDescriptor(const QString& path, PluginHeader& header)
{
    return ReadDescriptor(path, header, [](const QString& file) { return ReadWholeFile(file); });
}

DescriptorTarget ReadDescriptor(const QString& path, PluginHeader& header,
                                const std::function<QByteArray(const QString&)>& readBytes)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const QString folder = path.left(nameStart);
    const qsizetype nameLength = path.size() - nameStart;
    header.packageName =
        nameLength > kExtensionLength ? path.sliced(nameStart, nameLength - kExtensionLength) : QString();

    const QStringList lines = Utf16TextLines(readBytes(path), kDescriptorLines);
    const auto line = [&lines](qsizetype index) -> const QString& {
        if (index >= lines.size())
            throw ListIndexError(index);
        return lines[index];
    };
    header.title = line(0);
    header.description = line(1);
    const QString& baseName = line(2);
    // The save flow writes "fac" + the UID; the SDK conversion writes the UID alone.
    header.uidDigits = baseName.startsWith(u"fac"_s) ? baseName.sliced(3) : baseName;
    return {baseName, folder + baseName + u".cre"_s};
}

} // namespace zentri
