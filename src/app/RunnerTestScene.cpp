/*
 * Builds a small scene around one counter component whose operations are published by name, and
 * buttons are bound to that component by those same names. The registration lambda creates the
 * component first and fills in its pointers as the widgets are made. The operations use the
 * pointers unchecked, so all must be set before a button is pressed.
 */
#include "app/RunnerTestScene.h"

#include <array>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dravoline {

namespace {

class RunnerCounter : public Component {
 public:
  Text* counter = nullptr;
  GameObject* panel = nullptr;
  Image* bar = nullptr;
  AudioSource* source = nullptr;
  ClipRef click = make_clip("click", 0.1);
  int count = 0;

  void Add() {
    ++count;
    counter->text = std::to_string(count);
    // Ten counts fill the bar: a count of 3 gives 0.3, and from 11 on the value passed is above 1.
    bar->set_fill_amount(static_cast<float>(count) / 10.0f);
    source->play_one_shot(click, 0.75f);
    engine().log().write("count " + std::to_string(count));
  }
  void TogglePanel() { panel->set_active(!panel->active_self()); }
  // A scale such as 0.5 also becomes 0, and the next call sets 1, not the earlier 0.5.
  void Pause() { engine().time().set_time_scale(engine().time().time_scale() == 0 ? 1 : 0); }
  void Later() { invoke<&RunnerCounter::Add>(1.0); }

  void update() override {
    if (input().back_key_down()) TogglePanel();
  }

  std::span<const Operation> operations() const override {
    // The names must match the strings given to bind below.
    static constexpr std::array ops{
        op<&RunnerCounter::Add>("Add"), op<&RunnerCounter::TogglePanel>("TogglePanel"),
        op<&RunnerCounter::Pause>("Pause"), op<&RunnerCounter::Later>("Later")};
    return ops;
  }
};

}  // namespace

void register_runner_test_scene(Engine& engine) {
  engine.register_scene(kRunnerTestScene, [](Engine& e) {
    GameObject& ctl = e.create("RunnerCounter");
    auto& counter = ctl.add_component<RunnerCounter>();
    counter.source = &ctl.add_component<AudioSource>();

    GameObject& canvas = e.create("Canvas");
    canvas.add_component<Canvas>();
    GameObject& text = e.create("counter_text", &canvas);
    counter.counter = &text.add_component<Text>();
    counter.counter->text = "0";
    GameObject& bar = e.create("bar", &canvas);
    counter.bar = &bar.add_component<Image>();
    counter.bar->fill = ImageFill::horizontal;
    counter.bar->set_fill_amount(0);

    for (const char* name : {"Add", "Later", "Pause"}) {
      GameObject& b = e.create(name, &canvas);
      b.add_component<Button>().bind(ctl, name);
    }
    GameObject& panel = e.create("panel", &canvas);
    counter.panel = &panel;
    // The Close button becomes a child of the hidden panel. The counter sits outside it, so its
    // update can still open the panel with the back key.
    panel.set_active(false);
    GameObject& close = e.create("Close", &panel);
    close.add_component<Button>().bind(ctl, "TogglePanel");
  });
}

}  // namespace dravoline
