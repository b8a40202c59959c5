// The gesture script runner and the comparison of the shown editor with the model.
#include "EditorScript.h"

using namespace Qt::StringLiterals;

namespace zentri::test {
QString DescribeFields(const EntryFields& f)
{
    // Joins every field in a fixed order with '|' so one string compares them all. useChoices is
    // written as "choices" or "none".
    return QStringList{f.name,
                       f.description,
                       f.uid,
                       f.key,
                       QString::number(f.type),
                       QString::number(f.kind),
                       f.minimum,
                       f.maximum,
                       f.separator,
                       QString::number(f.pathTarget),
                       f.useChoices ? u"choices"_s : u"none"_s}
        .join(u'|');
}

QString DescribeEntry(const TweakEntry& e)
{
    // The nine stored texts come first, then each choice as description=value, all joined with
    // '|'.
    QStringList parts{e.iName,     e.iDescription, e.iUid,      e.iKey,        e.iType,
                      e.iViewType, e.iMinValue,    e.iMaxValue, e.iChoiceCount};
    for (const TweakChoice& choice : e.iChoices)
        parts.append(choice.iDescription + u'=' + choice.iValue);
    return parts.join(u'|');
}

QString DescribePairs(const QList<TweakChoice>& pairs)
{
    // Pairs are joined with ','. An empty list gives an empty string.
    QStringList texts;
    for (const TweakChoice& pair : pairs)
        texts.append(pair.iDescription + u'=' + pair.iValue);
    return texts.join(u',');
}

// Checks the view mirror against the model in a fixed order and names only the first mismatch. The
// result is empty when all agree.
QString ShownEditor::Difference() const
{
    const EntryFields& model = m_editor.Fields();
    if (fields != model)
        return u"fields"_s;
    if (DescribePairs(pairs) != DescribePairs(m_editor.Choices().Pairs()))
        return u"choices: shown %1, held %2"_s.arg(DescribePairs(pairs), DescribePairs(m_editor.Choices().Pairs()));
    if (choiceCurrent != m_editor.Choices().Current())
        return u"current choice"_s;
    if (choiceLabel != m_editor.ChoiceLabel() || choiceValue != m_editor.ChoiceValue())
        return u"typed choice"_s;
    if (choiceCount != m_editor.ChoiceCount())
        return u"choice count"_s;
    if (shown != m_editor.ShownFields() || choicesFree != m_editor.ChoicesFree())
        return u"kind rule"_s;
    if (current != m_editor.CurrentEntry())
        return u"current entry: shown %1, held %2"_s.arg(current).arg(m_editor.CurrentEntry());
    if (entrySignal != m_editor.EntryUnsaved() || choiceSignal != m_editor.ChoiceUnsaved())
        return u"signals"_s;
    return QString();
}

TweakEntry StoredEntry(const QString& name, const QStringList& choices)
{
    // The choice count "0" here is overwritten below with the real number of pairs.
    TweakEntry entry{name, name + u" text"_s, u"0x10203040"_s, u"5"_s, u"253"_s, u"1"_s, u"-1"_s, u"9"_s, u"0"_s, {}};
    for (const QString& choice : choices)
        entry.iChoices.append({choice.section(u'=', 0, 0), choice.section(u'=', 1)});
    entry.iChoiceCount = QString::number(choices.size());
    return entry;
}

void EditorScript::Run(const QString& script)
{
    // Steps split on ';' so no argument can hold one. Empty steps are skipped, which lets scripts
    // end with "; ".
    for (const QString& step : script.split(u';')) {
        if (step.trimmed().isEmpty())
            continue;
        const QString gesture = step.trimmed().section(u' ', 0, 0);
        // The argument is the rest of the step and may hold spaces, as append needs. "name " trims
        // to an empty argument, which types an empty name.
        const QString argument = step.trimmed().section(u' ', 1);
        // toInt gives 0 for a non-number, so a numeric gesture with a bad argument acts on 0.
        const int number = argument.toInt();
        try {
            static const QList<std::pair<QString, EntryText>> texts{
                {u"name"_s, EntryText::Name},    {u"descr"_s, EntryText::Description}, {u"uid"_s, EntryText::Uid},
                {u"key"_s, EntryText::Key},      {u"min"_s, EntryText::Minimum},       {u"max"_s, EntryText::Maximum},
                {u"sep"_s, EntryText::Separator}};
            bool typed = false;
            // The gesture words differ from one another, so at most one text field is typed.
            for (const auto& [word, field] : texts) {
                if (gesture == word) {
                    editor.EditText(field, argument);
                    typed = true;
                }
            }
            EntryEdit edit = EntryEdit::Done;
            // A typed text is never an add or save, so the incomplete check below is skipped.
            if (typed)
                continue;
            if (gesture == u"label"_s)
                editor.EditChoiceText(ChoiceText::Label, argument);
            else if (gesture == u"value"_s)
                editor.EditChoiceText(ChoiceText::Value, argument);
            else if (gesture == u"type"_s)
                editor.PickType(number);
            else if (gesture == u"kind"_s)
                editor.PickKind(number);
            else if (gesture == u"target"_s)
                editor.PickPathTarget(number);
            else if (gesture == u"choices"_s)
                editor.UseChoices(argument == u"on"_s);
            else if (gesture == u"add"_s || gesture == u"add+"_s)
                edit = editor.AddEntry(gesture == u"add+"_s);
            else if (gesture == u"save"_s)
                edit = editor.SaveEntry();
            else if (gesture == u"delete"_s)
                editor.DeleteEntry();
            else if (gesture == u"select"_s)
                editor.SelectEntry(number);
            else if (gesture == u"up"_s || gesture == u"down"_s)
                editor.MoveEntry(gesture == u"up"_s ? -1 : 1);
            else if (gesture == u"clear"_s)
                editor.ClearFields();
            else if (gesture == u"addc"_s || gesture == u"addc+"_s)
                editor.AddChoice(gesture == u"addc+"_s);
            else if (gesture == u"savec"_s)
                editor.SaveChoice();
            else if (gesture == u"delc"_s)
                editor.DeleteChoice();
            else if (gesture == u"selc"_s)
                editor.SelectChoice(number);
            else if (gesture == u"append"_s)
                editor.Entries().Append(StoredEntry(argument.section(u' ', 0, 0),
                                                    argument.section(u' ', 1).split(u' ', Qt::SkipEmptyParts)));
            else if (gesture == u"remove"_s)
                editor.Entries().Delete(number);
            else if (gesture == u"wipe"_s)
                editor.Entries().Clear();
            else
                log.append(u"unknown gesture "_s + gesture);
            // Only add and save set edit, so only they can log "incomplete".
            if (edit == EntryEdit::Incomplete)
                log.append(u"incomplete"_s);
        } catch (const Error& error) {
            // A thrown Error logs its message and the script goes on with the next step. Earlier
            // steps stay applied.
            log.append(error.Message());
        }
    }
}

QStringList EditorScript::Names() const
{
    QStringList names;
    for (const TweakEntry& entry : editor.Entries())
        names.append(entry.iName);
    return names;
}

QString EditorScript::LinesDifference() const
{
    QStringList expected;
    for (const TweakEntry& entry : editor.Entries())
        expected.append(EntryLine(entry));
    // On a mismatch the shown lines are reported joined with " / ".
    return expected == lines.lines ? QString() : u"lines: "_s + lines.lines.join(u" / "_s);
}

} // namespace zentri::test
