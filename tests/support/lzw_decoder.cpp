#include "tests/support/lzw_decoder.h"

LzwDecoded lzw_decode(const Bytes& stream, int min_code_size) {
  LzwDecoded result;
  const int clear = 1 << min_code_size, end = clear + 1;
  std::vector<int> prefix(4096, -1), suffix(4096, 0), first(4096, 0);
  for (int c = 0; c < clear; ++c) {
    suffix[c] = c;
    first[c] = c;
  }
  int width = min_code_size + 1, next = clear + 2, previous = -1;
  size_t bit = 0;
  const size_t total_bits = stream.size() * 8;
  std::vector<int> string;
  while (bit < total_bits) {
    // A last code may be short: its missing high bits read as zero.
    int code = 0;
    for (int i = 0; i < width && bit < total_bits; ++i, ++bit)
      code |= ((stream[bit / 8] >> (bit % 8)) & 1) << i;
    if (code == clear) {
      ++result.clear_codes;
      width = min_code_size + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) {
      result.ended = true;
      if (total_bits - bit >= 8) result.error = "bytes after the end code";
      return result;
    }
    if (result.clear_codes == 0) {
      result.error = "stream does not start with a clear code";
      return result;
    }
    if (code > next || (code == next && previous < 0)) {
      result.error = "code " + std::to_string(code) + " beyond the table (next " + std::to_string(next) + ")";
      return result;
    }
    if (previous >= 0 && next < 4096) {
      prefix[next] = previous;
      suffix[next] = code == next ? first[previous] : first[code];
      first[next] = first[previous];
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
    string.clear();
    for (int c = code; c >= 0; c = prefix[c]) string.push_back(suffix[c]);
    result.pixels.insert(result.pixels.end(), string.rbegin(), string.rend());
    previous = code;
  }
  result.error = "no end code";
  return result;
}
