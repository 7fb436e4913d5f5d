// SPDX-License-Identifier: MIT
// Video through libavcodec and libavformat: H.264 (libx264) in MP4 with its index at the front,
// or VP9 (libvpx) in WebM, at constant quality, tagged BT.709 limited range. The frames are
// converted to 4:2:0 side by side and compressed in order; the encoder keeps a bounded number of
// them. The file is written through the descriptor it is given, and read back from it when the
// MP4 muxer moves its index to the front.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "video/video_encoder.h"
#include "video/yuv_frame.h"

namespace ondamere::cli {
namespace {

struct Codec {
  const char* container;
  const char* encoder;
  int worstQuality;  // the encoder's constant-quality scale runs from 0 (best) to this
};
constexpr Codec kMp4{"mp4", "libx264", 51};
constexpr Codec kWebm{"webm", "libvpx-vp9", 63};

// --quality 0 to 100 onto the encoder's scale, 100 the best.
int constantQuality(const Codec& codec, int quality) {
  return (codec.worstQuality * (100 - quality) + 50) / 100;
}

// The temporary file as libavformat reads and writes it, at a position of its own, so that the
// MP4 muxer can read it back while it writes.
struct FileAccess {
  explicit FileAccess(int descriptor = -1) : fd(descriptor) {}
  int fd;
  std::int64_t position = 0;
  int error = 0;  // errno of the first failure
};

int readFile(void* opaque, std::uint8_t* bytes, int size) {
  auto& file = *static_cast<FileAccess*>(opaque);
  const ssize_t n = ::pread(file.fd, bytes, static_cast<std::size_t>(size), file.position);
  if (n < 0) return AVERROR(file.error = errno);
  if (n == 0) return AVERROR_EOF;
  file.position += n;
  return static_cast<int>(n);
}

int writeFile(void* opaque, std::uint8_t* bytes, int size) {
  auto& file = *static_cast<FileAccess*>(opaque);
  for (int done = 0; done < size;) {
    const ssize_t n = ::pwrite(file.fd, bytes + done, static_cast<std::size_t>(size - done), file.position);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (!file.error) file.error = n < 0 ? errno : EIO;
      return AVERROR(file.error);
    }
    done += static_cast<int>(n);
    file.position += n;
  }
  return size;
}

std::int64_t seekFile(void* opaque, std::int64_t offset, int whence) {
  auto& file = *static_cast<FileAccess*>(opaque);
  struct stat info {};
  if ((whence & (AVSEEK_SIZE | SEEK_END)) && ::fstat(file.fd, &info) != 0) return AVERROR(errno);
  if (whence & AVSEEK_SIZE) return info.st_size;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: file.position = offset; break;
    case SEEK_CUR: file.position += offset; break;
    case SEEK_END: file.position = info.st_size + offset; break;
    default: return AVERROR(EINVAL);
  }
  return file.position;
}

constexpr int kIoBuffer = 1 << 16;

AVIOContext* openFileAccess(FileAccess& file, bool write) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  if (!buffer) return nullptr;
  AVIOContext* io = avio_alloc_context(buffer, kIoBuffer, write, &file, readFile, write ? writeFile : nullptr, seekFile);
  if (!io) av_free(buffer);
  return io;
}

void closeFileAccess(AVIOContext*& io) {
  if (!io) return;
  av_freep(&io->buffer);
  avio_context_free(&io);
}

std::string errorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  av_strerror(code, text, sizeof text);
  return text;
}

class LibavEncoder : public VideoEncoder {
 public:
  explicit LibavEncoder(const VideoSettings& settings)
      : settings_(settings), codec_(settings.mp4 ? kMp4 : kWebm), access_(settings.fd) {}

  // The encoder and the container, up to the file's header; what is made stays for the destructor.
  void open() {
    av_log_set_level(AV_LOG_QUIET);
    check(avformat_alloc_output_context2(&muxer_, nullptr, codec_.container, nullptr), "cannot start the container");
    openEncoder(settings_.mp4);
    openMuxer(settings_.mp4);
  }

  ~LibavEncoder() override {
    avcodec_free_context(&encoder_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    if (muxer_) {
      closeFileAccess(muxer_->pb);
      avformat_free_context(muxer_);
    }
  }

  std::vector<std::uint8_t> convert(const Image& frame) const override {
    return toYuv420(frame, settings_.width, settings_.height).bytes;
  }

  void add(std::vector<std::uint8_t> bytes, int index) override {
    const int width = settings_.width, height = settings_.height;
    check(av_frame_make_writable(frame_), "cannot make a frame");
    YuvPlanes planes{width, height, std::move(bytes)};
    for (int i = 0; i < 3; ++i) {
      const int w = i == 0 ? width : (width + 1) / 2, h = i == 0 ? height : (height + 1) / 2;
      av_image_copy_plane(frame_->data[i], frame_->linesize[i], planes.plane(i), planes.stride(i), w, h);
    }
    frame_->pts = index;
    send(frame_);
  }

  void finish() override {
    send(nullptr);  // the frames the encoder holds
    check(av_write_trailer(muxer_), "cannot complete the file");
    if (access_.error) fail(std::strerror(access_.error));
  }

 private:
  void openEncoder(bool h264) {
    const AVCodec* codec = avcodec_find_encoder_by_name(codec_.encoder);
    if (!codec) fail(std::string("libavcodec has no ") + codec_.encoder + " encoder");
    encoder_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!encoder_ || !frame_ || !packet_) throw std::bad_alloc();
    encoder_->width = settings_.width;
    encoder_->height = settings_.height;
    encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder_->time_base = {1, settings_.fps};
    encoder_->framerate = {settings_.fps, 1};
    encoder_->color_primaries = AVCOL_PRI_BT709;
    encoder_->color_trc = AVCOL_TRC_BT709;
    encoder_->colorspace = AVCOL_SPC_BT709;
    encoder_->color_range = AVCOL_RANGE_MPEG;
    encoder_->thread_count = settings_.threads;
    encoder_->bit_rate = 0;  // constant quality
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "crf", constantQuality(codec_, settings_.quality), 0);
    if (h264) {
      // Fast, and without a lookahead or reordering (slices on the threads instead of frames):
      // the encoder then holds few frames, at some 10 % more bytes than its defaults. Tuned for
      // fidelity: water has no faces or film grain for its visual tuning to favour.
      av_dict_set(&options, "preset", "veryfast", 0);
      av_dict_set(&options, "tune", "psnr,zerolatency", 0);
    } else {
      // libvpx's fastest realtime speed: several times faster than "good" at a fifth more bytes,
      // every frame still far above 38 dB at the default quality.
      av_dict_set(&options, "deadline", "realtime", 0);
      av_dict_set(&options, "cpu-used", "8", 0);
      av_dict_set(&options, "row-mt", "1", 0);
      av_dict_set(&options, "lag-in-frames", "10", 0);
    }
    const int opened = avcodec_open2(encoder_, codec, &options);
    av_dict_free(&options);
    check(opened, std::string("cannot start the ") + codec_.encoder + " encoder");
    frame_->format = encoder_->pix_fmt;
    frame_->width = settings_.width;
    frame_->height = settings_.height;
    check(av_frame_get_buffer(frame_, 0), "cannot make a frame");
  }

  void openMuxer(bool h264) {
    stream_ = avformat_new_stream(muxer_, nullptr);
    if (!stream_) throw std::bad_alloc();
    check(avcodec_parameters_from_context(stream_->codecpar, encoder_), "cannot describe the stream");
    stream_->time_base = encoder_->time_base;
    stream_->avg_frame_rate = encoder_->framerate;
    muxer_->pb = openFileAccess(access_, true);
    if (!muxer_->pb) throw std::bad_alloc();
    // The MP4 muxer reads the file back to put its index in front: from the same temporary.
    muxer_->opaque = this;
    muxer_->io_open = reopen;
    muxer_->io_close = [](AVFormatContext*, AVIOContext* io) { closeFileAccess(io); };
    AVDictionary* options = nullptr;
    if (h264) av_dict_set(&options, "movflags", "+faststart", 0);
    const int written = avformat_write_header(muxer_, &options);
    av_dict_free(&options);
    check(written, "cannot write the header");
  }

  static int reopen(AVFormatContext* muxer, AVIOContext** io, const char*, int flags, AVDictionary**) {
    auto* self = static_cast<LibavEncoder*>(muxer->opaque);
    if (flags != AVIO_FLAG_READ) return AVERROR(EPERM);
    self->reread_ = FileAccess(self->access_.fd);
    *io = openFileAccess(self->reread_, false);
    return *io ? 0 : AVERROR(ENOMEM);
  }

  // Hands a frame (none: the end) to the encoder and writes the packets it has ready.
  void send(AVFrame* frame) {
    check(avcodec_send_frame(encoder_, frame), "cannot encode a frame");
    for (;;) {
      const int received = avcodec_receive_packet(encoder_, packet_);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
      check(received, "cannot encode a frame");
      av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      check(av_interleaved_write_frame(muxer_, packet_), "cannot write a frame");
    }
    if (access_.error) fail(std::strerror(access_.error));
  }

  void check(int result, const std::string& what) {
    if (result >= 0) return;
    if (result == AVERROR(ENOMEM)) throw std::bad_alloc();
    if (access_.error) fail(std::strerror(access_.error));
    fail(what + " (" + errorText(result) + ")");
  }
  [[noreturn]] static void fail(const std::string& why) { throw std::runtime_error(why); }

  VideoSettings settings_;
  const Codec& codec_;
  FileAccess access_;  // the muxer's writes
  FileAccess reread_;  // its reading back
  AVCodecContext* encoder_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFormatContext* muxer_ = nullptr;
  AVStream* stream_ = nullptr;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) VideoEncoder* ondamereOpenVideoEncoder(const VideoSettings& settings) {
  auto encoder = std::make_unique<LibavEncoder>(settings);
  encoder->open();
  return encoder.release();
}

}  // namespace ondamere::cli
