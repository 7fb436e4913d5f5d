// SPDX-License-Identifier: MIT
#include "drawable_pixels.h"

#include <cstring>
#include <stdexcept>

namespace ondamere::gimp {
namespace {

// The largest side the plug-in interface carries (a signed 16-bit value).
constexpr int kMaxSide = 32767;

// Reading the drawable's buffer; the buffer is released when done.
class Buffer {
 public:
  explicit Buffer(GeglBuffer* buffer) : buffer_(buffer) {}
  ~Buffer() {
    if (buffer_) g_object_unref(buffer_);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  GeglBuffer* get() const { return buffer_; }

 private:
  GeglBuffer* buffer_;
};

}  // namespace

DrawablePixels::DrawablePixels(ImageRef image, DrawableRef drawable) : image_(image), drawable_(drawable) {
  if (isGroup(drawable))
    throw std::runtime_error("a layer group cannot be filtered; choose one of its layers");
  if (!isLayer(drawable) || !gimp_drawable_is_rgb(drawable))
    throw std::runtime_error("this is not an RGB layer, and the filter works on RGB layers only (Image > Mode > RGB)");
  if (!gimp_drawable_mask_intersect(drawable, &x_, &y_, &width_, &height_)) {
    width_ = height_ = 0;
    return;
  }
  if (width_ > kMaxSide || height_ > kMaxSide)
    throw std::runtime_error("the filter takes at most 32767 x 32767 pixels at once; select a smaller area");

  const bool alpha = gimp_drawable_has_alpha(drawable);
  native_ = gimp_drawable_get_format(drawable);
  eight_ = babl_format_with_space(alpha ? "R'G'B'A u8" : "R'G'B' u8", native_);
  const GeglRectangle area{x_, y_, width_, height_};
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);

  Buffer buffer(gimp_drawable_get_buffer(drawable));
  original_.resize(pixels * static_cast<std::size_t>(babl_format_get_bytes_per_pixel(native_)));
  gegl_buffer_get(buffer.get(), &area, 1.0, native_, original_.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  picture_.allocate(width_, height_, alpha ? 4 : 3);
  babl_process(babl_fish(native_, eight_), original_.data(), picture_.pixels.data(), static_cast<long>(pixels));

  if (gimp_selection_is_empty(image)) return;
  // The selection covers the image; the drawable may sit anywhere on it.
  drawableOffsets(drawable, &offsetX_, &offsetY_);
  const GeglRectangle onImage{x_ + offsetX_, y_ + offsetY_, width_, height_};
  Buffer selection(selectionBuffer(image));
  mask_.emplace();
  mask_->allocate(width_, height_, 1);
  // Coverage as it is stored: linear, 255 fully selected.
  gegl_buffer_get(selection.get(), &onImage, 1.0, babl_format("Y u8"), mask_->pixels.data(), GEGL_AUTO_ROWSTRIDE,
                  GEGL_ABYSS_NONE);
}

void DrawablePixels::store(const hosting::Image& result) const {
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  const std::size_t channels = static_cast<std::size_t>(picture_.channels);
  const std::size_t bytes = static_cast<std::size_t>(babl_format_get_bytes_per_pixel(native_));
  std::vector<std::uint8_t> out(pixels * bytes);
  babl_process(babl_fish(eight_, native_), result.pixels.data(), out.data(), static_cast<long>(pixels));
  for (std::size_t i = 0; i < pixels; ++i)
    if (std::memcmp(&result.pixels[i * channels], &picture_.pixels[i * channels], channels) == 0)
      std::memcpy(&out[i * bytes], &original_[i * bytes], bytes);

  gimp_image_undo_group_start(image_);
  // Merging the shadow blends it with the selection, which the module has done already: within
  // the same undo step the selection is set aside for a plain rectangle over the area.
  ChannelRef selection = mask_ ? gimp_selection_save(image_) : kNoChannel;
  if (selection != kNoChannel) {
    gimp_context_push();
    gimp_context_set_feather(FALSE);
    gimp_image_select_rectangle(image_, GIMP_CHANNEL_OP_REPLACE, x_ + offsetX_, y_ + offsetY_, width_, height_);
    gimp_context_pop();
  }
  {
    Buffer shadow(gimp_drawable_get_shadow_buffer(drawable_));
    const GeglRectangle area{x_, y_, width_, height_};
    gegl_buffer_set(shadow.get(), &area, 0, native_, out.data(), GEGL_AUTO_ROWSTRIDE);
    gegl_buffer_flush(shadow.get());
  }
  gimp_drawable_merge_shadow(drawable_, TRUE);
  gimp_drawable_update(drawable_, x_, y_, width_, height_);
  if (selection != kNoChannel) {
    selectChannel(image_, selection);
    removeChannel(image_, selection);
    chooseLayer(image_, drawable_);
  }
  gimp_image_undo_group_end(image_);
}

}  // namespace ondamere::gimp
