// The WPG, PCX and RLE row coders, on both their paths: WPG and PCX with a
// round trip through their decoders, RLE against the pixel-by-pixel coder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "converter/writers/manuscript_writer.h"
#include "converter/writers/pcx_writer.h"
#include "converter/writers/vector_ops.h"
#include "converter/writers/wpg_writer.h"
#include "tests/support/format_decoders.h"

namespace {

Bytes pcx_coded(const uint8_t* row, size_t size, uint8_t complement, bool portable = false) {
  vector_force_portable(portable);
  Bytes packets(2 * size + 16);
  packets.resize(pcx_pack_row(row, size, complement, packets.data()));
  vector_force_portable(false);
  return packets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes row(data, data + size);
  Bytes back;
  for (bool portable : {false, true}) {
    vector_force_portable(portable);
    Bytes packets(wpg_packed_row_limit(size));
    packets.resize(wpg_pack_row(data, size, packets.data()));
    if (!wpg_decode_row(packets, size, back) || back != row) abort();
    for (int flip : {0, 1}) {
      Bytes runs(8 * size + 8);
      runs.resize(manuscript_row_runs(data, size, flip, runs.data()));
      if (runs != manuscript_runs_pixel_by_pixel(row, flip)) abort();
    }
  }
  vector_force_portable(false);
  if (!pcx_decode_row(pcx_coded(data, size, 0x00), size, back) || back != row) abort();
  if (pcx_coded(data, size, 0x00, true) != pcx_coded(data, size, 0x00)) abort();  // both coders, the same bytes
  if (!pcx_decode_row(pcx_coded(data, size, 0xFF), size, back)) abort();
  for (size_t i = 0; i < size; ++i)
    if (back[i] != static_cast<uint8_t>(~row[i])) abort();
  return 0;
}
