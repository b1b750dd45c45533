#include "tests/support/format_decoders.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

struct Reader {
  const Bytes& file;
  size_t at = 0;
  bool ok = true;
  explicit Reader(const Bytes& f, size_t start = 0) : file(f), at(start) {}
  bool has(size_t n) const { return ok && at + n <= file.size(); }
  unsigned u8() {
    if (!has(1)) return ok = false, 0u;
    return file[at++];
  }
  unsigned le16() {
    unsigned lo = u8();
    return lo | u8() << 8;
  }
  unsigned be16() {
    unsigned hi = u8();
    return hi << 8 | u8();
  }
  unsigned long le32() {
    unsigned long lo = le16();
    return lo | static_cast<unsigned long>(le16()) << 16;
  }
};

size_t row_length_of(int width) { return (static_cast<size_t>(width) + 7) / 8; }

// Makes 1 black if `one_is_white`, then clears the pixels beyond the width.
void finish_rows(DecodedPicture& p, bool one_is_white) {
  const size_t length = row_length_of(p.width);
  if (length == 0) return;
  const uint8_t mask = static_cast<uint8_t>(0xFF << (8 * length - static_cast<size_t>(p.width)));
  for (size_t y = 0; y < static_cast<size_t>(p.height); ++y) {
    uint8_t* row = p.rows.data() + y * length;
    if (one_is_white)
      for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    row[length - 1] = static_cast<uint8_t>(row[length - 1] & mask);
  }
}

DecodedPicture failed(const char* why) {
  DecodedPicture p;
  p.error = why;
  return p;
}

}  // namespace

bool wpg_decode_row(const Bytes& packets, size_t row_length, Bytes& row) {
  row.clear();
  Reader r(packets);
  while (r.ok && r.at < packets.size()) {
    const unsigned op = r.u8();
    size_t count;
    unsigned value = 0;
    bool literal = false;
    if (op == 0x00) return false;  // a repeat is not part of a row
    if (op < 0x80) {
      count = op;
      literal = true;
    } else if (op == 0x80) {
      count = r.u8();
      value = 0xFF;
      if (count < 2) return false;  // the writer never codes a run of one
    } else {
      count = op & 0x7F;
      value = r.u8();
      if (count < 2 || value == 0xFF) return false;
    }
    if (!r.ok || row.size() + count > row_length) return false;
    for (size_t i = 0; i < count; ++i) row.push_back(static_cast<uint8_t>(literal ? r.u8() : value));
  }
  return r.ok && row.size() == row_length;
}

DecodedPicture decode_wpg(const Bytes& f) {
  static const uint8_t prefix[16] = {0xFF, 'W', 'P', 'C', 16, 0, 0, 0, 1, 0x16, 1, 0, 0, 0, 0, 0};
  if (f.size() < 42) return failed("too short");
  for (int i = 0; i < 16; ++i)
    if (f[static_cast<size_t>(i)] != prefix[i]) return failed("bad prefix");
  Reader r(f, 16);
  if (r.u8() != 0x0F || r.u8() != 6 || r.u8() != 1 || r.u8() != 0) return failed("bad start record");
  r.le16();
  r.le16();
  if (r.u8() != 0x0B || r.u8() != 0xFF) return failed("bad bitmap head");
  const unsigned high = r.le16(), low = r.le16();
  if (!(high & 0x8000)) return failed("bitmap head not long");
  const size_t length = (static_cast<size_t>(high & 0x7FFF) << 16) | low;
  if (30 + length + 2 != f.size() || f[f.size() - 2] != 0x10 || f[f.size() - 1] != 0)
    return failed("bad record lengths");
  DecodedPicture p;
  p.width = static_cast<int>(r.le16());
  p.height = static_cast<int>(r.le16());
  if (r.le16() != 1) return failed("not 1 bit");
  r.le16();
  r.le16();
  const size_t row_length = row_length_of(p.width), end = 30 + length;
  Bytes current, previous;
  int rows = 0;
  while (r.ok && r.at < end) {
    const unsigned op = r.u8();
    if (op == 0x00) {
      const unsigned n = r.u8();
      if (!current.empty() || rows == 0 || n == 0) return failed("misplaced repeat");
      for (unsigned i = 0; i < n; ++i, ++rows) p.rows.insert(p.rows.end(), previous.begin(), previous.end());
      continue;
    }
    // Collect this packet, then let the row decoder judge it.
    const size_t start = r.at - 1;
    if (op < 0x80)
      r.at += op;
    else
      r.at += 1;
    if (r.at > end) return failed("packet past the record");
    Bytes packet(f.begin() + static_cast<long>(start), f.begin() + static_cast<long>(r.at));
    Bytes bytes;
    const size_t count = op < 0x80 ? op : (op == 0x80 ? f[start + 1] : (op & 0x7Fu));
    if (!wpg_decode_row(packet, count, bytes) || current.size() + count > row_length) return failed("bad packet");
    current.insert(current.end(), bytes.begin(), bytes.end());
    if (current.size() == row_length) {
      p.rows.insert(p.rows.end(), current.begin(), current.end());
      previous.swap(current);
      current.clear();
      ++rows;
    }
  }
  if (!current.empty() || rows != p.height) return failed("wrong row count");
  finish_rows(p, true);
  return p;
}

DecodedPicture decode_tiff(const Bytes& f) {
  Reader r(f);
  if (r.u8() != 'I' || r.u8() != 'I' || r.le16() != 42 || r.le32() != 8 || r.le16() != 10) return failed("bad header");
  unsigned long width = 0, height = 0, strip = 0, count = 0, photometric = 9, compression = 9;
  unsigned long xres = 0, yres = 0, rows_per_strip = 0;
  for (int i = 0; i < 10; ++i) {
    const unsigned tag = r.le16(), type = r.le16();
    if (r.le32() != 1) return failed("count not 1");
    unsigned long value = type == 3 ? r.le16() : r.le32();
    if (type == 3) r.le16();
    switch (tag) {
      case 256: width = value; break;
      case 257: height = value; break;
      case 259: compression = value; break;
      case 262: photometric = value; break;
      case 273: strip = value; break;
      case 278: rows_per_strip = value; break;
      case 279: count = value; break;
      case 282: xres = value; break;
      case 283: yres = value; break;
      default: break;
    }
  }
  if (!r.ok || r.le32() != 0) return failed("bad directory");
  const size_t row_length = row_length_of(static_cast<int>(width));
  if (compression != 1 || photometric != 0 || strip != 134 || count != height * row_length || rows_per_strip != height)
    return failed("bad fields");
  if (xres != 134 + count || yres != 142 + count || f.size() != 150 + count) return failed("bad layout");
  DecodedPicture p;
  p.width = static_cast<int>(width);
  p.height = static_cast<int>(height);
  p.rows.assign(f.begin() + 134, f.begin() + static_cast<long>(134 + count));
  finish_rows(p, false);
  return p;
}

ManuscriptFile read_manuscript(const Bytes& f) {
  ManuscriptFile m;
  Reader r(f);
  m.letter = static_cast<char>(r.u8());
  m.x_density = static_cast<int>(r.le16());
  m.y_density = static_cast<int>(r.le16());
  m.height = static_cast<int>(r.le16());
  m.row_length = static_cast<int>(r.le16());
  const size_t row_length = static_cast<size_t>(m.row_length);
  if (!r.ok) return m.error = "shorter than the header", m;
  if (m.letter != 'B' && m.letter != 'R') return m.error = "unknown format letter", m;
  for (int y = 0; y < m.height; ++y) {
    if (m.letter == 'B') {
      if (!r.has(row_length)) return m.error = "row " + std::to_string(y) + " missing", m;
      m.rows.insert(m.rows.end(), f.begin() + static_cast<long>(r.at),
                    f.begin() + static_cast<long>(r.at + row_length));
      r.at += row_length;
      continue;
    }
    Bytes row(row_length, 0);
    size_t x = 0, previous = 0;
    bool previous_black = false;
    while (x < 8 * row_length) {
      const unsigned run = r.u8();
      if (!r.ok) return m.error = "row " + std::to_string(y) + " ends early", m;
      const bool black = (run & 0x80) != 0;
      const size_t n = (run & 0x7F) == 0 ? 128 : (run & 0x7F);
      if (x > 0 && black == previous_black && previous != 128) m.needless_split = true;
      if (x + n > 8 * row_length) return m.error = "run crosses the end of row " + std::to_string(y), m;
      if (black)
        for (size_t i = x; i < x + n; ++i) row[i / 8] = static_cast<uint8_t>(row[i / 8] | (0x80 >> (i % 8)));
      x += n;
      previous = n;
      previous_black = black;
    }
    m.rows.insert(m.rows.end(), row.begin(), row.end());
  }
  if (r.at != f.size()) m.error = "bytes after the last row";
  return m;
}

DecodedPicture decode_manuscript(const Bytes& f, int width) {
  const ManuscriptFile m = read_manuscript(f);
  if (!m.error.empty()) return failed("not a BIT or RLE file");
  if (static_cast<size_t>(m.row_length) != row_length_of(width)) return failed("bad header");
  DecodedPicture p;
  p.width = width;
  p.height = m.height;
  p.rows = m.rows;
  finish_rows(p, false);
  return p;
}

DecodedPicture decode_img(const Bytes& f) {
  Reader r(f);
  if (r.be16() != 1 || r.be16() != 8 || r.be16() != 1 || r.be16() != 2) return failed("bad header");
  r.be16();
  r.be16();
  DecodedPicture p;
  p.width = static_cast<int>(r.be16());
  p.height = static_cast<int>(r.be16());
  const size_t row_length = row_length_of(p.width);
  for (int y = 0; y < p.height; ++y) {
    size_t got = 0;
    while (got < row_length) {
      if (r.u8() != 0x80) return failed("not a bit string");
      const size_t n = r.u8();
      if (!r.has(n) || n == 0 || got + n > row_length) return failed("bad item");
      p.rows.insert(p.rows.end(), f.begin() + static_cast<long>(r.at), f.begin() + static_cast<long>(r.at + n));
      r.at += n;
      got += n;
    }
  }
  if (r.at != f.size()) return failed("bytes after the rows");
  finish_rows(p, false);
  return p;
}

bool lzw_decode_stream(const Bytes& stream, int min_code_size, std::vector<int>& pixels) {
  LzwDecoded decoded = lzw_decode(stream, min_code_size);
  pixels = decoded.pixels;
  return decoded.error.empty() && decoded.ended;
}

DecodedPicture decode_gif(const Bytes& f) {
  static const uint8_t head[6] = {'G', 'I', 'F', '8', '7', 'a'};
  if (f.size() < 32) return failed("too short");
  for (int i = 0; i < 6; ++i)
    if (f[static_cast<size_t>(i)] != head[i]) return failed("bad signature");
  Reader r(f, 6);
  DecodedPicture p;
  p.width = static_cast<int>(r.le16());
  p.height = static_cast<int>(r.le16());
  if (r.u8() != 0x80 || r.u8() != 0 || r.u8() != 0) return failed("bad screen");
  for (unsigned expected : {0u, 0u, 0u, 255u, 255u, 255u})
    if (r.u8() != expected) return failed("bad colours");
  if (r.u8() != 0x2C || r.le16() != 0 || r.le16() != 0 || r.le16() != static_cast<unsigned>(p.width) ||
      r.le16() != static_cast<unsigned>(p.height) || r.u8() != 0 || r.u8() != 2)
    return failed("bad image descriptor");
  Bytes stream;
  for (;;) {
    const size_t n = r.u8();
    if (!r.ok) return failed("no terminator");
    if (n == 0) break;
    if (!r.has(n)) return failed("short sub-block");
    stream.insert(stream.end(), f.begin() + static_cast<long>(r.at), f.begin() + static_cast<long>(r.at + n));
    r.at += n;
    if (n != 255 && r.has(1) && f[r.at] != 0) return failed("short sub-block before the last");
  }
  if (r.u8() != 0x3B || r.at != f.size()) return failed("bad trailer");
  std::vector<int> pixels;
  if (!stream.empty() && !lzw_decode_stream(stream, 2, pixels)) return failed("bad code stream");
  if (pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) return failed("wrong pixel count");
  const size_t row_length = row_length_of(p.width);
  p.rows.assign(row_length * static_cast<size_t>(p.height), 0);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const size_t y = i / static_cast<size_t>(p.width), x = i % static_cast<size_t>(p.width);
    if (pixels[i] > 1) return failed("pixel beyond the colour table");
    if (pixels[i] == 0)
      p.rows[y * row_length + x / 8] = static_cast<uint8_t>(p.rows[y * row_length + x / 8] | (0x80 >> (x % 8)));
  }
  return p;
}

bool pcx_decode_row(const Bytes& packets, size_t row_length, Bytes& row) {
  row.clear();
  Reader r(packets);
  while (r.ok && r.at < packets.size()) {
    const unsigned c = r.u8();
    if ((c & 0xC0) == 0xC0) {
      const size_t n = c & 0x3F;
      const unsigned v = r.u8();
      if (!r.ok || n == 0 || row.size() + n > row_length) return false;
      row.insert(row.end(), n, static_cast<uint8_t>(v));
    } else {
      if (row.size() + 1 > row_length) return false;
      row.push_back(static_cast<uint8_t>(c));
    }
  }
  return r.ok && row.size() == row_length;
}

DecodedPicture decode_pcx(const Bytes& f) {
  if (f.size() < 128) return failed("too short");
  Reader r(f);
  if (r.u8() != 0x0A || r.u8() != 5 || r.u8() != 1 || r.u8() != 1 || r.le16() != 0 || r.le16() != 0)
    return failed("bad header");
  DecodedPicture p;
  p.width = static_cast<int>((r.le16() + 1) & 0xFFFF);
  p.height = static_cast<int>((r.le16() + 1) & 0xFFFF);
  const size_t row_length = row_length_of(p.width);
  if (f[65] != 1 || (f[66] | f[67] << 8) != static_cast<int>(row_length)) return failed("bad planes or line length");
  r.at = 128;
  for (int y = 0; y < p.height; ++y) {
    size_t got = 0;
    while (got < row_length) {
      const unsigned c = r.u8();
      if (!r.ok) return failed("short row");
      size_t n = 1;
      unsigned v = c;
      if ((c & 0xC0) == 0xC0) {
        n = c & 0x3F;
        v = r.u8();
      }
      if (!r.ok || n == 0 || got + n > row_length) return failed("run crosses the row end");
      p.rows.insert(p.rows.end(), n, static_cast<uint8_t>(v));
      got += n;
    }
  }
  if (r.at != f.size()) return failed("bytes after the rows");
  finish_rows(p, true);
  return p;
}

DecodedPicture decode_png(const Bytes& f) {
  static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, f.begin())) return failed("png: no signature");
  DecodedPicture p;
  Bytes compressed;
  bool seen_header = false, seen_end = false;
  Reader r(f, 8);
  while (r.has(12) && !seen_end) {
    const size_t length = static_cast<size_t>(r.be16()) << 16 | r.be16();
    const size_t start = r.at;
    if (!r.has(4 + length + 4)) return failed("png: chunk runs past the end");
    const std::string type(f.begin() + static_cast<long>(start), f.begin() + static_cast<long>(start + 4));
    const uLong crc = crc32(0L, f.data() + start, static_cast<uInt>(4 + length));
    Reader tail(f, start + 4 + length);
    if ((static_cast<uLong>(tail.be16()) << 16 | tail.be16()) != crc) return failed("png: bad CRC");
    Reader data(f, start + 4);
    if (type == "IHDR") {
      p.width = static_cast<int>(data.be16() << 16 | data.be16());
      p.height = static_cast<int>(data.be16() << 16 | data.be16());
      if (length != 13 || data.u8() != 1 || data.u8() != 0 || data.u8() != 0 || data.u8() != 0 || data.u8() != 0)
        return failed("png: not a plain 1-bit grey image");
      seen_header = true;
    } else if (type == "IDAT") {
      if (length > 65536) return failed("png: IDAT over 64 KB");
      compressed.insert(compressed.end(), f.begin() + static_cast<long>(start + 4),
                        f.begin() + static_cast<long>(start + 4 + length));
    } else if (type == "IEND") {
      seen_end = true;
    }
    r.at = start + 4 + length + 4;
  }
  if (!seen_header || !seen_end) return failed("png: IHDR or IEND missing");
  const size_t length = row_length_of(p.width);
  Bytes lines((length + 1) * static_cast<size_t>(p.height) + 1);
  uLongf size = static_cast<uLongf>(lines.size());
  if (uncompress(lines.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK)
    return failed("png: image data does not inflate");
  if (size != lines.size() - 1) return failed("png: wrong amount of image data");
  const uint8_t mask = static_cast<uint8_t>(0xFF << (8 * length - static_cast<size_t>(p.width)));
  for (size_t y = 0; y < static_cast<size_t>(p.height); ++y) {
    const uint8_t* line = lines.data() + y * (length + 1);
    if (line[0] != 0) return failed("png: a row filter other than none");
    if ((line[length] & static_cast<uint8_t>(~mask)) != 0) return failed("png: bits beyond the width are not 0");
    p.rows.insert(p.rows.end(), line + 1, line + 1 + length);
  }
  finish_rows(p, true);  // grey PNG stores 0 as black
  return p;
}

LzwDecoded lzw_decode(const Bytes& stream, int min_code_size) {
  LzwDecoded result;
  const int clear = 1 << min_code_size, end = clear + 1;
  std::vector<int> prefix(4096, -1), suffix(4096, 0), first(4096, 0);
  const auto at = [](int code) { return static_cast<size_t>(code); };  // codes are never negative here
  for (int c = 0; c < clear; ++c) {
    suffix[at(c)] = c;
    first[at(c)] = c;
  }
  int width = min_code_size + 1, next = clear + 2, previous = -1;
  size_t bit = 0;
  const size_t total_bits = stream.size() * 8;
  std::vector<int> string;
  while (bit < total_bits) {
    // A last code may be short: its missing high bits read as zero.
    int code = 0;
    for (int i = 0; i < width && bit < total_bits; ++i, ++bit) code |= ((stream[bit / 8] >> (bit % 8)) & 1) << i;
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
      prefix[at(next)] = previous;
      suffix[at(next)] = code == next ? first[at(previous)] : first[at(code)];
      first[at(next)] = first[at(previous)];
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
    string.clear();
    for (int c = code; c >= 0; c = prefix[at(c)]) string.push_back(suffix[at(c)]);
    result.pixels.insert(result.pixels.end(), string.rbegin(), string.rend());
    previous = code;
  }
  result.error = "no end code";
  return result;
}

Bytes manuscript_runs_pixel_by_pixel(const Bytes& row, int flip) {
  Bytes out;
  const size_t total = 8 * row.size();
  for (size_t p = 0; p < total;) {
    const int colour = (row[p / 8] >> (7 - p % 8)) & 1;
    size_t n = 0;
    while (p < total && n < 128 && ((row[p / 8] >> (7 - p % 8)) & 1) == colour) ++p, ++n;
    out.push_back(static_cast<uint8_t>(((colour ^ flip) ? 0x80 : 0) | (n & 0x7F)));
  }
  return out;
}

namespace {

// One path's data into the pixels it covers by the even-odd or the nonzero
// rule, through the windings its vertical edges (down +1, up -1) add along
// each row.
std::string svg_fill_path(const std::string& data, int width, int height, bool nonzero, std::vector<uint8_t>& inside) {
  std::vector<int> windings(static_cast<size_t>(width + 1) * static_cast<size_t>(height), 0);
  long x = 0, y = 0, start_x = 0, start_y = 0;
  bool open = false;
  const auto vertical = [&](long to_y) {
    if (x < 0 || x > width || std::min(y, to_y) < 0 || std::max(y, to_y) > height) return false;
    for (long row = std::min(y, to_y); row < std::max(y, to_y); ++row)
      windings[static_cast<size_t>(row) * static_cast<size_t>(width + 1) + static_cast<size_t>(x)] += to_y > y ? 1 : -1;
    return true;
  };
  for (size_t at = 0; at < data.size();) {
    const char command = data[at++];
    char* end = nullptr;
    const auto number = [&]() {
      const long value = strtol(data.c_str() + at, &end, 10);
      if (end == data.c_str() + at) throw std::runtime_error("no number after " + std::string(1, command));
      at = static_cast<size_t>(end - data.c_str());
      return value;
    };
    try {
      if (command == 'M') {
        if (open) return "a subpath left open";
        x = start_x = number();
        if (at >= data.size() || data[at++] != ' ') return "no blank between M's numbers";
        y = start_y = number();
        open = true;
      } else if (command == 'h' && open) {
        x += number();
      } else if (command == 'v' && open) {
        const long to_y = y + number();
        if (!vertical(to_y)) return "an edge off the picture";
        y = to_y;
      } else if (command == 'z' && open) {
        if (x != start_x && y != start_y) return "a closing edge off the grid";
        if (x == start_x && !vertical(start_y)) return "an edge off the picture";
        y = start_y;
        open = false;
      } else {
        return std::string("unexpected '") + command + "' in the path data";
      }
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  if (open) return "a subpath left open";
  for (int row = 0; row < height; ++row) {
    int winding = 0;
    for (int column = 0; column < width; ++column) {
      winding += windings[static_cast<size_t>(row) * static_cast<size_t>(width + 1) + static_cast<size_t>(column)];
      inside[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
          nonzero ? winding != 0 : (winding & 1) != 0;
    }
  }
  return "";
}

}  // namespace

DecodedPicture decode_svg_outlines(const Bytes& file, bool nonzero) {
  DecodedPicture p;
  const std::string text(file.begin(), file.end());
  const size_t box = text.find("viewBox=\"0 0 ");
  if (box == std::string::npos || sscanf(text.c_str() + box, "viewBox=\"0 0 %d %d\"", &p.width, &p.height) != 2) {
    p.error = "no viewBox";
    return p;
  }
  const size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  std::vector<uint8_t> black(count, text.find("<rect ") != std::string::npos ? 1 : 0), inside(count);
  for (size_t at = text.find("<path "); at != std::string::npos; at = text.find("<path ", at + 1)) {
    const size_t tag_end = text.find("/>", at), d = text.find(" d=\"", at);
    if (tag_end == std::string::npos || d == std::string::npos || d > tag_end) {
      p.error = "a path without data";
      return p;
    }
    const std::string head = text.substr(at, d - at);
    const bool fills_black = head.find("fill=\"black\"") != std::string::npos;
    if (!fills_black && head.find("fill=\"white\"") == std::string::npos) {
      p.error = "a path neither black nor white";
      return p;
    }
    if (head.find("fill-rule=\"evenodd\"") == std::string::npos) {
      p.error = "a path without the even-odd rule";
      return p;
    }
    const size_t data_end = text.find('"', d + 4);
    p.error = svg_fill_path(text.substr(d + 4, data_end - d - 4), p.width, p.height, nonzero, inside);
    if (!p.error.empty()) return p;
    for (size_t i = 0; i < count; ++i)
      if (inside[i]) black[i] = fills_black ? 1 : 0;
  }
  const size_t row_length = (static_cast<size_t>(p.width) + 7) / 8;
  p.rows.assign(row_length * static_cast<size_t>(p.height), 0);
  for (size_t i = 0; i < count; ++i)
    if (black[i]) {
      const size_t row = i / static_cast<size_t>(p.width), column = i % static_cast<size_t>(p.width);
      p.rows[row * row_length + column / 8] |= static_cast<uint8_t>(0x80 >> (column % 8));
    }
  return p;
}
