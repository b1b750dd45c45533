// Decodes a Lotus Manuscript BIT or RLE file to PBM on standard output, for
// the README's pictures: no public tool reads these formats. The files hold
// no pixel width, so it is given.
//
// usage: manuscript_to_pbm FILE WIDTH > OUT.pbm
#include <cstdio>
#include <cstdlib>

#include "tests/support/format_decoders.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: manuscript_to_pbm FILE WIDTH\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (in == nullptr) {
    perror(argv[1]);
    return 1;
  }
  Bytes file;
  int c;
  while ((c = getc(in)) != EOF) file.push_back(static_cast<uint8_t>(c));
  fclose(in);
  const DecodedPicture picture = decode_manuscript(file, atoi(argv[2]));
  if (!picture.error.empty()) {
    fprintf(stderr, "%s: %s\n", argv[1], picture.error.c_str());
    return 1;
  }
  printf("P4\n%d %d\n", picture.width, picture.height);
  fwrite(picture.rows.data(), 1, picture.rows.size(), stdout);
  return 0;
}
