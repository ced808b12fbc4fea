// Makes the island's eight built-in sounds at build time: each is synthesised from a few notes
// (a sine with two overtones under a quick attack and an exponential decay) and encoded to MP3
// with LAME. Usage: notchbar_sound_maker <folder>; writes <folder>/<id>.mp3 for every sound.

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

enum class Wave { bell, buzz };

struct Note {
  double frequency;  // Hz
  double start;      // seconds
  double length;     // seconds until it has faded
  double level;      // 0...1
};

struct SoundRecipe {
  const char* id;
  Wave wave;
  std::vector<Note> notes;
};

// Frequencies of the notes used, in Hz.
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.26, G5 = 783.99, A5 = 880.0, B5 = 987.77, C6 = 1046.5,
                 E6 = 1318.5, G6 = 1568.0, C7 = 2093.0, A2 = 110.0;

const std::vector<SoundRecipe>& sounds() {
  static const std::vector<SoundRecipe> all{
      {"startup-chime", Wave::bell, {{C5, 0, 0.9, 0.5}, {E5, 0.12, 0.9, 0.45}, {G5, 0.24, 1.0, 0.45}}},
      {"ring-chime", Wave::bell, {{E6, 0, 0.5, 0.5}, {C6, 0.16, 0.7, 0.5}}},
      {"item-found", Wave::bell, {{G5, 0, 0.25, 0.45}, {C6, 0.09, 0.45, 0.45}}},
      {"gem-collect", Wave::bell, {{B5, 0, 0.18, 0.4}, {E6, 0.06, 0.3, 0.4}, {G6, 0.12, 0.35, 0.35}}},
      {"item-fanfare",
       Wave::bell,
       {{C5, 0, 0.3, 0.45}, {E5, 0.1, 0.3, 0.45}, {G5, 0.2, 0.3, 0.45}, {C6, 0.3, 0.8, 0.5}}},
      {"victory-fanfare",
       Wave::bell,
       {{G5, 0, 0.2, 0.45}, {G5, 0.15, 0.2, 0.45}, {G5, 0.3, 0.2, 0.45}, {E5, 0.45, 0.4, 0.45}, {A5, 0.7, 0.3, 0.45},
        {C6, 0.9, 1.0, 0.5}}},
      {"error-buzz", Wave::buzz, {{A2, 0, 0.22, 0.4}, {A2, 0.26, 0.3, 0.4}}},
      {"secret-chime", Wave::bell, {{D5, 0, 0.5, 0.35}, {A5, 0.1, 0.5, 0.35}, {E6, 0.2, 0.6, 0.35}, {C7, 0.3, 0.9, 0.3}}},
  };
  return all;
}

double voice(Wave wave, double phase) {
  if (wave == Wave::buzz) {
    // A square wave with its upper harmonics rounded off: harsh but not clicking.
    double v = 0;
    for (int k = 1; k <= 9; k += 2) v += std::sin(k * phase) / k;
    return v * 0.9;
  }
  return std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
}

std::vector<short> render(const SoundRecipe& recipe) {
  double end = 0;
  for (const auto& n : recipe.notes) end = std::max(end, n.start + n.length);
  std::vector<double> mix(static_cast<std::size_t>(std::ceil((end + 0.05) * kRate)), 0.0);
  for (const auto& n : recipe.notes) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = static_cast<std::size_t>(n.length * kRate);
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double attack = std::min(t / 0.005, 1.0);
      const double decay = std::exp(-5.0 * t / n.length);
      const double release = std::min((n.length - t) / 0.01, 1.0);  // no click at the end
      mix[first + i] += n.level * attack * decay * release * voice(recipe.wave, 2 * std::numbers::pi * n.frequency * t);
    }
  }
  std::vector<short> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    pcm[i] = static_cast<short>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000));
  }
  return pcm;
}

struct LameCloser {
  void operator()(lame_global_flags* f) const { lame_close(f); }
};

bool encode(const std::vector<short>& pcm, const std::filesystem::path& file) {
  std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
  if (!lame) return false;
  lame_set_in_samplerate(lame.get(), kRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), 96);
  lame_set_quality(lame.get(), 2);
  // The info frame at the start tells decoders the exact length and the encoder's padding.
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) return false;

  std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200);
  const int written = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                                         static_cast<int>(out.size()));
  if (written < 0) return false;
  const int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  if (flushed < 0) return false;
  out.resize(static_cast<std::size_t>(written + flushed));
  // The info frame is known only now; it takes the place LAME kept for it.
  unsigned char tag[2880];
  const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
  if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: notchbar_sound_maker <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "notchbar_sound_maker: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  for (const auto& recipe : sounds()) {
    const auto file = folder / (std::string(recipe.id) + ".mp3");
    if (!encode(render(recipe), file)) {
      std::fprintf(stderr, "notchbar_sound_maker: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
