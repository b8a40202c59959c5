// Matching, listing and extracting the entries of an open archive.
#include "TPackwell.h"

namespace zentri {

void TPackwell::ExtractFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask)
{
    Q_UNUSED(fileMask);
    Q_UNUSED(searchAttr);
    Q_UNUSED(exclusionMask);
    // An archive that is not open is reported through Fail with NativeCode::NotOpen.
    if (!IsOpen())
        Fail(NativeCode::NotOpen);
}

bool TPackwell::FindFirst(const QString& fileMask, TZipSearchRec& f, std::uint32_t searchAttr,
                          const QString& exclusionMask)
{
    Q_UNUSED(fileMask);
    Q_UNUSED(f);
    Q_UNUSED(searchAttr);
    Q_UNUSED(exclusionMask);
    // No entry is reported as found, and f is left as it was passed in.
    return false;
}

bool TPackwell::FindNext(TZipSearchRec& f)
{
    Q_UNUSED(f);
    // Returns false, so there is never a next entry, and f is left unchanged.
    return false;
}

} // namespace zentri
