// Prompts for tests: records every message and question and answers the questions from a script.
#pragma once

#include "base/Prompts.h"

#include <QList>
#include <QStringList>

namespace zentri::test {

class RecordingPrompts : public Prompts
{
public:
    void ShowMessage(const QString& text, const QString& detail = QString()) override
    {
        messages.append(text);
        details.append(detail);
    }
    void ShowError(const QString& message, const QString& detail = QString()) override
    {
        errors.append(message);
        errorDetails.append(detail);
    }
    // Recorded as a message (its text) and the package it names.
    void ShowSaved(const QString& text, const QString& packagePath) override
    {
        ShowMessage(text, packagePath);
        savedPackages.append(packagePath);
    }
    // Takes the next scripted answer; an unscripted question fails the test and aborts.
    FileFailureAnswer AskFileFailure(const QString& text) override;
    // The same for the replace question (an unscripted one answers Нет, the box's default) and
    // the save-changes question (an unscripted one answers Отмена, as Escape does).
    bool AskReplacePackage(const QString& text, const QString& detail) override;
    SaveChangesAnswer AskSaveChanges(const QString& text, const QString& detail) override;

    QStringList messages;
    QStringList details; // the informative text of each message, empty when it had none
    QStringList errors;
    QStringList errorDetails;
    QStringList savedPackages;
    QStringList questions;
    QList<FileFailureAnswer> answers; // consumed front first
    QStringList replaceQuestions;     // each as text + "\n" + details
    QList<bool> replaceAnswers;       // consumed front first
    QStringList saveChangesQuestions; // each as text + "\n" + details
    QList<SaveChangesAnswer> saveChangesAnswers;
};

} // namespace zentri::test
