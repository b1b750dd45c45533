// Writes the demo icon library SAMPLE.SDR / SAMPLE.SHP: six icons, each a
// 16-byte name (zero-filled) and a 577-byte shape record in PrintMaster's
// layout: bytes per row (11), rows (52), pixels per row (88), one byte of
// unknown use, then 52 rows of 11 bytes, top row first, the most significant
// bit leftmost, a 1 black, and a last byte of unknown use. icopik copies the
// records unread; the web page draws them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int NAME_LENGTH = 16;
constexpr int SHAPE_LENGTH = 577;
constexpr int SHAPE_WIDTH = 88;
constexpr int SHAPE_HEIGHT = 52;
constexpr int ROW_BYTES = SHAPE_WIDTH / 8;
constexpr int HEAD = 4;  // 0x0B, 0x34, 0x58 and a byte of unknown use

bool ink(int icon, int x, int y) {
  const int dx = x - SHAPE_WIDTH / 2, dy = y - SHAPE_HEIGHT / 2;
  switch (icon) {
    case 0: return dx * dx + dy * dy < 400;                                          // DISC
    case 1: return (x / 8 + y / 8) % 2 == 0;                                         // CHECKER
    case 2: return abs(dx) + abs(dy) < 22;                                           // DIAMOND
    case 3: return x < 4 || y < 4 || x >= SHAPE_WIDTH - 4 || y >= SHAPE_HEIGHT - 4;  // FRAME
    case 4: return abs(dx) < 4 || abs(dy) < 4;                                       // CROSS
    default: return (x + y) % 6 < 2;                                                 // HATCH
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_sample_library DIRECTORY\n");
    return 2;
  }
  const char* names[] = {"DISC", "CHECKER", "DIAMOND", "FRAME", "CROSS", "HATCH"};
  const std::string dir = argv[1];
  FILE* sdr = fopen((dir + "/SAMPLE.SDR").c_str(), "wb");
  FILE* shp = fopen((dir + "/SAMPLE.SHP").c_str(), "wb");
  if (sdr == nullptr || shp == nullptr) {
    perror(dir.c_str());
    return 1;
  }
  for (int icon = 0; icon < 6; ++icon) {
    uint8_t name[NAME_LENGTH] = {};
    memcpy(name, names[icon], strlen(names[icon]));
    fwrite(name, 1, sizeof name, sdr);
    uint8_t shape[SHAPE_LENGTH] = {ROW_BYTES, SHAPE_HEIGHT, SHAPE_WIDTH, 0};
    for (int y = 0; y < SHAPE_HEIGHT; ++y)
      for (int x = 0; x < SHAPE_WIDTH; ++x)
        if (ink(icon, x, y)) shape[HEAD + y * ROW_BYTES + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    fwrite(shape, 1, sizeof shape, shp);
  }
  const bool ok = fclose(sdr) == 0 && fclose(shp) == 0;
  return ok ? 0 : 1;
}
