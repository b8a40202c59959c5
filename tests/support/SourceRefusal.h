// The message with which the converter refuses a text repository source named t.txt.
#pragma once

#include "base/Error.h"
#include "repository/RepositoryTextParser.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zentri::test {

// The refusal's message; "(compiled)" when the text compiles as format version 1.
inline QString SourceRefusal(const QByteArray& text, std::uint32_t uid)
{
    using namespace Qt::StringLiterals;
    try {
        CompileRepositorySource(text, uid, 1, u"t.txt"_s);
    } catch (const Error& e) {
        return e.Message();
    }
    return u"(compiled)"_s;
}

} // namespace zentri::test
