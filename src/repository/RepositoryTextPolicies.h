// Security policies as a text repository source writes them, and the texts of many lines' policies.
#pragma once

#include "AnyRepositoryFileView.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <functional>

namespace zentri {

// The name the text gives a capability number (0..19, "TCB" to "UserEnvironment"); empty for others.
QStringView CapabilityName(std::uint8_t number);

// The binary form of bytes: hexadecimal digit pairs, "-" when empty.
QString BinaryValue(QByteArrayView bytes);

// One security policy as "cap_rd=…" or "sid_rd=0x… cap_rd=…" (direction "rd" or "wr"), as the
// phone applies it. A package the phone refuses acts as always fail, and so is written, with a
// note saying why: not eight bytes, an unknown type, an always-pass or always-fail package whose
// capability or SID fields are not all 0xFF, a three-capability package whose SID field is not.
// A vendor policy, for which the text has no form, is written as always fail too. Capability
// numbers the phone does not know are left out, as the phone leaves them, with a note. Notes
// start "# <what>: ".
QString PolicyText(QByteArrayView package, const QString& direction, const QString& what, QStringList& notes);

// Both policies, "<read> <write>", for `what` (", чтение" and ", запись" added in the notes).
QString Policies(QByteArrayView read, QByteArrayView write, const QString& what, QStringList& notes);

// Which of the read and write policies of a single or default policy of a version 2 or later
// file, whose high key and mask flag whether each was given, a line gives. The phone's text
// reader sets a flag for each policy a line gives and takes the inherited package
// (`inheritedRead`, `inheritedWrite`, as the phone holds them) for each it leaves out; so a
// policy is given where its flag is set or where leaving it out would make the phone hold another
// package than the stored one. `forced` gives both. Flags the text cannot reproduce (a value other
// than 0 and 1, a policy given for its package) are noted for `what`, asked only then.
struct GivenPolicies
{
    bool read = false;
    bool write = false;
};
GivenPolicies PoliciesToGive(const AccessPolicyView& policy, QByteArrayView inheritedRead,
                             QByteArrayView inheritedWrite, bool forced, const std::function<QString()>& what,
                             QStringList& notes);

// The UTF-8 texts of the policies of many lines, each package's made once: Index gives the
// number of a policy's text, Text the text of a number. The packages must outlive the texts.
class PolicyTexts
{
public:
    // The number of the package's text in the direction (write or read), its notes added as
    // PolicyText adds them for `what` (asked only when the package has notes, as those name it).
    // Lines mostly repeat the package of the line before, which is looked up in no table.
    template <typename What> int Index(QByteArrayView package, bool write, const What& what, QStringList& notes)
    {
        const int side = write ? 1 : 0;
        if (m_lastIndex[side] >= 0 && !m_lastNoted[side] && SameBytes(m_lastPackage[side], package))
            return m_lastIndex[side];
        return Find(package, write, what, notes);
    }
    const QByteArray& Text(int index) const { return m_texts[index]; }

private:
    struct Known
    {
        int index = 0;
        bool noted = false;
    };
    static bool SameBytes(QByteArrayView a, QByteArrayView b)
    {
        if (a.size() != b.size())
            return false;
        if (a.size() == 8) { // as nearly every package is
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a.data(), 8);
            std::memcpy(&y, b.data(), 8);
            return x == y;
        }
        return a.isEmpty() || std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.size())) == 0;
    }
    int Find(QByteArrayView package, bool write, const std::function<QString()>& what, QStringList& notes);

    QHash<QByteArray, Known> m_known[2];
    QList<QByteArray> m_texts;
    QByteArrayView m_lastPackage[2];
    int m_lastIndex[2] = {-1, -1};
    bool m_lastNoted[2] = {false, false};
};

} // namespace zentri
