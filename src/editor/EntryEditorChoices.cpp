// The entry editor's choice group: adding, replacing, deleting and selecting choice pairs, and
// the range rule that refills the entry's minimum and maximum from them.
#include "EntryEditor.h"

using namespace Qt::StringLiterals;

namespace zentri {

void EntryEditor::FollowCurrentChoice()
{
    Tell(EditorPart::ChoiceCurrent);
    const int current = m_choices.Current();
    if (current < 0)
        return;
    const TweakChoice pair = m_choices.Pairs()[current];
    SetChoiceText(ChoiceText::Label, pair.iDescription);
    SetChoiceText(ChoiceText::Value, pair.iValue);
}

void EntryEditor::SelectChoice(qsizetype line)
{
    m_choices.Select(line);
    FollowCurrentChoice();
}

void EntryEditor::AddChoice(bool countUp)
{
    m_choices.Append({m_choiceLabel, m_choiceValue});
    Tell(EditorPart::ChoiceLines);
    Tell(EditorPart::ChoiceCurrent);
    SetChoiceCount(QString::number(m_choices.Count()));
    if (countUp)
        SetChoiceText(ChoiceText::Value, NextChoiceValue(m_choiceValue));
    ApplyRangeRule();
    SetChoiceUnsaved(false);
    SetEntryUnsaved(true);
}

void EntryEditor::SaveChoice()
{
    if (m_choices.Current() >= 0) {
        m_choices.ReplaceCurrent({m_choiceLabel, m_choiceValue});
        Tell(EditorPart::ChoiceLines);
    }
    ApplyRangeRule();
    SetChoiceUnsaved(false);
    SetEntryUnsaved(true);
}

void EntryEditor::DeleteChoice()
{
    m_choices.DeleteCurrent();
    Tell(EditorPart::ChoiceLines);
    // The pair now current is the one the group's «Сохранить» would replace: the texts show it.
    FollowCurrentChoice();
    SetChoiceCount(QString::number(m_choices.Count()));
    ApplyRangeRule();
    SetEntryUnsaved(true);
}

void EntryEditor::ApplyRangeRule()
{
    const QStringList values = m_choices.Values();
    if (m_fields.kind == kPlainKind) {
        // The bounds start crossed, so the first value moves each; texts stay as written. A value
        // that is no number ends the rule where it is read.
        SetText(EntryText::Maximum, u"-100"_s);
        SetText(EntryText::Minimum, u"100"_s);
        for (const QString& value : values) {
            if (ChoiceValueToInt(value) < ChoiceValueToInt(m_fields.minimum))
                SetText(EntryText::Minimum, value);
        }
        for (const QString& value : values) {
            if (ChoiceValueToInt(value) > ChoiceValueToInt(m_fields.maximum))
                SetText(EntryText::Maximum, value);
        }
    } else if (m_fields.kind == kBitmaskKind) {
        // Room for every combination of the choices' bits.
        SetText(EntryText::Minimum, u"0"_s);
        SetText(EntryText::Maximum, BitmaskMaximum(values.size()));
    }
    if (ChoiceValueToInt64(m_fields.maximum) > kLargestMaximum)
        SetText(EntryText::Maximum, QString::fromUtf16(kLargestMaximumText));
}

} // namespace zentri
