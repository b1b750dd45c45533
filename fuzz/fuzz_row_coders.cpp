// The WPG and PCX row coders with a round trip through their decoders.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "converter/writers/pcx_writer.h"
#include "converter/writers/wpg_writer.h"
#include "fuzz/format_decoders.h"

namespace {

FileBytes coded(int (*code)(const uint8_t*, size_t, FILE*), const uint8_t* row, size_t size) {
  char* buffer = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&buffer, &length);
  if (out == nullptr || !code(row, size, out)) abort();
  fclose(out);
  FileBytes bytes(buffer, buffer + length);
  free(buffer);
  return bytes;
}

int pcx_plain(const uint8_t* row, size_t size, FILE* out) { return pcx_code_row(row, size, 0x00, out); }
int pcx_complemented(const uint8_t* row, size_t size, FILE* out) { return pcx_code_row(row, size, 0xFF, out); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FileBytes row(data, data + size);
  FileBytes back;
  FileBytes packets(wpg_packed_row_limit(size));
  packets.resize(wpg_pack_row(data, size, packets.data()));
  if (!wpg_decode_row(packets, size, back) || back != row) abort();
  if (!pcx_decode_row(coded(pcx_plain, data, size), size, back) || back != row) abort();
  if (!pcx_decode_row(coded(pcx_complemented, data, size), size, back)) abort();
  for (size_t i = 0; i < size; ++i)
    if (back[i] != static_cast<uint8_t>(~row[i])) abort();
  return 0;
}
