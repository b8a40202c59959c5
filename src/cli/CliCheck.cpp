// check: the findings of each package on standard output, as lines or as JSON; a package that
// cannot be checked is told on standard error.
#include "CliCommands.h"
#include "ConsoleIo.h"
#include "base/ElidedText.h"
#include "base/Error.h"
#include "package/JsonText.h"
#include "package/PackageCheck.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace zentri::cli {

namespace {

// The findings as a JSON array written as the export writes its JSON: two-space indents, one
// object per finding or package left unchecked, its keys in a fixed order.
class JsonReport
{
public:
    // "entry" and "name" are always there: 0 and "" for a finding about the package as a whole.
    void AddFinding(const CheckFinding& finding)
    {
        Open();
        m_out.Field(4, "file", finding.file);
        m_out.Field(4, "code", FindingCodeName(finding.code));
        m_out.Key(4, "entry");
        m_out.Literal(QByteArray::number(finding.entry));
        m_out.Literal(",\n");
        m_out.Field(4, "name", finding.entryName);
        Close("finding", finding.what);
    }
    void AddUnchecked(const QString& file, FindingCode code, const QString& reason)
    {
        Open();
        m_out.Field(4, "file", file);
        m_out.Field(4, "code", FindingCodeName(code));
        Close("error", reason);
    }
    QByteArray Text()
    {
        m_out.Literal(m_empty ? "[]\n" : "\n]\n");
        return m_out.Take();
    }

private:
    void Open()
    {
        m_out.Literal(m_empty ? "[\n  {\n" : ",\n  {\n");
        m_empty = false;
    }
    // The object's last field, which has no comma after it, and its closing brace.
    void Close(QByteArrayView key, QStringView value)
    {
        m_out.Key(4, key);
        m_out.Quoted(value);
        m_out.Literal("\n  }");
    }

    JsonWriter m_out;
    bool m_empty = true;
};

} // namespace

int RunCheck(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Finds what would keep plugin packages from opening in the editor or from working on the phone, "
        u"and the mistakes an author makes. The findings are the output, one line each; a package that "
        u"cannot be read is told on standard error. Exit status: 0 clean, 1 findings, 2 a package "
        u"unreadable."_s);
    parser.addPositionalArgument(u"PACKAGE..."_s, u"The .zrk packages (\"-\": standard input)."_s);
    const QCommandLineOption json(u"json"_s, u"Print the findings as a JSON array, each with its code."_s);
    parser.addOption(json);
    if (const auto exit = ParseCommand(parser, words, -1))
        return *exit;

    bool findings = false;
    bool unreadable = false;
    JsonReport report;
    const auto tellUnchecked = [&](const QString& package, FindingCode code, const QString& reason) {
        unreadable = true;
        if (parser.isSet(json))
            report.AddUnchecked(package, code, reason);
        WriteErr(u"%1: %2"_s.arg(package, reason));
    };
    for (const QString& package : parser.positionalArguments()) {
        std::unique_ptr<InputPackage> input;
        try {
            input = std::make_unique<InputPackage>(package);
        } catch (const Error& error) {
            tellUnchecked(InputName(package), FindingCode::PackageUnreadable, error.Message());
            continue;
        }
        CheckOutcome outcome;
        try {
            outcome = CheckPackage(input->Path());
        } catch (const Error& error) {
            // The check itself could not run on this package: it stays unread like one that cannot be.
            tellUnchecked(InputName(package), FindingCode::CheckFailed, input->AsNamed(error.Message()));
            continue;
        }
        // A copy of standard input is told as standard input.
        outcome.reason = input->AsNamed(outcome.reason);
        for (CheckFinding& finding : outcome.findings)
            finding.file = input->AsNamed(finding.file);
        if (outcome.kind == CheckOutcome::Kind::Unreadable) {
            tellUnchecked(InputName(package), FindingCode::PackageUnreadable, outcome.reason);
            continue;
        }
        findings = findings || !outcome.findings.isEmpty();
        QString lines;
        for (const CheckFinding& finding : std::as_const(outcome.findings)) {
            if (parser.isSet(json))
                report.AddFinding(finding);
            else
                lines += ElidedMessage(FindingLine(finding)) + u'\n';
        }
        // Each package's lines go out once it is checked, so a long run shows its progress.
        if (!lines.isEmpty())
            WriteOut(lines);
    }
    if (parser.isSet(json))
        WriteOut(report.Text());
    return unreadable ? kExitUnusable : findings ? kExitFailed : kExitOk;
}

} // namespace zentri::cli
