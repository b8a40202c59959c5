// Reading the security policies of a text repository source into the packages the phone stores.
#pragma once

#include "RepositoryTextCursor.h"

#include <QByteArrayView>
#include <array>
#include <optional>

namespace zentri {

// The eight bytes of a security policy package, the form each policy the text gives takes.
using PolicyPackage = std::array<char, 8>;

inline QByteArrayView BytesOf(const PolicyPackage& package)
{
    return QByteArrayView(package.data(), static_cast<qsizetype>(package.size()));
}

// The policy of the direction (read or write) at the cursor, after whitespace: "cap_rd=" with
// "alwayspass", "alwaysfail" or up to seven capabilities by name (any case), or "sid_rd=" with a
// SID number and after it, optionally, "cap_rd=" with up to three capabilities (or "alwayspass" or
// "alwaysfail", which then stand alone, the SID dropped). The package is what the phone stores:
// type 1 or 0 for always pass or fail, type 3 with seven capability bytes for capabilities, type 4
// with three and the SID for a SID, 0xFF for each capability left out; it goes into `package`.
// False, the package untouched and the cursor unmoved, when what stands there is not a policy of
// this direction; a policy that starts but cannot be read fails the text.
bool ReadPolicy(RepositoryTextCursor& cursor, bool write, PolicyPackage& package);

} // namespace zentri
