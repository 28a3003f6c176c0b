#include "tests/support/jpeg_peer.h"

#include <cstdio>
#include <cstdlib>
#include <random>

// It needs FILE to be declared before it.
#include <jpeglib.h>

namespace {

uint32_t TestPixel(uint32_t x, uint32_t y, gfx::PictureSize size, std::minstd_rand& noise) {
  const bool tile = (x / 23 + y / 17) % 3 == 0;
  return gfx::PackOpaquePixel(x * 255 / size.Width, tile ? 230 : y * 200 / size.Height,
                              (tile ? 0 : 200) + noise() % 48);
}

}  // namespace

std::vector<uint8_t> EncodeTestJpeg(const JpegOptions& options) {
  jpeg_error_mgr errors{};
  jpeg_compress_struct encoder{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* output = nullptr;
  size_t outputSize = 0;
  jpeg_mem_dest(&encoder, &output, &outputSize);

  encoder.image_width = options.Size.Width;
  encoder.image_height = options.Size.Height;
  encoder.input_components = sizeof(uint32_t);
  encoder.in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, options.Quality, TRUE);
  encoder.comp_info[0].h_samp_factor = options.LumaColumns;
  encoder.comp_info[0].v_samp_factor = options.LumaRows;
  encoder.restart_interval = options.RestartInterval;
  encoder.optimize_coding = options.OptimizedCodes ? TRUE : FALSE;
  if (options.Gray) jpeg_set_colorspace(&encoder, JCS_GRAYSCALE);
  if (options.Progressive) jpeg_simple_progression(&encoder);

  jpeg_start_compress(&encoder, TRUE);
  std::minstd_rand noise;
  std::vector<uint32_t> row(options.Size.Width);
  for (uint32_t y = 0; y < options.Size.Height; ++y) {
    for (uint32_t x = 0; x < row.size(); ++x) row[x] = TestPixel(x, y, options.Size, noise);
    JSAMPROW samples = AsMutableBytes(row).data();
    jpeg_write_scanlines(&encoder, &samples, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);

  std::vector<uint8_t> file{output, output + outputSize};
  std::free(output);
  return file;
}

std::vector<uint32_t> DecodeWithLibjpeg(ByteSpan file) {
  jpeg_error_mgr errors{};
  jpeg_decompress_struct decoder{};
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, file.data(), file.size());
  jpeg_read_header(&decoder, TRUE);
  decoder.out_color_space = JCS_EXT_BGRA;
  decoder.do_fancy_upsampling = FALSE;

  jpeg_start_decompress(&decoder);
  const size_t width = decoder.output_width;
  std::vector<uint32_t> pixels(width * decoder.output_height);
  while (decoder.output_scanline < decoder.output_height) {
    auto* samples = reinterpret_cast<JSAMPROW>(&pixels[decoder.output_scanline * width]);
    jpeg_read_scanlines(&decoder, &samples, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return pixels;
}
