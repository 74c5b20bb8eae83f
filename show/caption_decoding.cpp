#include "show/caption_decoding.h"

#include <future>
#include <vector>

#include "os/threads.h"

namespace {

constexpr int workerCount = 2;

using Pictures = std::array<CaptionPixels, captionCount>;

// Worker k decodes captions k, k + workerCount, ... into its own slots.
std::vector<std::future<Pictures>>& pending() {
  static std::vector<std::future<Pictures>> futures;
  return futures;
}

Pictures decodeShare(int worker, int workers) {
  Pictures pictures;
  for (int n = worker; n < captionCount; n += workers) {
    pictures[static_cast<std::size_t>(n)] = decodeCaptionPicture(captionFiles[n]);
  }
  return pictures;
}

}  // namespace

void startCaptionDecoding() {
  if (!platform::workerThreads() || !pending().empty()) return;  // without threads: decoded when taken
  for (int worker = 0; worker < workerCount; ++worker) {
    pending().push_back(std::async(std::launch::async, decodeShare, worker, workerCount));
  }
}

CaptionPixels takeDecodedCaption(int n) {
  // The workers' pictures, gathered at the first take after they were started; each given once.
  static Pictures ahead;
  static std::array<bool, captionCount> held{};
  if (!pending().empty()) {
    for (int worker = 0; worker < workerCount; ++worker) {
      Pictures share = pending()[static_cast<std::size_t>(worker)].get();
      for (int k = worker; k < captionCount; k += workerCount) {
        ahead[static_cast<std::size_t>(k)] = std::move(share[static_cast<std::size_t>(k)]);
        held[static_cast<std::size_t>(k)] = true;
      }
    }
    pending().clear();
  }
  const auto slot = static_cast<std::size_t>(n);
  if (!held[slot]) return decodeCaptionPicture(captionFiles[n]);
  held[slot] = false;
  return std::move(ahead[slot]);
}
