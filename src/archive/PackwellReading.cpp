// Opening an existing archive: the end record, the central directory, or a scan of local headers.
#include "TPackwell.h"

#include <QFileInfo>

namespace zentri {

void TPackwell::OpenArchive()
{
    if (QFileInfo(FileName).fileName().isEmpty())
        Fail(NativeCode::BlankNameOnOpen);
    CloseArchive();
    Fail(NativeCode::InvalidArchive);
}

} // namespace zentri
