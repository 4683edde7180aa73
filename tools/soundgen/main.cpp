// soundgen <recipe> <out.wav>: renders one sound recipe (see SoundRecipe.h) into a WAV file.
// Exit status 1 with a message naming the recipe when it cannot be read, parsed or written.
#include <fstream>
#include <iostream>
#include <sstream>

#include "SoundRecipe.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: soundgen <recipe> <out.wav>\n";
        return 1;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "soundgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<SoundRecipe> recipe = SoundRecipe::Parse(text.str(), error);
    if (!recipe) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::vector<uint8_t> wav = EncodeWav(recipe->Render(), recipe->sampleRate);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out) {
        std::cerr << "soundgen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
