// Prompts for tests: records every message and answers the file-failure prompt from a script.
#pragma once

#include "base/Prompts.h"

#include <QList>
#include <QStringList>

namespace zentri::test {

class RecordingPrompts : public Prompts
{
public:
    void ShowMessage(const QString& text) override { messages.append(text); }
    void ShowError(const QString& message) override { errors.append(message); }
    // Takes the next scripted answer; an unscripted question fails the test and aborts.
    FileFailureAnswer AskFileFailure(const QString& text) override;

    QStringList messages;
    QStringList errors;
    QStringList questions;
    QList<FileFailureAnswer> answers; // consumed front first
};

} // namespace zentri::test
