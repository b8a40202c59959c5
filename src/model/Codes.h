// The value type and presentation kind codes stored in a tweak entry, with their labels in the
// editor's lists: a type's code is its list position plus 253, a kind's its position plus 1.
#pragma once

#include <QString>
#include <array>

namespace zentri {

struct CodeLabel
{
    const char16_t* code;
    const char16_t* label;
};

inline constexpr int kTypeCodeBase = 253;
inline constexpr int kTypeReal = 253;
inline constexpr int kTypeString = 254;
inline constexpr int kTypeInteger = 255;

inline constexpr std::array<CodeLabel, 3> kValueTypes{{
    {u"253", u"Вещественное"},
    {u"254", u"Строка"},
    {u"255", u"Число"},
}};

inline constexpr int kViewCodeBase = 1;
inline constexpr int kViewPlain = 1;
inline constexpr int kViewUidList = 2;
inline constexpr int kViewPath = 3;
inline constexpr int kViewBitmask = 4;
inline constexpr int kViewProgramUid = 5;
inline constexpr int kViewSlider = 6;

inline constexpr std::array<CodeLabel, 6> kViewKinds{{
    {u"1", u"Обычное"},
    {u"2", u"Список уидов"},
    {u"3", u"Путь к файлу"},
    {u"4", u"Битмаска"},
    {u"5", u"Уид программы"},
    {u"6", u"Слайдер"},
}};

// The most choices one entry can hold: the value key of a 46th would be the next entry's name key.
inline constexpr int kMaxChoices = 45;

} // namespace zentri
