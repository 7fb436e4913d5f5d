// An animated WebP through libwebp: each frame is compressed on its own (on the encoding threads,
// side by side) and the frames are put together in order by libwebp's muxer. Lossless (exact
// colours, also under full transparency) unless a quality is given; each frame replaces the one
// before, alpha included. The muxer keeps the compressed frames until the animation is complete.
#include <webp/encode.h>
#include <webp/mux.h>

#include "animation/animation_writer.h"
#include "system/atomic_file.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

// Lossless effort: the fast end of libwebp's scale; slower levels gain little on photographs.
constexpr int kLosslessLevel = 0;

class WebpWriter : public AnimationWriter {
 public:
  WebpWriter(const std::string& path, const AnimationPlan& plan) : path_(path), plan_(plan), file_(path) {
    if (!WebPConfigInit(&config_)) fail("the WebP library is not usable");
    if (plan.quality) {
      config_.quality = static_cast<float>(*plan.quality);
    } else {
      WebPConfigLosslessPreset(&config_, kLosslessLevel);
      config_.exact = 1;
    }
    mux_ = WebPMuxNew();
    if (!mux_) throw std::bad_alloc();
    const WebPMuxAnimParams forever{0, 0};  // transparent background, played for ever
    if (WebPMuxSetAnimationParams(mux_, &forever) != WEBP_MUX_OK) fail("cannot start the animation");
  }
  ~WebpWriter() override { WebPMuxDelete(mux_); }

  EncodedFrame encode(Image frame, int) override {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) fail("the WebP library is not usable");
    picture.use_argb = 1;
    picture.width = frame.width;
    picture.height = frame.height;
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &memory;
    const int stride = frame.width * frame.channels;
    const int imported = frame.channels == 4 ? WebPPictureImportRGBA(&picture, frame.pixels.data(), stride)
                                             : WebPPictureImportRGB(&picture, frame.pixels.data(), stride);
    frame = {};
    const bool encoded = imported && WebPEncode(&config_, &picture);
    const WebPEncodingError error = picture.error_code;
    WebPPictureFree(&picture);
    EncodedFrame out;
    if (encoded) out.bytes.assign(memory.mem, memory.mem + memory.size);
    WebPMemoryWriterClear(&memory);
    if (!imported || error == VP8_ENC_ERROR_OUT_OF_MEMORY) throw std::bad_alloc();
    if (!encoded) fail("the frame cannot be encoded (error " + std::to_string(error) + ")");
    return out;
  }

  void append(EncodedFrame frame, int index) override {
    WebPMuxFrameInfo info{};
    info.bitstream = {frame.bytes.data(), frame.bytes.size()};
    info.duration = static_cast<int>(frameStart(index + 1, plan_.fps, 1000) - frameStart(index, plan_.fps, 1000));
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = WEBP_MUX_NO_BLEND;
    if (WebPMuxPushFrame(mux_, &info, 1) != WEBP_MUX_OK) fail("cannot add frame " + std::to_string(index + 1));
  }

  void commit() override {
    WebPData data;
    WebPDataInit(&data);
    if (WebPMuxAssemble(mux_, &data) != WEBP_MUX_OK) fail("cannot assemble the animation");
    const bool written = std::fwrite(data.bytes, 1, data.size, file_.stream()) == data.size;
    WebPDataClear(&data);
    if (!written) fail("write failed");
    file_.commit();
  }

 private:
  [[noreturn]] void fail(const std::string& why) {
    throw CommandError(ExitCode::OutputImage, "cannot write " + path_ + ": " + why);
  }

  std::string path_;
  AnimationPlan plan_;
  AtomicFile file_;
  WebPConfig config_;
  WebPMux* mux_ = nullptr;
};

}  // namespace

std::unique_ptr<AnimationWriter> openWebpAnimation(const std::string& path, const AnimationPlan& plan) {
  return std::make_unique<WebpWriter>(path, plan);
}

}  // namespace ondamere::cli
