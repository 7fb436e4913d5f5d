// SPDX-License-Identifier: MIT
// Picture files that declare more than they hold are refused at once and in little memory, as IN,
// as --mask, through standard input and through a FIFO; a FIFO is read as standard input is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>

#include "host/engine_reference.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

namespace fs = std::filesystem;

void bigEndian(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
}

// A 141-byte PNG: its header, then a text chunk declaring 0x7fffffff bytes.
std::string pngWithEndlessChunk(const char* type) {
  std::string header;
  bigEndian(header, 14);
  bigEndian(header, 9);
  header += std::string{8, 2, 0, 0, 0};
  std::string png = "\x89PNG\r\n\x1A\n";
  bigEndian(png, 13);
  const std::string body = "IHDR" + header;
  png += body;
  bigEndian(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), 17)));
  bigEndian(png, 0x7FFFFFFF);
  png += std::string(type) + "Comment" + std::string(1, '\0');
  png.resize(141, 'x');
  return png;
}

// `jpeg` with the frame header's size changed.
std::string resized(std::string jpeg, std::uint16_t width, std::uint16_t height) {
  const std::size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  jpeg[frame + 5] = char(height >> 8);
  jpeg[frame + 6] = char(height & 0xFF);
  jpeg[frame + 7] = char(width >> 8);
  jpeg[frame + 8] = char(width & 0xFF);
  return jpeg;
}

class HostilePictures : public Command {
 protected:
  // GNU time before the command, for its peak resident memory.
  std::string measured() { return "/usr/bin/time -f %M -o " + quoted(dir.file(".peak")); }
  long peakKilobytes() { return std::stol("0" + slurp(dir.file(".peak"))); }
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
    return dir.file(name);
  }
};

TEST_F(HostilePictures, DeclaringMoreThanTheFileHoldsIsRefusedQuicklyInLittleMemory) {
  const std::string good = picture(test::testPicture(64, 48, 3), "good.jpg");
  const std::string jpeg = slurp(good);
  struct Hostile {
    std::string name, bytes, why;
    bool mask = true;  // false: a colour picture, refused as a mask before its data is read
  };
  const Hostile hostiles[] = {
      {"text.png", pngWithEndlessChunk("tEXt"), "damaged PNG file (its tEXt chunk at byte 33 declares 2147483647 bytes, more than the file holds)"},
      {"itext.png", pngWithEndlessChunk("iTXt"), "damaged PNG file (its iTXt chunk at byte 33 declares 2147483647 bytes, more than the file holds)"},
      {"huge.jpg", resized(jpeg, 30000, 30000), "damaged JPEG file (too little data for its declared size)"},
      {"tall.jpg", resized(jpeg, 64, 400), "damaged JPEG file (Corrupt JPEG data: premature end of data segment)", false},
  };
  const std::string out = dir.file("out.png");
  for (const Hostile& h : hostiles) {
    const std::string path = file(h.name, h.bytes);
    const std::string fifo = dir.file("fifo");
    struct Way {
      std::vector<std::string> words;
      std::string environment, input, shownAs;
      int code;
    };
    const Way ways[] = {
        {{"apply", "--preset", "Pond", path, out}, "", "/dev/null", path, 3},
        {{"apply", "--preset", "Pond", "--mask", path, good, out}, "", "/dev/null", path, 7},
        {{"apply", "--preset", "Pond", "-", out}, "", path, "standard input", 3},
        {{"apply", "--preset", "Pond", fifo, out}, "cat " + quoted(path) + " >" + quoted(fifo) + " &",
         "/dev/null", fifo, 3},
    };
    for (const Way& w : ways) {
      if (!h.mask && w.code == 7) continue;
      SCOPED_TRACE(h.name + " " + ::testing::PrintToString(w.words));
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
      const auto start = std::chrono::steady_clock::now();
      const Outcome r = run(w.words, w.environment + " " + measured(), "", w.input);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
      EXPECT_LT(peakKilobytes(), 200 * 1024);
      EXPECT_EQ(r.code, w.code);
      if (w.shownAs != "standard input" && w.shownAs != fifo)
        EXPECT_EQ(r.err, "ondamere: " + w.shownAs + ": " + h.why + "\n");
      else
        EXPECT_EQ(r.err.rfind("ondamere: " + w.shownAs + ": damaged ", 0), 0u) << r.err;
      EXPECT_FALSE(fs::exists(out));
      fs::remove(fifo);
    }
  }
}

// `ondamere apply <(cat in.png) out.png`: a pipe or FIFO named as IN, of either format.
TEST_F(HostilePictures, APipeNamedAsInputIsReadAsStandardInputIs) {
  for (const char* name : {"in.png", "in.jpg"}) {
    SCOPED_TRACE(name);
    const std::string in = picture(test::testPicture(32, 20, 3), name);
    const std::string fifo = dir.file("fifo"), viaFifo = dir.file("fifo.png"), direct = dir.file("direct.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Outcome r = run({"apply", "--preset", "Pond", fifo, viaFifo}, "cat " + quoted(in) + " >" + quoted(fifo) + " &");
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(run({"apply", "--preset", "Pond", in, direct}).code, 0);
    EXPECT_EQ(slurp(viaFifo), slurp(direct));
    fs::remove(fifo);
  }
}

}  // namespace
}  // namespace ondamere::cli
