// The scripted answers of the test prompts.
#include "RecordingPrompts.h"

#include <QTest>

namespace zentri::test {

FileFailureAnswer RecordingPrompts::AskFileFailure(const QString& text)
{
    questions.append(text);
    if (answers.isEmpty()) {
        qWarning("unscripted file-failure prompt: %s", qPrintable(text));
        return FileFailureAnswer::Abort;
    }
    return answers.takeFirst();
}

} // namespace zentri::test
