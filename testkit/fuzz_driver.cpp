// Runs a fuzz target without libFuzzer: every file of the given corpus folders, then a fixed
// number of mutations of them from a fixed seed, so that a run is the same on every machine
// and takes a bounded amount of work. A crash or sanitizer report ends the run as it would
// under libFuzzer; each input is first written to "<target>.last-input" in the working folder,
// so the one that ended the run is left behind.
//
// Usage: <target> [--mutations=N] [--seed=S] [--max-len=B] <corpus folder or file>...

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Input = std::vector<std::uint8_t>;

struct Options {
  std::uint64_t mutations = 0;
  std::uint64_t seed = 1;
  std::size_t maxLength = 4096;
  std::vector<std::filesystem::path> corpus;
};

bool numberAfter(std::string_view arg, std::string_view prefix, std::uint64_t& out) {
  if (!arg.starts_with(prefix)) return false;
  out = std::strtoull(std::string(arg.substr(prefix.size())).c_str(), nullptr, 10);
  return true;
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t length = 0;
    if (numberAfter(arg, "--mutations=", options.mutations) || numberAfter(arg, "--seed=", options.seed)) continue;
    if (numberAfter(arg, "--max-len=", length)) {
      options.maxLength = static_cast<std::size_t>(length);
      continue;
    }
    options.corpus.emplace_back(arg);
  }
  return options;
}

Input readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Input> loadCorpus(const std::vector<std::filesystem::path>& roots) {
  std::vector<std::filesystem::path> files;
  for (const auto& root : roots) {
    if (std::filesystem::is_regular_file(root)) {
      files.push_back(root);
      continue;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  // Directory order differs between file systems; the run must not.
  std::sort(files.begin(), files.end());
  std::vector<Input> inputs;
  for (const auto& file : files) inputs.push_back(readFile(file));
  return inputs;
}

// Bytes that often sit on the edge of a decoder's cases.
constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '"', '\\', '{', '}', '[', ']', ',', ':', '\n', '0', '-'};

class Mutator {
 public:
  Mutator(std::uint64_t seed, const std::vector<Input>& corpus, std::size_t maxLength)
      : random_(seed), corpus_(corpus), maxLength_(maxLength) {}

  Input next() {
    Input input = corpus_.empty() ? Input{} : corpus_[below(corpus_.size())];
    const std::size_t rounds = 1 + below(4);
    for (std::size_t i = 0; i < rounds; ++i) mutate(input);
    if (input.size() > maxLength_) input.resize(maxLength_);
    return input;
  }

 private:
  std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(random_() % bound); }
  std::uint8_t byte() { return static_cast<std::uint8_t>(random_()); }

  void mutate(Input& input) {
    const auto at = [&](std::size_t extra) { return below(input.size() + extra); };
    switch (below(input.empty() ? 2 : 8)) {
      case 0:  // insert a random or edge byte
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at(1)),
                     below(2) ? byte() : kInteresting[below(std::size(kInteresting))]);
        break;
      case 1:  // insert a piece of another input
        if (!corpus_.empty()) {
          const Input& other = corpus_[below(corpus_.size())];
          const std::size_t from = below(other.size() + 1);
          const std::size_t count = below(other.size() - from + 1);
          input.insert(input.begin() + static_cast<std::ptrdiff_t>(at(1)), other.begin() + static_cast<std::ptrdiff_t>(from),
                       other.begin() + static_cast<std::ptrdiff_t>(from + count));
        }
        break;
      case 2:  // flip one bit
        input[at(0)] ^= static_cast<std::uint8_t>(1u << below(8));
        break;
      case 3:  // overwrite one byte
        input[at(0)] = below(2) ? byte() : kInteresting[below(std::size(kInteresting))];
        break;
      case 4: {  // erase a range
        const std::size_t from = at(0);
        const std::size_t count = 1 + below(std::min<std::size_t>(input.size() - from, 16));
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(from), input.begin() + static_cast<std::ptrdiff_t>(from + count));
        break;
      }
      case 5: {  // repeat a range
        const std::size_t from = at(0);
        const std::size_t count = 1 + below(std::min<std::size_t>(input.size() - from, 16));
        const Input piece(input.begin() + static_cast<std::ptrdiff_t>(from), input.begin() + static_cast<std::ptrdiff_t>(from + count));
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at(1)), piece.begin(), piece.end());
        break;
      }
      case 6:  // cut the tail
        input.resize(at(0));
        break;
      default: {  // add to or subtract from one byte, as a counter or a length would move
        std::uint8_t& b = input[at(0)];
        b = static_cast<std::uint8_t>(b + (below(2) ? 1 : -1) * static_cast<int>(1 + below(4)));
        break;
      }
    }
  }

  std::mt19937_64 random_;
  const std::vector<Input>& corpus_;
  std::size_t maxLength_;
};

void run(const std::filesystem::path& keepAt, const Input& input) {
  {
    std::ofstream out(keepAt, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  const Options options = parse(argc, argv);
  const std::vector<Input> corpus = loadCorpus(options.corpus);
  if (corpus.empty()) {
    std::cerr << "fuzz driver: empty corpus\n";
    return 2;
  }
  const std::filesystem::path keepAt = std::filesystem::path(argv[0]).filename().string() + ".last-input";
  for (const Input& input : corpus) run(keepAt, input);
  Mutator mutator(options.seed, corpus, options.maxLength);
  for (std::uint64_t i = 0; i < options.mutations; ++i) run(keepAt, mutator.next());
  std::filesystem::remove(keepAt);
  std::cout << "fuzz driver: " << corpus.size() << " corpus inputs and " << options.mutations << " mutations passed\n";
  return 0;
}
