// Saving the open plugin as a package: the descriptor and the repository file packed into
// plugins folder + packageName + "/" + packageName + ".zrk".
#pragma once

#include "PackageOutcome.h"
#include "model/PluginHeader.h"
#include "model/TweakList.h"
#include "platform/WholeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace zentri {

class Prompts;

// Whether the save may replace the package already at packagePath; without it, it may.
using MayReplacePackage = std::function<bool(const QString& packagePath)>;

// Saves the plugin as its package. NothingToSave, without touching anything, for an empty tweak
// list. Refused, before anything is written, for a plugin the save cannot write or the open would
// not take (a name that is no file name, a field that does not convert, a package too large), for
// a plugin folder that another editor keeps or a link where a file would go, and for a package the
// file-failure prompt left without one of its files (removed again). When a package is already
// where this one goes, mayReplace is asked (with the plugin folder held, before anything is
// written); when it answers false the save ends Declined, writing nothing. Written, with the
// package's absolute path, once the package is in place. A write that fails is thrown as Error.
// Synced: the package is on the device before it takes its name; Cached leaves every file of the
// save in the system's cache, for a package that is copied elsewhere, and flushed there, at once.
[[nodiscard]] SaveOutcome SavePackage(const QString& pluginsFolder, const PluginHeader& header,
                                      const TweakList& entries, Prompts& prompts,
                                      const MayReplacePackage& mayReplace = {},
                                      FileDurability durability = FileDurability::Synced);

// The package SavePackage writes for the plugin, made in memory without touching the disk: pieces
// that, written one after the other, are that package byte for byte, its files dated now.
// NothingToSave for an empty tweak list, and Refused for a plugin the save refuses before it
// writes anything, with the save's own messages, which name the package packagePath; else Written
// with packagePath.
[[nodiscard]] SaveOutcome PackPlugin(const PluginHeader& header, const QList<TweakEntry>& entries,
                                     const QString& packagePath, QList<QByteArray>& package);

// Where the package named packageName is saved: pluginsFolder + packageName + "/" +
// packageName + ".zrk".
QString SavedPackagePath(const QString& pluginsFolder, const QString& packageName);

} // namespace zentri
