#include "devserver/WorldArchive.h"

#include <zlib.h>

#include <stdexcept>

namespace devserver {

namespace {

// The client accepts only streams whose second byte is 0xBD. A stored block puts the low
// byte of its length there, so the stream opens with a non-final stored block of 0xBD
// bytes (header byte 0, LEN 0x00BD, NLEN 0xFF42) and raw deflate carries on from the next
// byte boundary. A text shorter than that is padded by the JSON reader's white space.
constexpr std::size_t StoredLength = 0xBD;

}  // namespace

std::string WorldArchive::RawDeflate(std::string_view input) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string output(deflateBound(&stream, static_cast<uLong>(input.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    const int status = deflate(&stream, Z_FINISH);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return output;
}

std::string WorldArchive::Compress(std::string_view text) {
    std::string padded(text);
    if (padded.size() < StoredLength) padded.append(StoredLength - padded.size(), ' ');
    std::string archive;
    archive.push_back('\x00');
    archive.push_back(static_cast<char>(StoredLength & 0xFF));
    archive.push_back(static_cast<char>(StoredLength >> 8));
    archive.push_back(static_cast<char>(~StoredLength & 0xFF));
    archive.push_back(static_cast<char>((~StoredLength >> 8) & 0xFF));
    archive.append(padded, 0, StoredLength);
    archive += RawDeflate(std::string_view(padded).substr(StoredLength));
    return archive;
}

}  // namespace devserver
