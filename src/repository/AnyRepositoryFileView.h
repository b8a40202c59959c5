// A binary repository file of any version read where it stands: its fields, with the policy
// packages and string values left as byte ranges of the file's own bytes, and its single policies
// and settings read again from the bytes each time they are gone through.
#pragma once

#include "AnyRepositoryFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace zentri {

// An access policy record as AccessPolicy holds it, its packages where they stand.
struct AccessPolicyView
{
    std::uint32_t iLowKey = 0;
    std::uint32_t iHighKey = 0;
    std::uint32_t iKeyMask = 0;
    QByteArrayView iReadPolicy;
    QByteArrayView iWritePolicy;
};

// A setting as Setting holds it: an int or real value by its bits, a string value by its bytes.
// A string value read from a file (String) is UTF-16 text where IsUtf16Text says so, as
// ReadAnyRepositoryFile keeps it; one from a decoded file says which it is (Text: the bytes are
// its little-endian code units; Bytes: 8-bit bytes).
struct SettingView
{
    enum class Kind : std::uint8_t
    {
        Int,
        Real,
        String,
        Text,
        Bytes,
    };

    std::uint32_t iKey = 0;
    std::uint32_t iMeta = 0;
    Kind kind = Kind::Int;
    std::uint64_t number = 0; // Int: the value's 32 bits; Real: the double's bits
    QByteArrayView bytes;     // String, Text and Bytes

    std::int32_t Int() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(number)); }
    double Real() const { return std::bit_cast<double>(number); }
    bool IsText() const { return kind == Kind::Text || (kind == Kind::String && IsUtf16Text(bytes)); }
};

// Reads the record that starts at `at` in a file ReadAnyRepositoryFileView took, and moves `at`
// past it.
void ReadStoredRecord(QByteArrayView file, qsizetype& at, AccessPolicyView& record);
void ReadStoredRecord(QByteArrayView file, qsizetype& at, SettingView& record);

// Records of one kind in file order: stored one after another in the file's bytes and read again
// on each pass (nothing is held for them), or held (the view of a decoded file).
template <typename Record> class RepositoryRecords
{
public:
    RepositoryRecords() = default;
    explicit RepositoryRecords(std::vector<Record> held)
        : m_held(std::move(held)), m_count(static_cast<qsizetype>(m_held.size()))
    {}
    RepositoryRecords(QByteArrayView file, qsizetype at, qsizetype count)
        : m_file(file), m_stored(true), m_at(at), m_count(count)
    {}

    class Iterator
    {
    public:
        const Record& operator*() const { return m_record; }
        const Record* operator->() const { return &m_record; }
        Iterator& operator++()
        {
            ++m_index;
            Load();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        friend class RepositoryRecords;
        Iterator(const RepositoryRecords& records, qsizetype index)
            : m_records(&records), m_index(index), m_at(records.m_at)
        {
            Load();
        }
        void Load()
        {
            if (m_index >= m_records->m_count)
                return;
            if (m_records->m_stored)
                ReadStoredRecord(m_records->m_file, m_at, m_record);
            else
                m_record = m_records->m_held[static_cast<std::size_t>(m_index)];
        }

        const RepositoryRecords* m_records;
        qsizetype m_index;
        qsizetype m_at;
        Record m_record;
    };

    qsizetype size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, m_count); }

private:
    std::vector<Record> m_held;
    QByteArrayView m_file;
    bool m_stored = false;
    qsizetype m_at = 0;
    qsizetype m_count = 0;
};

// The fields of AnyRepositoryFile, named alike.
struct AnyRepositoryFileView
{
    std::array<std::uint32_t, 3> uids{};
    std::uint32_t streamPosition = 0;
    std::uint8_t version = 0;
    std::uint32_t repositoryUid = 0;
    std::uint8_t keyspaceType = 0;
    std::uint32_t owner = 0;
    RepositoryRecords<AccessPolicyView> singlePolicies;
    std::vector<AccessPolicyView> rangePolicies;
    QByteArrayView defaultReadPolicy;
    QByteArrayView defaultWritePolicy;
    std::uint32_t defaultPolicyHighKey = 0;
    std::uint32_t defaultPolicyKeyMask = 0;
    std::uint32_t defaultMeta = 0;
    std::vector<RangeMeta> rangeMeta;
    std::int64_t timeStamp = 0;
    RepositoryRecords<SettingView> settings;
    std::vector<std::uint32_t> deletedSettings;
    // Whether each single policy's key is above the one before, as the phone's writer keeps them.
    bool singlePoliciesInKeyOrder = true;
};

// Reads the file as ReadAnyRepositoryFile does, with the same judgement of damage and the same
// messages; the view refers to `bytes`, which must outlive it.
AnyRepositoryFileView ReadAnyRepositoryFileView(QByteArrayView bytes);

// The view of a decoded file. Its string values' bytes are made into `held` (UTF-16LE for a
// QString), the rest refers to `file`; both must outlive the view.
AnyRepositoryFileView ViewOfRepositoryFile(const AnyRepositoryFile& file, std::vector<QByteArray>& held);

} // namespace zentri
