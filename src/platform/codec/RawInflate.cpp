/*
 * Inflates an in-memory stream through one fixed buffer, appending each chunk to the output until
 * zlib reports the end of the stream. Any other outcome throws, so a caller never gets partial
 * output.
 */
#include "platform/codec/RawInflate.h"

#include <zlib.h>

#include <memory>

namespace platform {

std::string RawInflate::Inflate(std::string_view compressed, std::size_t maxOutputBytes) {
    z_stream stream{};
    // The negative window size tells zlib to expect no header or checksum.
    if (inflateInit2(&stream, -15) != Z_OK) throw InflateException("inflate could not start");
    // Created only once initialisation has succeeded; it then releases zlib's state on each exit,
    // throws included.
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, &inflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string output;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // zlib may leave `msg` null, as when it can make no progress for lack of input.
        if (status != Z_OK && status != Z_STREAM_END) {
            throw InflateException(std::string("the deflate stream is damaged: ") +
                                   (stream.msg ? stream.msg : "truncated"));
        }
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // Checked before appending, so the output never passes the cap; exactly the cap is
        // allowed.
        if (output.size() + produced > maxOutputBytes)
            throw InflateException("the inflated data is larger than " + std::to_string(maxOutputBytes) + " bytes");
        output.append(chunk, produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0)
            throw InflateException("the deflate stream is damaged: truncated");
    }
    if (stream.avail_in != 0) throw InflateException("the deflate stream is followed by other data");
    return output;
}

}  // namespace platform
