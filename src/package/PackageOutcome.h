// How an open or a save of a package ended, as values for the window and the companion to tell.
#pragma once

#include <QString>

namespace zentri {

class Prompts;

// Why an open or a save did not go ahead: the text the user is told and, under it, which file and
// why. A notice is an information box (nothing there to open); an error is the error box, the
// text ended as ErrorDisplayText ends it (a package that is damaged or that a plugin cannot be).
struct Refusal
{
    enum class Box
    {
        Notice,
        Error
    };

    Box box = Box::Error;
    QString message;
    QString details;
};

struct OpenOutcome
{
    enum class Kind
    {
        Opened,    // the package's header and entries were taken in
        Refused,   // the package is none the editor can open: refusal says why
        Cancelled, // the user stopped the open before the package replaced the plugin
    };

    Kind kind = Kind::Opened;
    Refusal refusal; // when Refused
};

struct SaveOutcome
{
    enum class Kind
    {
        Written,       // the package is at packagePath
        NothingToSave, // the tweak list is empty: nothing was written
        Declined,      // the package already there was not to be replaced: nothing was written
        Refused,       // the plugin cannot be saved as it is: refusal says why, nothing was written
    };

    Kind kind = Kind::Written;
    QString packagePath; // when Written: the package's absolute path
    Refusal refusal;     // when Refused
};

// Shows the refusal in its box: ShowMessage for a notice, ShowError for an error.
void ShowRefusal(const Refusal& refusal, Prompts& prompts);

// What the window tells when an open ends: the refusal; an open or a cancel ends without a word.
void TellOpenOutcome(const OpenOutcome& outcome, Prompts& prompts);

// What the window tells when a save ends: "Готово!" with the package for a written one, the
// refusal for a refused one; nothing to save or a declined replace ends without a word.
void TellSaveOutcome(const SaveOutcome& outcome, Prompts& prompts);

} // namespace zentri
