#pragma once
// A linked GLSL program (OpenGL 3.3 core) with its uniform locations looked up once.

#include <epoxy/gl.h>

#include <string>

namespace dravoline {

class GlProgram {
 public:
  GlProgram() = default;
  // Throws std::runtime_error with the compiler's log when a shader does not build.
  GlProgram(const char* vertex_source, const char* fragment_source);
  ~GlProgram();
  GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  GlProgram& operator=(GlProgram&& o) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace dravoline
