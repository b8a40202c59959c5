// The scripted answers of the test prompts.
#include "RecordingPrompts.h"

#include <QTest>

namespace zentri::test {

// The question is recorded before the script is read, so questions lists every one asked, even
// those left unanswered; answers are taken from the front.
FileFailureAnswer RecordingPrompts::AskFileFailure(const QString& text)
{
    questions.append(text);
    // An empty script gives a warning and answers Abort.
    if (answers.isEmpty()) {
        qWarning("unscripted file-failure prompt: %s", qPrintable(text));
        return FileFailureAnswer::Abort;
    }
    return answers.takeFirst();
}

bool RecordingPrompts::AskReplacePackage(const QString& text, const QString& detail)
{
    // Stored as the text, a line break, then the detail, the form the tests compare against.
    replaceQuestions.append(text + u'\n' + detail);
    // Unscripted, it answers false.
    if (replaceAnswers.isEmpty()) {
        qWarning("unscripted replace question: %s", qPrintable(text));
        return false;
    }
    return replaceAnswers.takeFirst();
}

SaveChangesAnswer RecordingPrompts::AskSaveChanges(const QString& text, const QString& detail)
{
    saveChangesQuestions.append(text + u'\n' + detail);
    // Unscripted, it answers Cancel.
    if (saveChangesAnswers.isEmpty()) {
        qWarning("unscripted save-changes question: %s", qPrintable(text));
        return SaveChangesAnswer::Cancel;
    }
    return saveChangesAnswers.takeFirst();
}

} // namespace zentri::test
