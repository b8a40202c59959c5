// Where an output holds the encoded form of texts it wrote before, found by their characters' address.
#pragma once

#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zentri {

// For a writer of texts that stay where they are, unchanged, for as long as it is used (the
// fields of a plugin being written): a text written before from the same characters can be copied
// from where it went instead of being encoded again. Texts are known by the address and length of
// their characters, which is what makes "unchanged and in place" the caller's promise. A writer
// that puts one text into several forms (a string line, a number line) tells them apart by a
// number of its own, the form.
class WrittenTexts
{
public:
    struct Place
    {
        qsizetype offset = 0; // in the output
        qsizetype length = 0; // its bytes there
    };

    // Where these characters were written in this form, or nothing. Only the last text per slot is known.
    std::optional<Place> Find(QStringView text, int form = 0) const
    {
        if (!m_slots)
            return std::nullopt;
        const Slot& slot = (*m_slots)[Index(text, form)];
        // A slot not yet taken has no length; every text written has some.
        if (slot.place.length > 0 && slot.characters == text.utf16() && slot.size == text.size() && slot.form == form)
            return slot.place;
        return std::nullopt;
    }
    void Remember(QStringView text, Place place, int form = 0)
    {
        if (!m_slots)
            m_slots = std::make_unique<std::array<Slot, kSlots>>();
        (*m_slots)[Index(text, form)] = {text.utf16(), text.size(), form, place};
    }
    // Every place forgotten, for an output that starts again.
    void Forget() { m_slots.reset(); }

private:
    struct Slot
    {
        const char16_t* characters = nullptr;
        qsizetype size = 0;
        int form = 0;
        Place place;
    };
    // Room for the texts a large plugin repeats from entry to entry (its types and ranges, the
    // labels and values of a list of choices) in every form they are written in.
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static std::size_t Index(QStringView text, int form)
    {
        const auto key = reinterpret_cast<std::uintptr_t>(text.utf16()) + static_cast<std::uintptr_t>(form);
        return (key * 11400714819323198485ull) >> (64 - kSlotBits);
    }

    std::unique_ptr<std::array<Slot, kSlots>> m_slots;
};

} // namespace zentri
