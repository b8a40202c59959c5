// check: the findings of each package, as lines on standard error or as JSON on standard output.
#include "CliCommands.h"
#include "ConsoleIo.h"
#include "base/Error.h"
#include "package/PackageCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

using namespace Qt::StringLiterals;

namespace zentri::cli {

int RunCheck(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Finds what would keep plugin packages from opening in the editor or from working on the phone, "
        u"and the mistakes an author makes. Exit status: 0 clean, 1 findings, 2 a package unreadable."_s);
    parser.addPositionalArgument(u"PACKAGE..."_s, u"The .zrk packages (\"-\": standard input)."_s);
    const QCommandLineOption json(u"json"_s, u"Print the findings as a JSON array on standard output."_s);
    parser.addOption(json);
    if (const auto exit = ParseCommand(parser, words, -1))
        return *exit;

    bool findings = false;
    bool unreadable = false;
    QJsonArray report;
    const auto tellUnreadable = [&](const QString& package, const QString& reason) {
        unreadable = true;
        if (parser.isSet(json))
            report.append(QJsonObject{{u"file"_s, package}, {u"error"_s, reason}});
        else
            WriteErr(u"%1: %2"_s.arg(package, reason));
    };
    for (const QString& package : parser.positionalArguments()) {
        CheckOutcome outcome;
        std::unique_ptr<InputPackage> input;
        try {
            input = std::make_unique<InputPackage>(package);
            outcome = CheckPackage(input->Path());
        } catch (const Error& error) {
            // The check itself could not run on this package: it stays unread like one that cannot be.
            tellUnreadable(InputName(package), error.Message());
            continue;
        }
        // A copy of standard input is told as standard input.
        outcome.reason = input->AsNamed(outcome.reason);
        for (CheckFinding& finding : outcome.findings)
            finding.file = input->AsNamed(finding.file);
        if (outcome.kind == CheckOutcome::Kind::Unreadable) {
            tellUnreadable(InputName(package), outcome.reason);
            continue;
        }
        for (const CheckFinding& finding : std::as_const(outcome.findings)) {
            findings = true;
            if (parser.isSet(json))
                report.append(QJsonObject{{u"file"_s, finding.file},
                                          {u"entry"_s, finding.entry},
                                          {u"name"_s, finding.entryName},
                                          {u"finding"_s, finding.what}});
            else
                WriteErr(FindingLine(finding));
        }
    }
    if (parser.isSet(json))
        WriteOutput(u"-"_s, QJsonDocument(report).toJson(QJsonDocument::Indented));
    return unreadable ? kExitUnusable : findings ? kExitFailed : kExitOk;
}

} // namespace zentri::cli
