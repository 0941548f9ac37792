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

double note_hz(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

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
    const double s = std::sin(ph) + brightness * std::sin(2 * ph) + brightness * 0.5 * std::sin(3 * ph);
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

std::vector<float> jingle(const std::vector<std::pair<int, double>>& notes, double step, double length) {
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

// Four bars of 4/4 over a chord progression: a bass on each beat and an arpeggio in eighths.
// Every note ends inside the loop, so the loop joins cleanly.
std::vector<float> music(int root, std::array<int, 4> chords, double bpm, bool minor, int pattern) {
  const double beat = 60.0 / bpm;
  const double length = 16 * beat;
  std::vector<float> out = silence(length);
  const std::array<int, 3> triad{0, minor ? 3 : 4, 7};
  static constexpr std::array<std::array<int, 8>, 3> kArps{{{0, 1, 2, 1, 0, 1, 2, 1},
                                                            {0, 2, 1, 2, 0, 2, 1, 2},
                                                            {0, 1, 2, 2, 1, 0, 1, 2}}};
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = root + chords[static_cast<std::size_t>(bar)];
    for (int b = 0; b < 4; ++b) {
      const double at = (bar * 4 + b) * beat;
      add_note(out, at, beat * 0.9, note_hz(chord - 24), 0.28f, 0.5);
    }
    for (int e = 0; e < 8; ++e) {
      const double at = (bar * 8 + e) * beat * 0.5;
      const int tone = triad[static_cast<std::size_t>(kArps[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(e)])];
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
       [] { return jingle({{-9, 1}, {-5, 1}, {-2, 2}}, 0.15, 0.9); }},
      {{"mission_complete", 1.6, false, 0.45f},
       [] { return jingle({{-9, 1}, {-5, 1}, {-2, 1}, {3, 3}}, 0.16, 1.6); }},
      {{"mission_failed", 1.4, false, 0.45f},
       [] { return jingle({{-2, 1}, {-6, 1}, {-9, 1}, {-14, 3}}, 0.2, 1.4); }},
      {{"engine_start", 1.2, false}, engine_start},
      {{"splash", 0.8, false, 0.5f}, splash},
      {{"menu_music", 16 * 60.0 / 96, true}, [] { return music(-9, {0, 5, 7, 5}, 96, false, 0); }},
      {{"city_music", 16 * 60.0 / 120, true}, [] { return music(-7, {0, 8, 3, 10}, 120, true, 1); }},
      {{"track_music1", 16 * 60.0 / 140, true}, [] { return music(-4, {0, 3, 5, 3}, 140, true, 2); }},
      {{"track_music2", 16 * 60.0 / 132, true}, [] { return music(-2, {0, 7, 5, 0}, 132, false, 1); }},
      {{"track_music3", 16 * 60.0 / 150, true}, [] { return music(-11, {0, 10, 8, 7}, 150, true, 0); }},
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
