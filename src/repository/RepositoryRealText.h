// A real value in the text of a repository source, written so the phone reads back the same double.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace zentri {

// The double the phone's reader of the text takes from a real value ("-1.5", "2.5e-300",
// "0.001"), or nothing when it refuses it (no digits, a result that overflows or rounds to
// zero) or when its power of ten lies beyond ±1023, which no double needs. Its rounding is the
// phone's, not the correct one: see the file.
std::optional<double> PhoneReadReal(std::string_view text);

// The finite value as the text writes it: the shortest digits when the phone reads them back as
// this very double, otherwise 17 significant digits, or 18 or 19 should those fail too (in
// scientific form where a fixed one runs past the phone's 19 places); every zero is "0", since
// the phone reads any zero of the text as +0.
QString RealText(double value);
// The same text written at `out`, which has room for kMostRealTextBytes; returns its end.
inline constexpr int kMostRealTextBytes = 40;
char* WriteRealText(char* out, double value);

} // namespace zentri
