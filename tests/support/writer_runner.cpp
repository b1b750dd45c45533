#include "tests/support/writer_runner.h"

#include <cstdio>
#include <stdexcept>

#include "converter/art_source.h"
#include "converter/format_table.h"
#include "converter/writers/vector_ops.h"

WriterRun run_writer(OutputFormat format, const Bytes& art, bool reverse_video, uint16_t x_density, uint16_t y_density,
                     RowFlags flags) {
  if (art.size() < ART_HEADER_SIZE) throw std::runtime_error("ART fixture shorter than its header");
  ArtHeader header;
  for (size_t i = 0; i < ART_HEADER_SIZE; ++i) header.bytes[i] = art[i];
  const uint16_t width = art_width(header), height = art_height(header);
  FILE* in = tmpfile();
  if (in != nullptr) {
    fwrite(art.data() + ART_HEADER_SIZE, 1, art.size() - ART_HEADER_SIZE, in);
    rewind(in);
  }
  FILE* out = tmpfile();
  if (in == nullptr || out == nullptr) throw std::runtime_error("cannot open test streams");

  const FormatWriter& writer = format_entry(format).writer;
  WriterRun run;
  const PictureShape picture(PictureSize(width, height), PictureDensity(x_density, y_density));
  const ImageRows rows{flags.even_padded_rows, flags.invert_input, reverse_video ? 1 : 0};
  run.header_result = writer.header(picture, out);
  if (run.header_result) run.image_result = writer.image(picture, rows, in, out);
  if (run.image_result) run.trailer_result = writer.trailer(picture, out);

  run.output = read_back_and_close(out);
  fclose(in);
  return run;
}

CoderPath::CoderPath(bool portable) { vector_force_portable(portable); }
CoderPath::~CoderPath() { vector_force_portable(false); }
