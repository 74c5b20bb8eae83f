/*
 * Joins the data of a PNG's IDAT chunks into one zlib stream and builds the file again around a
 * stream deflated anew. repackPng first notes each chunk as an offset and size into `png`, then
 * runs inflateAll and deflateBest over the joined data, and appendChunk writes the chunks with
 * fresh lengths and CRCs. `out` is first touched after both zlib steps have succeeded, so a
 * failure leaves its old contents.
 */
#include "png_repack.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would run into
// the sign bit.
std::uint32_t readBigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void appendBigEndian(std::vector<unsigned char>* out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<unsigned char>(value >> shift));
}

// A chunk: length, type, data and the CRC of type and data.
void appendChunk(std::vector<unsigned char>* out, const char* type, const unsigned char* data, std::size_t size) {
  appendBigEndian(out, static_cast<std::uint32_t>(size));
  // An index rather than a pointer, since the inserts below may move the buffer.
  const std::size_t typeAt = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data, data + size);
  appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, out->data() + typeAt, static_cast<uInt>(size + 4))));
}

bool inflateAll(const std::vector<unsigned char>& in, std::vector<unsigned char>* out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<unsigned char*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  unsigned char buffer[1 << 16];
  // Data that stop short end the loop with Z_BUF_ERROR, as no more progress can be made, and so
  // give false.
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out->insert(out->end(), buffer, buffer + (sizeof buffer - stream.avail_out));
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END;
}

bool deflateBest(const std::vector<unsigned char>& in, std::vector<unsigned char>* out) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // deflateBound is the most this input can take, so one Z_FINISH call is enough; the resize below
  // cuts the rest.
  out->resize(deflateBound(&stream, static_cast<uLong>(in.size())));
  stream.next_in = const_cast<unsigned char*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  stream.next_out = out->data();
  stream.avail_out = static_cast<uInt>(out->size());
  const int status = deflate(&stream, Z_FINISH);
  out->resize(stream.total_out);
  deflateEnd(&stream);
  return status == Z_STREAM_END;
}

}  // namespace

bool repackPng(const std::vector<unsigned char>& png, std::vector<unsigned char>* out, std::string* error) {
  if (png.size() < sizeof signature || std::memcmp(png.data(), signature, sizeof signature) != 0) {
    *error = "not a PNG file";
    return false;
  }
  // Every chunk where it was; the image data, joined, go where the first IDAT was.
  struct Chunk {
    char type[5];
    std::size_t at, size;
  };
  std::vector<Chunk> chunks;
  std::vector<unsigned char> deflated;
  bool imageDataPlaced = false;
  for (std::size_t at = sizeof signature; at < png.size();) {
    // 12 bytes are the length, type and CRC. Testing them first keeps the subtraction from
    // wrapping: with 20 bytes left, a length of 8 passes and 9 fails.
    if (png.size() - at < 12 || readBigEndian(&png[at]) > png.size() - at - 12) {
      *error = "a PNG chunk runs past the end of the file";
      return false;
    }
    Chunk chunk{{}, at + 8, readBigEndian(&png[at])};
    std::memcpy(chunk.type, &png[at + 4], 4);
    const bool imageData = std::strcmp(chunk.type, "IDAT") == 0;
    if (imageData) deflated.insert(deflated.end(), png.begin() + chunk.at, png.begin() + chunk.at + chunk.size);
    // The first IDAT stays in the list to mark the place; later ones leave just their data.
    if (!imageData || !imageDataPlaced) chunks.push_back(chunk);
    imageDataPlaced = imageDataPlaced || imageData;
    at = chunk.at + chunk.size + 4;
  }
  std::vector<unsigned char> rows, packed;
  if (!inflateAll(deflated, &rows) || !deflateBest(rows, &packed)) {
    *error = "the PNG's image data are not a whole zlib stream";
    return false;
  }
  out->assign(signature, signature + sizeof signature);
  for (const Chunk& chunk : chunks) {
    if (std::strcmp(chunk.type, "IDAT") == 0) {
      appendChunk(out, "IDAT", packed.data(), packed.size());
    } else {
      appendChunk(out, chunk.type, png.data() + chunk.at, chunk.size);
    }
  }
  return true;
}
