/*
 * Feeds interleaved stereo PCM to LAME in chunks and gathers the encoded bytes in the caller's
 * vector. One scratch buffer serves the chunks, the flush and the tag frame in turn. The flush
 * must come before the tag, whose totals are known only once the stream ends.
 */
#include "tools/synth/mp3_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

#include "tools/synth/dsp.h"

namespace synth {

bool encodeMp3(const std::vector<std::int16_t>& pcm, std::vector<unsigned char>* mp3, std::string* error) {
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) {
    *error = "lame_init failed";
    return false;
  }
  lame_set_in_samplerate(lame.get(), sampleRate);
  lame_set_out_samplerate(lame.get(), sampleRate);
  lame_set_num_channels(lame.get(), 2);
  lame_set_mode(lame.get(), JOINT_STEREO);
  lame_set_brate(lame.get(), 192);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_quality(lame.get(), 2);
  lame_set_bWriteVbrTag(lame.get(), 1);
  // Keeps the placeholder frame at byte 0, where the final copy overwrites it.
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) {
    *error = "lame_init_params rejected the settings";
    return false;
  }

  // Setup failures leave the caller's bytes untouched; later failures leave partial output.
  mp3->clear();
  const int chunkFrames = 8192;
  // LAME's worst case, 1.25 bytes per frame plus 7200: 10,240 + 7,200 = 17,440 bytes.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(chunkFrames) * 5 / 4 + 7200);
  // An odd trailing sample is dropped.
  const std::size_t totalFrames = pcm.size() / 2;
  for (std::size_t done = 0; done < totalFrames;) {
    const int n = static_cast<int>(std::min<std::size_t>(chunkFrames, totalFrames - done));
    // LAME takes a non-const pointer but does not write through it.
    short* samples = const_cast<short*>(pcm.data() + 2 * done);
    const int bytes = lame_encode_buffer_interleaved(lame.get(), samples, n, buffer.data(),
                                                     static_cast<int>(buffer.size()));
    if (bytes < 0) {
      *error = "lame_encode_buffer_interleaved failed with code " + std::to_string(bytes);
      return false;
    }
    // Zero bytes is normal here, as LAME holds samples back until a frame fills.
    mp3->insert(mp3->end(), buffer.begin(), buffer.begin() + bytes);
    done += static_cast<std::size_t>(n);
  }
  const int tail = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (tail < 0) {
    *error = "lame_encode_flush failed with code " + std::to_string(tail);
    return false;
  }
  mp3->insert(mp3->end(), buffer.begin(), buffer.begin() + tail);

  // The first frame was written as a placeholder; replace it with the final Info tag.
  const std::size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
  // A size above the buffer's means LAME wrote nothing and only reported the space needed.
  if (tagSize == 0 || tagSize > buffer.size() || tagSize > mp3->size()) {
    *error = "lame_get_lametag_frame gave no tag";
    return false;
  }
  std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(tagSize), mp3->begin());
  return true;
}

}  // namespace synth
