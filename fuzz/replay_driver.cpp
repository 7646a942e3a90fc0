// Stand-in for libFuzzer's main when the fuzz targets are built with g++:
// feeds every file of the seed folders named on the command line, then a
// fixed series of pseudo-random and mutated inputs, to the target. A crash,
// a sanitizer report or an escaped exception fails the run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::vector<std::string> ReadSeeds(int argc, char** argv) {
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path folder(argv[i]);
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> seeds = ReadSeeds(argc, argv);
  for (const std::string& seed : seeds) Feed(seed);
  std::mt19937 random(12345);
  const std::string alphabet = "0123456789.,+-eEdD &HhOoBb\"\r\n\t\x1a%#ONon";
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    if (!seeds.empty() && round % 2 == 0) {
      input = seeds[random() % seeds.size()];
      int edits = 1 + static_cast<int>(random() % 8);
      for (int e = 0; e < edits && !input.empty(); ++e) {
        size_t at = random() % input.size();
        switch (random() % 3) {
          case 0: input[at] = alphabet[random() % alphabet.size()]; break;
          case 1: input.erase(at, 1 + random() % 4); break;
          default: input.insert(at, 1, static_cast<char>(random() % 256)); break;
        }
      }
    } else {
      size_t length = random() % 200;
      for (size_t i = 0; i < length; ++i) {
        input.push_back(random() % 4 == 0 ? static_cast<char>(random() % 256)
                                          : alphabet[random() % alphabet.size()]);
      }
    }
    Feed(input);
  }
  std::cout << "replayed " << seeds.size() << " seeds and 3000 generated inputs\n";
  return 0;
}
