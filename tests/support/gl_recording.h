#pragma once
// The one GL call recorder of the tests and the benchmark: every GL call a frame makes, in order,
// with its arguments and array data. The uniform and attribute lookups are recorded with their
// names and results; other queries are not. A replay issues the calls again without any of the
// program's own CPU work: no scene arithmetic, no mesh building, no lookups (the locations are
// used as they resolved).
//
// Extension entry points are observed by swapping GLEW's function pointers; the GL 1.1 ones
// (glClear, glDrawElements, ...) through the linker's --wrap, which every target linking the
// gl_recording library gets (tests/CMakeLists.txt). The buffer swap is recorded as a present
// observer of the window, where the recording is registered as one (platform::ObservedPresents).
#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <vector>

#include "window/window.h"

enum class GlOp : std::uint8_t {
  ClearColor, Clear, Viewport, Enable, Disable, DepthFunc, DepthMask, BlendFunc, BindTexture,
  DrawElements, MatrixMode, LoadIdentity, BindFramebuffer, UseProgram, UniformMatrix4fv,
  Uniform4fv, Uniform1f, Uniform2f, Uniform1i, GenBuffer, BindBuffer, BufferData, DeleteBuffer,
  EnableVertexAttribArray, VertexAttribPointer, ActiveTexture, Swap,
  GetUniformLocation, GetAttribLocation,  // i: program, result; payload: the name
  Count
};

// One call. Integer arguments in `i`, float arguments in `f`; array data (uniform values,
// buffer contents) in the recording's payload at [offset, offset + bytes).
struct GlCommand {
  GlOp op;
  std::array<std::int64_t, 6> i{};
  std::array<float, 4> f{};
  std::uint32_t offset = 0;
  std::uint32_t bytes = 0;
};

class GlRecording : public platform::PresentObserver {
 public:
  std::vector<GlCommand> commands;
  std::vector<std::uint8_t> payload;

  // Records every GL call made on this thread until stop(); calls still go to GL. At most one
  // recording is active at a time.
  void start();
  void stop();

  // Issues the recorded calls again. Buffers generated in the recording are generated anew and
  // their names mapped; a Swap presents `window`.
  void replay(platform::Window* window) const;

  std::size_t count(GlOp op) const;
  // FNV-1a over every command (operation, arguments, array data), in order: equal digests mean
  // the same calls with the same values.
  std::uint64_t digest() const;

  // Records a Swap while the recording is active.
  void framePresented() override;

  // Called by the hooks.
  void add(const GlCommand& command, const void* data = nullptr, std::size_t bytes = 0);
};
