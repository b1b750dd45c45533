// Draws the demo picture and writes it as an ART file: an asymmetric
// figure of odd width (so rows carry their filler byte), with a frame,
// a filled disc, a ring, a diagonal hatch and a large letter F, so a
// flipped, shifted or inverted conversion shows at once.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int WIDTH = 203;
constexpr int HEIGHT = 150;

bool is_ink(int x, int y) {
  if (x < 3 || y < 3 || x >= WIDTH - 3 || y >= HEIGHT - 3) return true;  // frame
  const int dx = x - 150, dy = y - 55;
  const int d2 = dx * dx + dy * dy;
  if (d2 < 30 * 30 && d2 > 24 * 24) return true;                                 // ring
  if (d2 < 12 * 12) return true;                                                 // disc inside it
  if (x >= 20 && x < 32 && y >= 20 && y < 130) return true;                      // F: stem
  if (x >= 20 && x < 90 && y >= 20 && y < 32) return true;                       // F: top bar
  if (x >= 20 && x < 70 && y >= 68 && y < 78) return true;                       // F: middle bar
  if (y > 100 && y < 140 && x > 110 && x < 190 && (x + y) % 9 < 2) return true;  // hatch
  return false;
}

void put_word(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_sample OUT.art\n");
    return 2;
  }
  std::vector<uint8_t> art;
  put_word(art, 0);       // must be 0
  put_word(art, WIDTH);   // width
  put_word(art, 0);       // not used
  put_word(art, HEIGHT);  // height
  const int row_length = (WIDTH + 7) / 8;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int byte = 0; byte < row_length; ++byte) {
      uint8_t bits = 0xFF;  // stored 1 is paper, 0 is ink
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        if (x < WIDTH && is_ink(x, y)) bits = static_cast<uint8_t>(bits & ~(0x80 >> bit));
      }
      art.push_back(bits);
    }
    if (row_length % 2 != 0) art.push_back(0x00);  // filler
  }
  FILE* out = fopen(argv[1], "wb");
  if (out == nullptr || fwrite(art.data(), 1, art.size(), out) != art.size() || fclose(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
