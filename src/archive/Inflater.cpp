// Raw deflate decompression of entry data through zlib.
#include "Inflater.h"

#include <array>

namespace zentri {
namespace {

constexpr int kOutputPiece = 65536;

} // namespace

Inflater::Inflater()
{
    // Negative window bits: the entry data is a bare deflate stream without a zlib header.
    m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
}

Inflater::~Inflater()
{
    if (m_ready)
        inflateEnd(&m_stream);
}

Inflater::Status Inflater::Feed(QByteArrayView block, const std::function<bool(QByteArrayView)>& sink)
{
    if (!m_ready)
        return Status::Failed;
    if (m_ended) {
        m_leftover = block.size();
        return Status::End;
    }
    std::array<Bytef, kOutputPiece> out;
    // zlib reads through a non-const pointer but never writes the input.
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
    m_stream.avail_in = static_cast<uInt>(block.size());
    for (;;) {
        m_stream.next_out = out.data();
        m_stream.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        const auto produced = static_cast<qsizetype>(out.size() - m_stream.avail_out);
        if (produced > 0 && !sink(QByteArrayView(reinterpret_cast<const char*>(out.data()), produced)))
            return Status::Failed;
        switch (result) {
        case Z_STREAM_END:
            m_ended = true;
            m_leftover = static_cast<qsizetype>(m_stream.avail_in);
            return Status::End;
        case Z_OK:
            if (m_stream.avail_in == 0 && m_stream.avail_out != 0)
                return Status::NeedInput;
            break; // more output is waiting
        case Z_BUF_ERROR:
            // No progress was possible: either the block is used up, or the output piece was full.
            if (m_stream.avail_in == 0)
                return Status::NeedInput;
            if (produced == 0)
                return Status::Failed;
            break;
        default: // Z_DATA_ERROR, Z_MEM_ERROR, Z_NEED_DICT, Z_STREAM_ERROR
            return Status::Failed;
        }
    }
}

} // namespace zentri
