// Values a short run is done with, left for the system to take back when the run ends.
#pragma once

#include <memory>
#include <utility>

namespace zentri {

// For a program whose run ends right after its one piece of work (the command-line companion):
// from now on, what LeaveToRunEnd is given is kept, never freed.
void LeaveValuesToRunEnd();

// Whether LeaveValuesToRunEnd was called.
bool ValuesLeftToRunEnd();

// Keeps the value to the end of the run, where the system takes back its memory with all the
// run's at once.
void KeepToRunEnd(std::shared_ptr<void> value);

// Takes the value over when values are left to the run's end: a tweak list holds tens of
// thousands of small texts, which take longer to free one by one than a command takes to write
// them, and the run ends right after. Otherwise the value stays as it is, freed with its owner.
template <typename T> void LeaveToRunEnd(T& value)
{
    if (ValuesLeftToRunEnd())
        KeepToRunEnd(std::make_shared<T>(std::move(value)));
}

} // namespace zentri
