// Finding the installed Symbian SDKs for the SDK list, through the registry of a Wine prefix.
#pragma once

#include <QString>
#include <QStringList>

namespace zentri {

class RegistryView;

// The Wine prefix the SDKs are installed in: $WINEPREFIX, or ~/.wine when it is unset or empty;
// none (empty) when HOME is not an absolute path either.
QString WinePrefixFolder();

// Where a Windows path of the prefix lies: "C:\Symbian\9.2\S60_3rd_FP1\" becomes
// "<prefix>/dosdevices/c:/Symbian/9.2/S60_3rd_FP1/", each name spelled as the folder on disk is
// when one matches it case-insensitively, and as written from the first name that does not. A
// path without a drive letter only has its "\" turned into "/". The result ends in "/".
QString PrefixPath(const QString& winePrefix, const QString& windowsPath);

// Appends the root folder of every installed SDK to sdkList, in discovery order, duplicates
// kept, each ending in "/". Reads the SDK entries below "SOFTWARE\Nokia\" and, for each product
// code among them, the "InstallLocation" of its uninstall key. A missing key or value adds
// nothing; an "InstallLocation" that is not a string throws "Invalid data type for
// 'InstallLocation'", and sdkList keeps the items found before it.
void DiscoverSdks(const RegistryView& registry, const QString& winePrefix, QStringList& sdkList);
// The same through the prefix's system.reg; no prefix finds nothing.
void DiscoverSdks(const QString& winePrefix, QStringList& sdkList);

} // namespace zentri
