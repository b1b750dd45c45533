// Times pubcvt against the tools a user would pick instead, side by side in
// one run: every command of a round runs once before the next round starts,
// and each figure is the median of the rounds. Also measures the floor (a
// plain 8192-byte-block copy of the ART file) and the batch case of many
// small pictures, one process per file.
//
// usage: bench WORKDIR PUBCVT [ROUNDS] [BATCH_FILES]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Picture {
  std::string name;  // files NAME.art and NAME.pbm in the work directory
  int width, height;
};

struct Command {
  std::string label;  // "pubcvt" or the peer's name
  std::vector<std::string> argv;
  std::string stdin_file;   // empty: none
  std::string stdout_file;  // empty: /dev/null
  std::string output;       // the file it writes, removed before each run
};

struct Measure {
  std::vector<double> seconds;
  long max_rss_kb = 0;
  long output_bytes = 0;  // the size of what the last run wrote
  bool failed = false;
};

std::string work;

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool tool_exists(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs one command in the work directory; returns false when it failed.
// With `settle`, the dirty pages of earlier outputs are written back first,
// so that no command pays for the one before it.
bool run_once(const Command& c, double& seconds, long& rss_kb, long& blocks_read, bool settle) {
  // Emptying a large output of the round before would be charged to this run.
  if (!c.output.empty()) unlink((work + "/" + c.output).c_str());
  if (settle) sync();
  const double start = now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(126);
    const int in = c.stdin_file.empty() ? open("/dev/null", O_RDONLY) : open(c.stdin_file.c_str(), O_RDONLY);
    const int out = c.stdout_file.empty() ? open("/dev/null", O_WRONLY)
                                          : open(c.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : c.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage;
  wait4(pid, &status, 0, &usage);
  seconds = now() - start;
  rss_kb = usage.ru_maxrss;
  blocks_read = usage.ru_inblock;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A run that had to read from the disk is made again (a few times at most):
// the kernel's memory monitor pages out files it takes for cold, even one in
// use, and a figure should not depend on when it last did so.
bool run(const Command& c, double& seconds, long& rss_kb, bool settle = true) {
  long blocks_read = 0;
  bool ok = run_once(c, seconds, rss_kb, blocks_read, settle);
  for (int again = 0; ok && blocks_read > 0 && again < 5; ++again)
    ok = run_once(c, seconds, rss_kb, blocks_read, settle);
  return ok;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// --- pictures ---------------------------------------------------------------

// A clip-art-like tile: outlines, a filled disc, hatching, lettering bars.
bool clip_art_ink(int x, int y) {
  const int tx = x % 250, ty = y % 200;
  if (tx < 2 || ty < 2) return true;
  const int dx = tx - 170, dy = ty - 70, d2 = dx * dx + dy * dy;
  if ((d2 < 45 * 45 && d2 > 38 * 38) || d2 < 15 * 15) return true;
  if (tx > 20 && tx < 34 && ty > 20 && ty < 160) return true;
  if (tx > 20 && tx < 100 && ((ty > 20 && ty < 34) || (ty > 80 && ty < 92))) return true;
  return ty > 130 && ty < 185 && tx > 120 && tx < 235 && (tx + ty) % 11 < 2;
}

void write_picture(const Picture& p, bool noise, unsigned seed) {
  const size_t row_length = (static_cast<size_t>(p.width) + 7) / 8;
  const size_t art_row = row_length + (row_length % 2);
  FILE* art = fopen((work + "/" + p.name + ".art").c_str(), "wb");
  FILE* pbm = fopen((work + "/" + p.name + ".pbm").c_str(), "wb");
  const uint8_t header[8] = {0, 0, static_cast<uint8_t>(p.width),  static_cast<uint8_t>(p.width >> 8),
                             0, 0, static_cast<uint8_t>(p.height), static_cast<uint8_t>(p.height >> 8)};
  fwrite(header, 1, 8, art);
  fprintf(pbm, "P4\n%d %d\n", p.width, p.height);
  std::mt19937 random(seed);
  std::vector<uint8_t> ink(row_length), stored(art_row, 0);
  for (int y = 0; y < p.height; ++y) {
    for (size_t i = 0; i < row_length; ++i) {
      uint8_t bits = 0;
      if (noise) {
        bits = static_cast<uint8_t>(random());
      } else {
        for (int b = 0; b < 8; ++b) {
          const int x = static_cast<int>(i * 8) + b;
          if (x < p.width && clip_art_ink(x, y)) bits = static_cast<uint8_t>(bits | (0x80 >> b));
        }
      }
      if (i + 1 == row_length && p.width % 8) bits = static_cast<uint8_t>(bits & (0xFF << (8 - p.width % 8)));
      ink[i] = bits;
      stored[i] = static_cast<uint8_t>(~bits);  // ART stores ink as 0
    }
    fwrite(ink.data(), 1, row_length, pbm);
    fwrite(stored.data(), 1, art_row, art);
  }
  fclose(art);
  fclose(pbm);
}

// --- commands ---------------------------------------------------------------

struct FormatInfo {
  const char* extension;
  std::vector<Command> (*peers)(const std::string& name, const std::string& out);
};

const char IMAGEMAGICK[] = "/usr/bin/convert-im6.q16";

Command netpbm(const char* tool, std::vector<std::string> options, const std::string& name, const std::string& out) {
  Command c{tool, {tool}, name + ".pbm", out, out};
  c.argv.insert(c.argv.end(), options.begin(), options.end());
  return c;
}

Command imagemagick(const std::string& name, const std::string& out) {
  return {"convert", {IMAGEMAGICK, name + ".pbm", out}, "", "", out};
}

std::vector<Command> no_peers(const std::string&, const std::string&) { return {}; }
std::vector<Command> tiff_peers(const std::string& n, const std::string& o) {
  return {netpbm("pamtotiff", {}, n, o), imagemagick(n, o)};
}
std::vector<Command> gif_peers(const std::string& n, const std::string& o) {
  return {netpbm("pamtogif", {}, n, o), imagemagick(n, o)};
}
std::vector<Command> pcx_peers(const std::string& n, const std::string& o) {
  return {netpbm("ppmtopcx", {}, n, o), imagemagick(n, o)};
}
std::vector<Command> img_peers(const std::string& n, const std::string& o) { return {netpbm("pbmtogem", {}, n, o)}; }
std::vector<Command> png_peers(const std::string& n, const std::string& o) {
  return {netpbm("pnmtopng", {}, n, o), imagemagick(n, o)};
}

const FormatInfo FORMATS[] = {
    {"wpg", no_peers},  {"tif", tiff_peers}, {"bit", no_peers},  {"rle", no_peers},
    {"img", img_peers}, {"gif", gif_peers},  {"pcx", pcx_peers}, {"png", png_peers},
};

std::string pubcvt_path;

Command pubcvt(const std::string& name, const char* extension) {
  const std::string out = "OUT_" + name + "." + extension;
  return {"pubcvt", {pubcvt_path, name, out}, "", "", out};
}

std::string format_seconds(double s) {
  char text[32];
  snprintf(text, sizeof text, s < 0.1 ? "%.4f" : "%.3f", s);
  return text;
}

// The floor of a coded format: reading the ART file and writing a file of
// the output's size, both in 8192-byte blocks, as pubcvt's streams do.
int read_and_write_floor(const char* art, const char* out, long bytes) {
  FILE* in = fopen(art, "rb");
  FILE* written = fopen(out, "wb");
  if (in == nullptr || written == nullptr) return 1;
  static char block[8192];
  setvbuf(in, nullptr, _IONBF, 0);
  setvbuf(written, nullptr, _IONBF, 0);
  while (fread(block, 1, sizeof block, in) == sizeof block) {}
  for (long left = bytes; left > 0; left -= static_cast<long>(sizeof block)) {
    const size_t n = left < static_cast<long>(sizeof block) ? static_cast<size_t>(left) : sizeof block;
    if (fwrite(block, 1, n, written) != n) return 1;
  }
  return fclose(in) == 0 && fclose(written) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--floor") return read_and_write_floor(argv[2], argv[3], atol(argv[4]));
  if (argc < 3) {
    fprintf(stderr, "usage: bench WORKDIR PUBCVT [ROUNDS] [BATCH_FILES]\n");
    return 2;
  }
  work = argv[1];
  pubcvt_path = argv[2];
  const int rounds = argc > 3 ? atoi(argv[3]) : 5;
  const int batch_files = argc > 4 ? atoi(argv[4]) : 2000;
  mkdir(work.c_str(), 0755);

  char self[4096];
  if (realpath(argv[0], self) == nullptr) return 2;
  const std::vector<Picture> pictures = {
      {"clip16", 4000, 4000}, {"clip256", 16000, 16000}, {"noise16", 4000, 4000}, {"noise256", 16000, 16000}};
  fprintf(stderr, "making pictures...\n");
  for (size_t i = 0; i < pictures.size(); ++i)
    write_picture(pictures[i], pictures[i].name.rfind("noise", 0) == 0, i < 2 ? 1u : 2u);

  // Every command, keyed by picture, format (or "copy") and label.
  struct Entry {
    std::string picture, format;
    Command command;
    Measure measure;
  };
  std::vector<Entry> entries;
  std::vector<std::string> missing;
  for (const Picture& p : pictures) {
    entries.push_back(
        {p.name, "copy", {"dd", {"dd", "if=" + p.name + ".art", "of=copy.out", "bs=8192"}, "", "", "copy.out"}, {}});
    entries.push_back({p.name, "copy", {"cat", {"cat", p.name + ".art"}, "", "copy.out", "copy.out"}, {}});
    for (const FormatInfo& f : FORMATS) {
      const Command mine = pubcvt(p.name, f.extension);
      entries.push_back({p.name, f.extension, mine, {}});
      // A first, untimed run gives the output's size for the floor.
      double seconds;
      long rss;
      run(mine, seconds, rss, false);
      struct stat info;
      const long size = stat((work + "/" + mine.output).c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
      entries.push_back(
          {p.name,
           f.extension,
           {"floor", {self, "--floor", p.name + ".art", "FLOOR.out", std::to_string(size)}, "", "", "FLOOR.out"},
           {}});
      for (Command& peer : f.peers(p.name, "PEER_" + p.name + "." + f.extension)) {
        if (!tool_exists(peer.argv[0])) {
          missing.push_back(peer.argv[0]);
          continue;
        }
        entries.push_back({p.name, f.extension, peer, {}});
      }
    }
  }
  // After a long peer the next command here runs slower for a while (it
  // reads part of its input from the disk again, and its pages come slowly),
  // which should fall on none of the quick commands set against each other:
  // pubcvt, its floor and the copy. Each round runs them first, each once
  // untimed right before its timed run, and then the peers.
  const auto quick = [](const Entry& e) {
    return e.command.label == "pubcvt" || e.command.label == "floor" || e.format == "copy";
  };
  for (int round = 1; round <= rounds; ++round) {
    fprintf(stderr, "round %d of %d\n", round, rounds);
    for (const bool quick_pass : {true, false})
      for (Entry& e : entries) {
        if (e.measure.failed || quick(e) != quick_pass) continue;
        double seconds;
        long rss;
        if ((quick_pass && !run(e.command, seconds, rss)) || !run(e.command, seconds, rss)) {
          e.measure.failed = true;
          continue;
        }
        e.measure.seconds.push_back(seconds);
        e.measure.max_rss_kb = std::max(e.measure.max_rss_kb, rss);
        struct stat info;
        if (!e.command.output.empty() && stat((work + "/" + e.command.output).c_str(), &info) == 0)
          e.measure.output_bytes = static_cast<long>(info.st_size);
      }
  }

  // The batch case: many 640x480 pictures, one process per file.
  std::map<std::string, std::map<std::string, double>> batch;  // format -> label -> files per second
  if (batch_files > 0) {
    fprintf(stderr, "batch: %d pictures of 640x480...\n", batch_files);
    const int distinct = 20;
    for (int i = 0; i < distinct; ++i)
      write_picture({"small" + std::to_string(i), 640, 480}, i % 2 == 1, static_cast<unsigned>(i));
    for (int i = distinct; i < batch_files; ++i)
      for (const char* ext : {".art", ".pbm"})
        link((work + "/small" + std::to_string(i % distinct) + ext).c_str(),
             (work + "/small" + std::to_string(i) + ext).c_str());
    for (const FormatInfo& f : FORMATS) {
      std::vector<std::vector<Command>> per_file;
      std::vector<Command> labels = f.peers("small0", "x");
      labels.insert(labels.begin(), pubcvt("small0", f.extension));
      for (const Command& tool : labels) {
        if (!tool_exists(tool.argv[0])) continue;
        const double start = now();
        bool ok = true;
        for (int i = 0; i < batch_files && ok; ++i) {
          const std::string name = "small" + std::to_string(i);
          Command c = tool.label == "pubcvt" ? pubcvt(name, f.extension)
                      : tool.label == "convert"
                          ? imagemagick(name, "PEER_small." + std::string(f.extension))
                          : netpbm(tool.argv[0].c_str(), {}, name, "PEER_small." + std::string(f.extension));
          double s;
          long rss;
          ok = run(c, s, rss, false);
        }
        batch[f.extension][tool.label] = ok ? batch_files / (now() - start) : 0;
      }
    }
  }

  // --- the table ---
  auto find = [&](const std::string& picture, const std::string& format, const std::string& label) -> const Entry* {
    for (const Entry& e : entries)
      if (e.picture == picture && e.format == format && e.command.label == label) return &e;
    return nullptr;
  };
  printf(
      "| format | picture | pubcvt s | fastest peer | peer s | pubcvt vs peer | pubcvt vs copy | pubcvt vs own floor | "
      "pubcvt peak RSS KB | bytes pubcvt / peer | batch files/s pubcvt | batch files/s best peer |\n");
  printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const FormatInfo& f : FORMATS) {
    for (const Picture& p : pictures) {
      const Entry* mine = find(p.name, f.extension, "pubcvt");
      const Entry* copy = find(p.name, "copy", "dd");
      const double t = median(mine->measure.seconds), floor_s = median(copy->measure.seconds);
      std::string peer_name = "none writes it", peer_s = "-", vs_peer = "-";
      double best = 0;
      long peer_bytes = 0;
      for (const Entry& e : entries) {
        if (e.picture != p.name || e.format != f.extension || e.command.label == "pubcvt" || e.command.label == "floor")
          continue;
        if (e.measure.failed) {
          if (best == 0) peer_name = e.command.label + " failed";
          continue;
        }
        const double s = median(e.measure.seconds);
        if (best == 0 || s < best) {
          best = s;
          peer_name = e.command.label;
          peer_bytes = e.measure.output_bytes;
        }
      }
      if (best > 0) {
        peer_s = format_seconds(best);
        char ratio[32];
        snprintf(ratio, sizeof ratio, "%.1fx faster", best / t);
        vs_peer = ratio;
      }
      char copy_ratio[32], own_floor[32];
      snprintf(copy_ratio, sizeof copy_ratio, "%.2fx the copy", t / floor_s);
      const Entry* floor_entry = find(p.name, f.extension, "floor");
      snprintf(own_floor, sizeof own_floor, "%.2fx", t / median(floor_entry->measure.seconds));
      std::string batch_mine = "-", batch_peer = "-";
      if (batch.count(f.extension)) {
        double best_peer = 0;
        std::string best_label;
        for (const auto& [label, rate] : batch[f.extension]) {
          if (label == "pubcvt")
            batch_mine = std::to_string(static_cast<int>(rate));
          else if (rate > best_peer)
            best_peer = rate, best_label = label;
        }
        if (best_peer > 0) batch_peer = std::to_string(static_cast<int>(best_peer)) + " (" + best_label + ")";
      }
      const std::string sizes = std::to_string(mine->measure.output_bytes) + " / " +
                                (peer_bytes > 0 ? std::to_string(peer_bytes) : std::string("-"));
      printf("| %s | %s | %s | %s | %s | %s | %s | %s | %ld | %s | %s | %s |\n", f.extension, p.name.c_str(),
             format_seconds(t).c_str(), peer_name.c_str(), peer_s.c_str(), vs_peer.c_str(), copy_ratio, own_floor,
             mine->measure.max_rss_kb, sizes.c_str(), batch_mine.c_str(), batch_peer.c_str());
    }
  }
  for (const Picture& p : pictures) {
    const Entry* dd = find(p.name, "copy", "dd");
    const Entry* cat = find(p.name, "copy", "cat");
    printf("| copy | %s | dd bs=8192 %s s, cat %s s | | | | | | %ld | | | |\n", p.name.c_str(),
           format_seconds(median(dd->measure.seconds)).c_str(), format_seconds(median(cat->measure.seconds)).c_str(),
           dd->measure.max_rss_kb);
  }
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  for (const std::string& m : missing) printf("missing peer: %s (not installed)\n", m.c_str());
  for (const Entry& e : entries)
    if (e.measure.failed)
      printf("failed: %s on %s (%s)\n", e.command.label.c_str(), e.picture.c_str(), e.format.c_str());
  return 0;
}
