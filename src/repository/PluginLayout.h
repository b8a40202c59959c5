// Whether a repository file stands in the layout the editor writes, and what to say of a valid
// repository file that does not.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zentri {

struct AnyRepositoryFile;

// Where the file departs from the layout the editor writes, so that the plugin reader, which
// takes every policy and the settings at fixed places, cannot read its settings where the phone
// does: a text per departure ("версия 2", "политики диапазонов: 1"), none for the editor's layout.
QStringList LayoutDepartures(const AnyRepositoryFile& file);

// "Файл репозитория <shownName> — исправный файл репозитория (версия N, настроек: M), но не плагин
// этого редактора: в нём нет …": what the file lacks to be a plugin (the count of tweaks, any
// tweak, the editor's layout with the departures).
QString NotAPluginMessage(const QString& shownName, const AnyRepositoryFile& file, const QStringList& departures);

// Whether the policies and the records before the settings stand as the editor writes them, from
// the single policies at `start` on: every policy an 8-byte package, no range policies, no range
// metadata, and as many settings as single policies. Then the settings are where the plugin
// reader takes them. The bytes must reach the first setting (count policy records and the
// records behind them).
bool InEditorLayout(QByteArrayView bytes, qsizetype start, std::int32_t count);

} // namespace zentri
