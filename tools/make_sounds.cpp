// Makes the three popup sounds of the program: alert.wav (notice), message.wav (message) and
// alarm.wav (error). Short tones of our own, 16-bit PCM mono at 22050 Hz.
//
//   c++ -std=c++20 -O2 tools/make_sounds.cpp -o /tmp/make_sounds && /tmp/make_sounds data/files/Sound
//
// The output is the same on every run, so the committed files can be checked against it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Tone {
    double frequency; // Hz; 0 is silence
    double seconds;
    double decay; // per second, for a struck-bell fade
};

std::vector<int16_t> render(const std::vector<Tone>& tones, double volume) {
    std::vector<int16_t> samples;
    for (const Tone& t : tones) {
        const int n = int(t.seconds * kRate);
        for (int i = 0; i < n; ++i) {
            const double time = double(i) / kRate;
            // A few milliseconds of attack and release keep the edges from clicking.
            const double attack = std::min(1.0, time / 0.004);
            const double release = std::min(1.0, (t.seconds - time) / 0.006);
            const double envelope = attack * release * std::exp(-t.decay * time);
            double v = 0.0;
            if (t.frequency > 0.0)
                v = std::sin(2.0 * kPi * t.frequency * time) + 0.25 * std::sin(4.0 * kPi * t.frequency * time);
            samples.push_back(int16_t(std::lround(v / 1.25 * envelope * volume * 32767.0)));
        }
    }
    return samples;
}

void put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.put(char((v >> (8 * i)) & 0xFF));
}

void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xFF));
    out.put(char((v >> 8) & 0xFF));
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    struct Sound {
        const char* name;
        std::vector<Tone> tones;
        double volume;
    };
    const std::vector<Sound> sounds = {
        // A rising two-note chime: something worth a look.
        {"alert.wav", {{784.0, 0.16, 6.0}, {1175.0, 0.30, 7.0}}, 0.6},
        // One soft bell: a message.
        {"message.wav", {{659.0, 0.45, 6.5}}, 0.5},
        // Three short high beeps: an error.
        {"alarm.wav",
         {{988.0, 0.12, 2.0}, {0.0, 0.06, 0.0}, {988.0, 0.12, 2.0}, {0.0, 0.06, 0.0}, {988.0, 0.18, 2.0}},
         0.7},
    };
    for (const Sound& s : sounds) {
        const std::string path = folder + "/" + s.name;
        if (!writeWav(path, render(s.tones, s.volume))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
