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
// their characters, which is what makes "unchanged and in place" the caller's promise.
class WrittenTexts
{
public:
    struct Place
    {
        qsizetype offset = 0; // in the output
        qsizetype length = 0; // its bytes there
    };

    // Where these characters were written, or nothing. Only the last text per slot is known.
    std::optional<Place> Find(QStringView text) const
    {
        if (!m_slots)
            return std::nullopt;
        const Slot& slot = (*m_slots)[Index(text)];
        // A slot not yet taken has no length; every text written has some.
        if (slot.place.length > 0 && slot.characters == text.utf16() && slot.size == text.size())
            return slot.place;
        return std::nullopt;
    }
    void Remember(QStringView text, Place place)
    {
        if (!m_slots)
            m_slots = std::make_unique<std::array<Slot, kSlots>>();
        (*m_slots)[Index(text)] = {text.utf16(), text.size(), place};
    }
    // Every place forgotten, for an output that starts again.
    void Forget() { m_slots.reset(); }

private:
    struct Slot
    {
        const char16_t* characters = nullptr;
        qsizetype size = 0;
        Place place;
    };
    static constexpr int kSlotBits = 8;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static std::size_t Index(QStringView text)
    {
        return (reinterpret_cast<std::uintptr_t>(text.utf16()) * 11400714819323198485ull) >> (64 - kSlotBits);
    }

    std::unique_ptr<std::array<Slot, kSlots>> m_slots;
};

} // namespace zentri
