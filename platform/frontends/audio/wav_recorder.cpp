/*
 * Writes rendered tones to a WAV file as they arrive. Opening puts down a header with zero sizes,
 * each tone or padding request is rendered into a reused buffer and appended, and closing goes
 * back to write the header again with the real sizes. The first error is kept: it stops further
 * sample writes and decides what closing returns.
 */
#include "platform/frontends/audio/wav_recorder.hpp"

#include <array>
#include <cerrno>
#include <cstring>

namespace audio {
namespace {

constexpr int kChannels = 1;
constexpr int kBitsPerSample = 16;
constexpr int kBytesPerSample = kBitsPerSample / 8;
constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kFmtChunkBytes = 16;
constexpr uint16_t kPcmFormat = 1;
constexpr size_t kRiffSizeAt = 4;
constexpr size_t kDataSizeAt = 40;
// The format counts bytes in 32 bits; the RIFF size covers the header
// after its first 8 bytes.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

void put16(std::array<uint8_t, kHeaderBytes>& h, size_t at, uint16_t v) {
  h[at] = static_cast<uint8_t>(v);
  h[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::array<uint8_t, kHeaderBytes>& h, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void putTag(std::array<uint8_t, kHeaderBytes>& h, size_t at, const char* tag) { std::memcpy(&h[at], tag, 4); }

std::array<uint8_t, kHeaderBytes> header(int sampleRate, uint32_t dataBytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  putTag(h, 0, "RIFF");
  // The size leaves out the tag and this field itself: 96000 data bytes give 96036.
  put32(h, kRiffSizeAt, dataBytes + (kHeaderBytes - 8));
  putTag(h, 8, "WAVE");
  putTag(h, 12, "fmt ");
  put32(h, 16, kFmtChunkBytes);
  put16(h, 20, kPcmFormat);
  put16(h, 22, kChannels);
  put32(h, 24, static_cast<uint32_t>(sampleRate));
  put32(h, 28, static_cast<uint32_t>(sampleRate * kChannels * kBytesPerSample));
  put16(h, 32, kChannels * kBytesPerSample);
  put16(h, 34, kBitsPerSample);
  putTag(h, 36, "data");
  put32(h, kDataSizeAt, dataBytes);
  return h;
}

}  // namespace

std::unique_ptr<WavRecorder> WavRecorder::open(const std::filesystem::path& path, uint64_t originMicros,
                                               std::string* error, int sampleRate) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // This header reserves the first 44 bytes, so that samples can be appended before their number
  // is known.
  const auto h = header(sampleRate, 0);
  if (std::fwrite(h.data(), 1, h.size(), f) != h.size()) {
    if (error) *error = "cannot write " + path.string();
    std::fclose(f);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it. The recorder owns the open
  // file from here on.
  return std::unique_ptr<WavRecorder>(new WavRecorder(f, path, originMicros, sampleRate));
}

WavRecorder::WavRecorder(std::FILE* file, std::filesystem::path path, uint64_t originMicros, int sampleRate)
    : file_(file), path_(std::move(path)), renderer_(sampleRate, originMicros) {}

// An error found here has nowhere to go; a caller that wants to know of it must call close itself.
WavRecorder::~WavRecorder() { close(); }

void WavRecorder::fail(const std::string& reason) {
  // Later failures are often consequences of the first, so only the first reason is kept.
  if (error_.empty()) error_ = reason;
}

void WavRecorder::write(const std::vector<int16_t>& pcm) {
  // After an error the samples are dropped, though the renderer's timeline has already moved on.
  if (!file_ || pcm.empty() || !error_.empty()) return;
  size_t n = pcm.size();
  // Counted in whole samples, 2147483629 at most. written_ never exceeds that, so the unsigned
  // subtraction cannot wrap.
  const uint64_t room = kMaxDataBytes / kBytesPerSample - written_;
  if (n > room) {
    n = static_cast<size_t>(room);
    fail("the recording " + path_.string() + " reached the WAV size limit and was cut there");
  }
  // Little-endian samples, whatever the host's byte order.
  std::vector<uint8_t> bytes(n * kBytesPerSample);
  for (size_t i = 0; i < n; ++i) {
    const auto v = static_cast<uint16_t>(pcm[i]);
    bytes[i * 2] = static_cast<uint8_t>(v);
    bytes[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    fail("cannot write " + path_.string() + ": " + std::strerror(errno));
    return;
  }
  // Counted only after a complete write, so the header never claims samples from a failed one.
  written_ += n;
}

void WavRecorder::play(const pc::Tone& tone, uint64_t) {
  buffer_.clear();
  renderer_.render(tone, buffer_);
  write(buffer_);
}

void WavRecorder::padTo(uint64_t t) {
  buffer_.clear();
  renderer_.silenceUntil(t, buffer_);
  write(buffer_);
}

bool WavRecorder::close(std::string* error) {
  // A repeated close gives the same verdict and reason as the first.
  if (!file_) {
    if (error && !error_.empty()) *error = error_;
    return error_.empty();
  }
  const auto h = header(renderer_.sampleRate(), static_cast<uint32_t>(written_ * kBytesPerSample));
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size()) {
    fail("cannot finish " + path_.string() + ": " + std::strerror(errno));
  }
  // Closing flushes what stdio still buffers, so a full disk may show only here. The pointer is
  // cleared even on failure, because the stream must not be used after fclose.
  if (std::fclose(file_) != 0) fail("cannot finish " + path_.string() + ": " + std::strerror(errno));
  file_ = nullptr;
  if (error && !error_.empty()) *error = error_;
  return error_.empty();
}

}  // namespace audio
