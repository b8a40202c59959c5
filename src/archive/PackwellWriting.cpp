// Adding files to the archive and committing its central directory.
#include "TPackwell.h"

namespace zentri {

void TPackwell::AddFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask)
{
    Q_UNUSED(fileMask);
    Q_UNUSED(searchAttr);
    Q_UNUSED(exclusionMask);
    if (!IsOpen())
        Fail(NativeCode::NotOpen);
}

} // namespace zentri
