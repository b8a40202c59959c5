// compile: a binary repository file of any format version from a text repository source.
#include "CliCommands.h"
#include "ConsoleIo.h"
#include "base/Error.h"
#include "base/HexText.h"
#include "platform/HeapReuse.h"
#include "repository/RepositoryTextParser.h"
#include "repository/RepositoryTextUidLine.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

using namespace Qt::StringLiterals;

namespace zentri::cli {
namespace {

// The repository UID a file name gives: the phone names each repository's file by its UID in
// eight hexadecimal digits ("101f8766.txt", "101f8766.cre").
std::optional<std::uint32_t> UidOfName(const QString& path, const QString& suffix)
{
    // The pattern must match the whole file name, so "101f8766.txt" captures "101f8766" and "txt",
    // while "x101f8766.txt" or a name with seven digits gives nothing; being static, it is built
    // once per run.
    static const QRegularExpression name(u"^([0-9a-fA-F]{8})\\.(\\w+)$"_s);
    const QRegularExpressionMatch match = name.match(QFileInfo(path).fileName());
    // Only the suffix is compared here, and without regard to case, so "101F8766.TXT" gives a UID
    // for the suffix "txt" as well.
    if (!match.hasMatch() || match.captured(2).compare(suffix, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Eight hexadecimal digits always fit in 32 bits, so this conversion does not fail: "101f8766"
    // gives 0x101F8766.
    return match.captured(1).toUInt(nullptr, 16);
}

} // namespace

// Everything that can be settled from the options and names (format version, output path, UID and
// their agreement) is settled before the source is read; usage mistakes return kExitUnusable,
// while read, size, compile and write failures leave as thrown Errors.
int RunCompile(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Compiles a text repository source (UTF-16LE with its byte order mark, or UTF-8) into a binary "
        u"Central Repository file, byte for byte as Symbian's converter writes it. The phone names a "
        u"repository's files by its UID: a SOURCE named <8 hex digits>.txt gives the UID and the output "
        u"<8 hex digits>.cre beside it; otherwise -o names the output, and the UID comes from --uid, "
        u"from an output named <8 hex digits>.cre, or else from the line the dump puts third, after "
        u"\"cenrep\" and \"version 1\": exactly \"# Репозиторий 0x<8 hex digits>, формат версии N\". "
        u"From standard input without -o the output is <8 hex digits>.cre in the current folder. A "
        u"source the phone's converter refuses is told as SOURCE:LINE:COLUMN: what, and nothing is written."_s);
    parser.addPositionalArgument(u"SOURCE"_s, u"The text repository source (\"-\": standard input)."_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"The .cre file to write (\"-\": standard output)."_s,
                                    u"FILE"_s);
    const QCommandLineOption version(u"format-version"_s,
                                     u"The file's format version: 0, 1 (the default), 2 (phones with several "
                                     u"ROM layers) or 3 (application-centric repositories)."_s,
                                     u"N"_s, u"1"_s);
    const QCommandLineOption uid(u"uid"_s, u"The repository UID, in hexadecimal."_s, u"UID"_s);
    parser.addOptions({output, version, uid});
    // Exactly one positional argument is required, so first() below always has one to give.
    if (const auto exit = ParseCommand(parser, words, 1))
        return *exit;
    const QString source = parser.positionalArguments().first();

    bool versionOk = false;
    const uint formatVersion = parser.value(version).toUInt(&versionOk);
    // Negative or non-numeric text fails the conversion and "4" fails the range, so only 0 to 3
    // reach the cast to std::uint8_t below.
    if (!versionOk || formatVersion > 3) {
        WriteErr(u"compile: --format-version must be 0, 1, 2 or 3, not \"%1\"."_s.arg(parser.value(version)));
        return kExitUnusable;
    }
    const std::optional<std::uint32_t> sourceUid = source == u"-"_s ? std::nullopt : UidOfName(source, u"txt"_s);
    QString outputPath = parser.value(output);
    // A source "dir/101f8766.txt" gives the output "dir/101f8766.cre"; completeBaseName keeps
    // everything before the last dot.
    if (outputPath.isEmpty() && sourceUid)
        outputPath = QFileInfo(source).path() + u'/' + QFileInfo(source).completeBaseName() + u".cre"_s;
    // From standard input without -o the output path stays empty until the UID is known, and is
    // filled in after the source is read.
    if (outputPath.isEmpty() && source != u"-"_s) {
        WriteErr(u"compile: the file to write is missing: -o FILE, or a SOURCE named <8 hex digits>.txt."_s);
        return kExitUnusable;
    }
    std::optional<std::uint32_t> repositoryUid = sourceUid;
    if (parser.isSet(uid)) {
        bool uidOk = false;
        QString text = parser.value(uid);
        // The prefix is cut off so that "0x101f8766" and "101f8766" give the same UID; text beyond
        // FFFFFFFF or not hexadecimal leaves uidOk false.
        if (text.startsWith(u"0x"_s, Qt::CaseInsensitive))
            text = text.mid(2);
        repositoryUid = text.toUInt(&uidOk, 16);
        if (!uidOk) {
            WriteErr(
                u"compile: --uid must be a hexadecimal number up to FFFFFFFF, not \"%1\"."_s.arg(parser.value(uid)));
            return kExitUnusable;
        }
    } else if (!repositoryUid && !outputPath.isEmpty() && outputPath != u"-"_s) {
        // An output of "-" has no name to give a UID, so it is skipped.
        repositoryUid = UidOfName(outputPath, u"cre"_s);
    }
    // The phone takes a repository file only under its own UID's name: a --uid that another name
    // contradicts would make a file the phone refuses.
    if (repositoryUid) {
        const std::pair<QString, QString> named[] = {{source, u"txt"_s}, {outputPath, u"cre"_s}};
        for (const auto& [path, extension] : named) {
            if (path.isEmpty() || path == u"-"_s)
                continue;
            // A name outside the eight-digit pattern gives nothing and is not compared: with "-o
            // out.cre" any UID passes, while "101f8766.txt" with "--uid 20000000" is refused.
            if (const std::optional<std::uint32_t> fromName = UidOfName(path, extension);
                fromName && *fromName != *repositoryUid) {
                WriteErr(u"compile: --uid %1 differs from the UID %2 that the name \"%3\" gives."_s.arg(
                    PrefixedHex(*repositoryUid), PrefixedHex(*fromName), path));
                return kExitUnusable;
            }
        }
    }

    // A source far larger than any the phone holds is refused before it is read.
    const auto tooLarge = [&] {
        return Error(
            u"%1: the source is larger than %2 bytes."_s.arg(InputName(source)).arg(kMaxRepositorySourceBytes));
    };
    // Standard input has no size to look at beforehand, so it is measured only after it is read.
    if (source != u"-"_s && QFileInfo(source).size() > kMaxRepositorySourceBytes)
        throw tooLarge();
    // The source's copies, freed one after another, make room for the file's bytes in the heap.
    KeepFreedMemoryForTheRun();
    QByteArray text = ReadInput(source, kMaxRepositorySourceBytes);
    // One check covers both inputs: a file is read whole, and standard input is read up to one
    // byte past the limit, so a larger one shows here as size above the limit.
    if (text.size() > kMaxRepositorySourceBytes)
        throw tooLarge();
    // A dump piped back names its file in its own line.
    if (!repositoryUid)
        repositoryUid = RepositoryUidFromLine(text);
    if (!repositoryUid) {
        WriteErr(u"compile: the repository UID is unknown: --uid UID, or a SOURCE named <8 hex digits>.txt "
                 u"or an output named <8 hex digits>.cre, or a dump's line \"# Репозиторий 0x<8 hex digits>, "
                 u"формат версии N\"."_s);
        return kExitUnusable;
    }
    if (outputPath.isEmpty())
        outputPath = u"%1.cre"_s.arg(*repositoryUid, 8, 16, QLatin1Char('0'));
    // The source bytes are handed over with std::move, so this function holds no copy of them
    // while the file is built.
    const QByteArray file = CompileRepositorySource(std::move(text), *repositoryUid,
                                                    static_cast<std::uint8_t>(formatVersion), InputName(source));
    // Nothing is written before the compiled file exists, so a source that fails to compile leaves
    // no output behind.
    WriteOutput(outputPath, file);
    return kExitOk;
}

} // namespace zentri::cli
