// Raw deflate decompression of entry data, with the zlib stream owned by the object.
#pragma once

#include <QByteArrayView>
#include <functional>
#include <zlib.h>

namespace zentri {

class Inflater
{
public:
    enum class Status
    {
        NeedInput, // the block was used up and the stream goes on
        End,       // the stream ended; Leftover() tells how many bytes of the block lay behind it
        Failed,    // the data is not a valid deflate stream, or the sink refused the output
    };

    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates one block of entry data, handing each piece of output to sink as it is produced;
    // a sink that returns false stops the stream at once (the output would grow too large).
    Status Feed(QByteArrayView block, const std::function<bool(QByteArrayView)>& sink);
    qsizetype Leftover() const { return m_leftover; }

private:
    z_stream m_stream{};
    bool m_ready = false;
    bool m_ended = false;
    qsizetype m_leftover = 0;
};

} // namespace zentri
