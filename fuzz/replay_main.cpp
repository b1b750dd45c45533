// Runs a fuzz target over files and folders of inputs (the seed corpus and
// the kept crashes), so they also run as ordinary tests without libFuzzer.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int replay_file(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  std::vector<uint8_t> bytes;
  int c;
  while ((c = getc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  fclose(f);
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    struct stat info;
    if (stat(argv[i], &info) != 0) continue;
    if (!S_ISDIR(info.st_mode)) {
      count += replay_file(argv[i]);
      continue;
    }
    DIR* dir = opendir(argv[i]);
    while (dir != nullptr && (errno = 0, true)) {
      const dirent* entry = readdir(dir);
      if (entry == nullptr) break;
      if (entry->d_name[0] != '.') count += replay_file(std::string(argv[i]) + "/" + entry->d_name);
    }
    if (dir != nullptr) closedir(dir);
  }
  printf("%d inputs replayed\n", count);
  return count > 0 ? 0 : 1;
}
