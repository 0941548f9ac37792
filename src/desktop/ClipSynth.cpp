#include "desktop/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "desktop/Mixer.h"

namespace dravoline {

namespace {

constexpr double kRate = Mixer::kSampleRate;
constexpr double kTau = 6.283185307179586;

std::vector<float> silence(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

double note_hz(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// A plucked-ish tone added into `out`: a few harmonics under an attack-decay envelope.
void add_note(std::vector<float>& out, double start, double length, double hz, float gain,
              double brightness = 0.3) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::min(1.0, t / 0.01) * std::exp(-4.0 * t / length) *
                       std::min(1.0, (length - t) / 0.02);  // ends at zero
    const double ph = kTau * hz * t;
    const double s =
        std::sin(ph) + brightness * std::sin(2 * ph) + brightness * 0.5 * std::sin(3 * ph);
    out[first + i] += static_cast<float>(gain * env * s / (1 + 1.5 * brightness));
  }
}

// Deterministic noise in [-1, 1].
struct Noise {
  std::uint32_t state = 0x9E3779B9u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

std::vector<float> siren() {
  // One rise and fall per loop; the phase covers a whole number of cycles (700 Hz × 2 s +
  // 800 Hz × 1 s = 2200), so the loop joins without a click.
  const double T = 2.0;
  std::vector<float> out = silence(T);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 700 + 800 * (1 - std::cos(kTau * t / T)) * 0.5;
    const double s = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
    out[i] = static_cast<float>(0.35 * s);
    phase += kTau * hz / kRate;
  }
  return out;
}

std::vector<float> beep() {
  std::vector<float> out = silence(0.15);
  add_note(out, 0, 0.15, 1000, 0.5f, 0.1);
  return out;
}

std::vector<float> click() {
  std::vector<float> out = silence(0.05);
  Noise n;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::exp(-t * 160);
    out[i] = static_cast<float>(env * (0.5 * n.next() + 0.5 * std::sin(kTau * 2200 * t)));
  }
  return out;
}

std::vector<float> jingle(const std::vector<std::pair<int, double>>& notes, double step,
                          double length) {
  std::vector<float> out = silence(length);
  double at = 0;
  for (auto [semi, beats] : notes) {
    add_note(out, at, std::min(beats * step * 1.6, length - at), note_hz(semi), 0.45f, 0.45);
    add_note(out, at, std::min(beats * step * 1.6, length - at), note_hz(semi - 12), 0.2f, 0.2);
    at += beats * step;
  }
  return out;
}

std::vector<float> engine_start() {
  std::vector<float> out = silence(1.2);
  Noise n;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Starter cranks for 0.4 s, then the engine catches and settles to idle.
    const double crank = t < 0.4 ? 0.5 + 0.5 * std::sin(kTau * 9 * t) : 0;
    const double hz = t < 0.4 ? 35 : 45 + 50 * std::exp(-(t - 0.4) * 5) + 10;
    phase += kTau * hz / kRate;
    const double body = t < 0.4 ? 0.3 * crank : 0.6;
    const double env = std::min(1.0, t / 0.02) * std::min(1.0, (1.2 - t) / 0.15);
    const double s = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * n.next();
    out[i] = static_cast<float>(0.4 * env * body * s);
  }
  return out;
}

std::vector<float> splash() {
  std::vector<float> out = silence(0.8);
  Noise n;
  float low = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    low += 0.08f * (n.next() - low);  // darker noise
    const double env = std::min(1.0, t / 0.01) * std::exp(-t * 5) * std::min(1.0, (0.8 - t) / 0.05);
    out[i] = static_cast<float>(env * 1.6 * low);
  }
  return out;
}

// The engine's voice at its reference revs (3000 rpm: a four-cylinder's firing note, 100 Hz):
// a pulse-like stack of harmonics with a little roughness. One second holds whole cycles of every
// part, so it loops cleanly; the car audio plays it faster or slower with the revs.
std::vector<float> engine_loop() {
  std::vector<float> out = silence(1.0);
  Noise n;
  float rough = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double ph = kTau * 100 * t;
    double s = 0;
    for (int h = 1; h <= 6; ++h) s += std::sin(h * ph + 0.3 * h) / (h * 0.8 + 0.2);
    s += 0.35 * std::sin(0.5 * ph);  // the crank's half order gives the rumble
    rough += 0.2f * (n.next() - rough);
    const double firing = 0.75 + 0.25 * std::sin(ph);  // the pulses shape the noise too
    out[i] = static_cast<float>(0.22 * s * (0.9 + 0.25 * rough) + 0.08 * rough * firing);
  }
  return out;
}

// Tyres at the limit: a chord of high tones that wander in strength over noise. Whole cycles
// of each tone in the second, so it loops cleanly.
std::vector<float> tyre_squeal() {
  std::vector<float> out = silence(1.0);
  Noise n;
  float band = 0, prev = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double wobble1 = 0.6 + 0.4 * std::sin(kTau * 3 * t);
    const double wobble2 = 0.6 + 0.4 * std::sin(kTau * 5 * t + 1);
    const double tones = wobble1 * std::sin(kTau * 1100 * t) +
                         wobble2 * 0.7 * std::sin(kTau * 1370 * t) +
                         0.4 * std::sin(kTau * 1650 * t);
    const float white = n.next();
    band += 0.35f * (white - band);  // a rough band-pass: low-passed, less its slow part
    const float hiss = band - prev * 0.9f;
    prev = band;
    out[i] = static_cast<float>(0.3 * tones + 0.25 * hiss);
  }
  return out;
}

// A body hitting something: a low thump that drops in pitch, with a crunch of noise on top.
std::vector<float> impact() {
  std::vector<float> out = silence(0.45);
  Noise n;
  double phase = 0;
  float low = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTau * (55 + 70 * std::exp(-t * 18)) / kRate;
    low += 0.25f * (n.next() - low);
    const double env = std::min(1.0, t / 0.003) * std::min(1.0, (0.45 - t) / 0.03);
    out[i] = static_cast<float>(
        env * (0.8 * std::exp(-t * 9) * std::sin(phase) + 0.5 * std::exp(-t * 30) * low));
  }
  return out;
}

// Four bars of 4/4 over a chord progression: a bass on each beat and an arpeggio in eighths.
// Every note ends inside the loop, so the loop joins cleanly.
std::vector<float> music(int root, std::array<int, 4> chords, double bpm, bool minor, int pattern) {
  const double beat = 60.0 / bpm;
  const double length = 16 * beat;
  std::vector<float> out = silence(length);
  const std::array<int, 3> triad{0, minor ? 3 : 4, 7};
  static constexpr std::array<std::array<int, 8>, 3> kArps{
      {{0, 1, 2, 1, 0, 1, 2, 1}, {0, 2, 1, 2, 0, 2, 1, 2}, {0, 1, 2, 2, 1, 0, 1, 2}}};
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = root + chords[static_cast<std::size_t>(bar)];
    for (int b = 0; b < 4; ++b) {
      const double at = (bar * 4 + b) * beat;
      add_note(out, at, beat * 0.9, note_hz(chord - 24), 0.28f, 0.5);
    }
    for (int e = 0; e < 8; ++e) {
      const double at = (bar * 8 + e) * beat * 0.5;
      const int tone = triad[static_cast<std::size_t>(
          kArps[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(e)])];
      add_note(out, at, beat * 0.45, note_hz(chord + tone), 0.16f, 0.25);
    }
  }
  return out;
}

struct Entry {
  ClipInfo info;
  std::vector<float> (*make)();
};

const std::vector<Entry>& table() {
  static const std::vector<Entry> t{
      {{"siren", 2.0, true, 0.5f}, siren},
      {{"beep", 0.15, false, 0.3f}, beep},
      {{"click", 0.05, false, 0.25f}, click},
      {{"mission_assigned", 0.9, false, 0.45f},
       [] {
         return jingle({{-9, 1}, {-5, 1}, {-2, 2}}, 0.15, 0.9);
       }},
      {{"mission_complete", 1.6, false, 0.45f},
       [] {
         return jingle({{-9, 1}, {-5, 1}, {-2, 1}, {3, 3}}, 0.16, 1.6);
       }},
      {{"mission_failed", 1.4, false, 0.45f},
       [] {
         return jingle({{-2, 1}, {-6, 1}, {-9, 1}, {-14, 3}}, 0.2, 1.4);
       }},
      {{"engine_start", 1.2, false}, engine_start},
      {{"splash", 0.8, false, 0.5f}, splash},
      {{"engine_loop", 1.0, true}, engine_loop},
      {{"tyre_squeal", 1.0, true}, tyre_squeal},
      {{"impact", 0.45, false}, impact},
      {{"menu_music", 16 * 60.0 / 96, true},
       [] {
         return music(-9, {0, 5, 7, 5}, 96, false, 0);
       }},
      {{"city_music", 16 * 60.0 / 120, true},
       [] {
         return music(-7, {0, 8, 3, 10}, 120, true, 1);
       }},
      {{"track_music1", 16 * 60.0 / 140, true},
       [] {
         return music(-4, {0, 3, 5, 3}, 140, true, 2);
       }},
      {{"track_music2", 16 * 60.0 / 132, true},
       [] {
         return music(-2, {0, 7, 5, 0}, 132, false, 1);
       }},
      {{"track_music3", 16 * 60.0 / 150, true},
       [] {
         return music(-11, {0, 10, 8, 7}, 150, true, 0);
       }},
  };
  return t;
}

std::vector<float> soft_tone(double seconds) {
  const double len = std::clamp(seconds, 0.05, 10.0);
  std::vector<float> out = silence(len);
  add_note(out, 0, len, 440, 0.25f, 0.1);
  return out;
}

}  // namespace

const std::vector<ClipInfo>& known_clips() {
  static const std::vector<ClipInfo> infos = [] {
    std::vector<ClipInfo> v;
    for (auto& e : table()) v.push_back(e.info);
    return v;
  }();
  return infos;
}

std::optional<ClipInfo> find_clip_info(std::string_view name) {
  for (auto& e : table())
    if (name == e.info.name) return e.info;
  return std::nullopt;
}

std::vector<float> synthesize_clip(std::string_view name, double fallback_length) {
  for (auto& e : table())
    if (name == e.info.name) {
      std::vector<float> s = e.make();
      float peak = 0;
      for (float v : s) peak = std::max(peak, std::abs(v));
      if (peak > 0)
        for (float& v : s) v *= e.info.level / peak;
      return s;
    }
  return soft_tone(fallback_length);
}

}  // namespace dravoline
