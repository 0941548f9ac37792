#pragma once

namespace dravoline {

class Engine;

// A scene of the front end's own for looking at the renderer without the game's scenes: a
// city block of shapes, a police car driving a loop with turning wheels and flashing lights, a
// following camera, a minimap and a HUD with every kind of sprite, fill and text. Started with
// `--scene RenderTest`; the screenshot test and the frame-time bench use it.
inline constexpr const char* kRenderTestScene = "RenderTest";
void register_render_test_scene(Engine& engine);

}  // namespace dravoline
