// The one wildcard rule of the archive component, for the files it adds and the entries it lists.
#pragma once

#include <QStringView>

namespace zentri {

// "*" any run, "?" any one character, letters compared without regard to case. Backtracks only to
// the last "*", so it takes time proportional to the product of the lengths at worst.
bool MatchesWildcard(QStringView name, QStringView mask);

} // namespace zentri
