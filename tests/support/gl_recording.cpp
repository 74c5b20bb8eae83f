/*
 * Intercepts GL calls on two paths, swapped GLEW pointers and linker-wrapped functions; both end
 * in record(), which appends to the one active recording, and both forward the call to GL. start()
 * empties the recording and installs the pointer hooks, stop() removes them, and framePresented()
 * adds the buffer swaps in between. Array data is copied into one shared payload that commands
 * refer to by offset and size. replay(), digest() and count() only read what was stored.
 */
#include "support/gl_recording.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/window.h"

// The GL 1.1 entry points, reached past the --wrap of the gl_recording library (tests/CMakeLists.txt).
extern "C" {
void __real_glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void __real_glClear(GLbitfield mask);
void __real_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void __real_glEnable(GLenum cap);
void __real_glDisable(GLenum cap);
void __real_glDepthFunc(GLenum func);
void __real_glDepthMask(GLboolean flag);
void __real_glBlendFunc(GLenum source, GLenum destination);
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glMatrixMode(GLenum mode);
void __real_glLoadIdentity();
}

namespace {

// Not owned. The linker-wrapped functions stay in place for the whole process, so a null here is
// what makes them forward without recording.
GlRecording* active = nullptr;

// Index and attribute pointers are kept as plain integers, because with a buffer bound they are
// byte offsets: an offset of 12 is stored as 12 and valuePointer() turns it back for the replay.
// An address in client memory would have to be still valid at the replay.
std::int64_t pointerValue(const void* pointer) {
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

const void* valuePointer(std::int64_t value) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(value));
}

// Argument slots that a call does not use stay zero, so digest() sees the same bytes for the same
// call. The array data is copied before this returns, so the caller may change or free it
// afterwards.
void record(GlOp op, std::array<std::int64_t, 6> i = {}, std::array<float, 4> f = {},
            const void* data = nullptr, std::size_t bytes = 0) {
  if (!active) return;
  GlCommand command{op, i, f};
  active->add(command, data, bytes);
}

// The GLEW pointers that the frame calls: the real ones while hooked.
struct RealEntryPoints {
  PFNGLGETUNIFORMLOCATIONPROC getUniformLocation;
  PFNGLGETATTRIBLOCATIONPROC getAttribLocation;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
  PFNGLUSEPROGRAMPROC useProgram;
  PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv;
  PFNGLUNIFORM4FVPROC uniform4fv;
  PFNGLUNIFORM1FPROC uniform1f;
  PFNGLUNIFORM2FPROC uniform2f;
  PFNGLUNIFORM1IPROC uniform1i;
  PFNGLGENBUFFERSPROC genBuffers;
  PFNGLBINDBUFFERPROC bindBuffer;
  PFNGLBUFFERDATAPROC bufferData;
  PFNGLDELETEBUFFERSPROC deleteBuffers;
  PFNGLENABLEVERTEXATTRIBARRAYPROC enableVertexAttribArray;
  PFNGLVERTEXATTRIBPOINTERPROC vertexAttribPointer;
  PFNGLACTIVETEXTUREPROC activeTexture;
};
// Filled by hookEntryPoints(). The hooks must forward through this table: the usual GLEW names
// expand to the swapped pointers, so a hook using them would call itself without end.
RealEntryPoints real;

GLint GLAPIENTRY hookGetUniformLocation(GLuint program, const GLchar* name) {
  // Forwarded before recording, unlike most hooks, because the returned location is part of the
  // record. The name is stored without its terminating null, so readers must use the command's
  // byte count.
  const GLint location = real.getUniformLocation(program, name);
  record(GlOp::GetUniformLocation, {program, location}, {}, name, std::strlen(name));
  return location;
}
GLint GLAPIENTRY hookGetAttribLocation(GLuint program, const GLchar* name) {
  const GLint location = real.getAttribLocation(program, name);
  record(GlOp::GetAttribLocation, {program, location}, {}, name, std::strlen(name));
  return location;
}
void GLAPIENTRY hookBindFramebuffer(GLenum target, GLuint framebuffer) {
  record(GlOp::BindFramebuffer, {target, framebuffer});
  real.bindFramebuffer(target, framebuffer);
}
void GLAPIENTRY hookUseProgram(GLuint program) {
  record(GlOp::UseProgram, {program});
  real.useProgram(program);
}
void GLAPIENTRY hookUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                     const GLfloat* value) {
  // A matrix is 16 floats, so a count of 1 copies 64 bytes and a count of 2 copies 128.
  record(GlOp::UniformMatrix4fv, {location, count, transpose}, {}, value,
         sizeof(GLfloat) * 16 * static_cast<std::size_t>(count));
  real.uniformMatrix4fv(location, count, transpose, value);
}
void GLAPIENTRY hookUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
  record(GlOp::Uniform4fv, {location, count}, {}, value,
         sizeof(GLfloat) * 4 * static_cast<std::size_t>(count));
  real.uniform4fv(location, count, value);
}
void GLAPIENTRY hookUniform1f(GLint location, GLfloat v0) {
  record(GlOp::Uniform1f, {location}, {v0});
  real.uniform1f(location, v0);
}
void GLAPIENTRY hookUniform2f(GLint location, GLfloat v0, GLfloat v1) {
  record(GlOp::Uniform2f, {location}, {v0, v1});
  real.uniform2f(location, v0, v1);
}
void GLAPIENTRY hookUniform1i(GLint location, GLint v0) {
  record(GlOp::Uniform1i, {location, v0});
  real.uniform1i(location, v0);
}
void GLAPIENTRY hookGenBuffers(GLsizei n, GLuint* buffers) {
  // The names exist only after GL has filled the array. Each one becomes its own command, so a
  // request for 3 buffers is recorded as three GenBuffer commands and replayed one at a time.
  real.genBuffers(n, buffers);
  for (GLsizei k = 0; k < n; ++k) record(GlOp::GenBuffer, {buffers[k]});
}
void GLAPIENTRY hookBindBuffer(GLenum target, GLuint buffer) {
  record(GlOp::BindBuffer, {target, buffer});
  real.bindBuffer(target, buffer);
}
void GLAPIENTRY hookBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  // The fourth slot says whether data was given. A null pointer only reserves storage: the size is
  // still recorded, but no payload is, and the replay passes null again.
  record(GlOp::BufferData, {target, size, usage, data != nullptr}, {}, data,
         data ? static_cast<std::size_t>(size) : 0);
  real.bufferData(target, size, data, usage);
}
void GLAPIENTRY hookDeleteBuffers(GLsizei n, const GLuint* buffers) {
  // Split into one command per name, as in hookGenBuffers(), so the replay can map and retire each
  // name separately.
  for (GLsizei k = 0; k < n; ++k) record(GlOp::DeleteBuffer, {buffers[k]});
  real.deleteBuffers(n, buffers);
}
void GLAPIENTRY hookEnableVertexAttribArray(GLuint index) {
  record(GlOp::EnableVertexAttribArray, {index});
  real.enableVertexAttribArray(index);
}
void GLAPIENTRY hookVertexAttribPointer(GLuint index, GLint size, GLenum type,
                                        GLboolean normalized, GLsizei stride,
                                        const void* pointer) {
  // This call fills all six integer slots of a command; a call with more integer arguments would
  // need a larger array.
  record(GlOp::VertexAttribPointer, {index, size, type, normalized, stride, pointerValue(pointer)});
  real.vertexAttribPointer(index, size, type, normalized, stride, pointer);
}
void GLAPIENTRY hookActiveTexture(GLenum texture) {
  record(GlOp::ActiveTexture, {texture});
  real.activeTexture(texture);
}

// GLEW must be initialised by now, or null pointers are saved. The initialiser follows the field
// order of RealEntryPoints; entries with equal signatures, such as the two location lookups, could
// be exchanged without a compile error. Saving comes before swapping, and a second run without a
// restore would save the hooks as the real functions and make them recurse.
void hookEntryPoints() {
  real = {__glewGetUniformLocation, __glewGetAttribLocation, __glewBindFramebuffer, __glewUseProgram,  __glewUniformMatrix4fv,
          __glewUniform4fv,      __glewUniform1f,   __glewUniform2f,
          __glewUniform1i,       __glewGenBuffers,  __glewBindBuffer,
          __glewBufferData,      __glewDeleteBuffers, __glewEnableVertexAttribArray,
          __glewVertexAttribPointer, __glewActiveTexture};
  __glewGetUniformLocation = hookGetUniformLocation;
  __glewGetAttribLocation = hookGetAttribLocation;
  __glewBindFramebuffer = hookBindFramebuffer;
  __glewUseProgram = hookUseProgram;
  __glewUniformMatrix4fv = hookUniformMatrix4fv;
  __glewUniform4fv = hookUniform4fv;
  __glewUniform1f = hookUniform1f;
  __glewUniform2f = hookUniform2f;
  __glewUniform1i = hookUniform1i;
  __glewGenBuffers = hookGenBuffers;
  __glewBindBuffer = hookBindBuffer;
  __glewBufferData = hookBufferData;
  __glewDeleteBuffers = hookDeleteBuffers;
  __glewEnableVertexAttribArray = hookEnableVertexAttribArray;
  __glewVertexAttribPointer = hookVertexAttribPointer;
  __glewActiveTexture = hookActiveTexture;
}

// Must follow hookEntryPoints(), since the table starts out null. Every pointer swapped there
// needs its line here, or its hook stays installed after the recording ends.
void restoreEntryPoints() {
  __glewGetUniformLocation = real.getUniformLocation;
  __glewGetAttribLocation = real.getAttribLocation;
  __glewBindFramebuffer = real.bindFramebuffer;
  __glewUseProgram = real.useProgram;
  __glewUniformMatrix4fv = real.uniformMatrix4fv;
  __glewUniform4fv = real.uniform4fv;
  __glewUniform1f = real.uniform1f;
  __glewUniform2f = real.uniform2f;
  __glewUniform1i = real.uniform1i;
  __glewGenBuffers = real.genBuffers;
  __glewBindBuffer = real.bindBuffer;
  __glewBufferData = real.bufferData;
  __glewDeleteBuffers = real.deleteBuffers;
  __glewEnableVertexAttribArray = real.enableVertexAttribArray;
  __glewVertexAttribPointer = real.vertexAttribPointer;
  __glewActiveTexture = real.activeTexture;
}

}  // namespace

// The wrapped GL 1.1 entry points: recorded while a recording is active, always forwarded.
extern "C" {
void __wrap_glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  // The colour goes into the float slots, leaving the integer ones zero.
  record(GlOp::ClearColor, {}, {r, g, b, a});
  __real_glClearColor(r, g, b, a);
}
void __wrap_glClear(GLbitfield mask) {
  record(GlOp::Clear, {mask});
  __real_glClear(mask);
}
void __wrap_glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  record(GlOp::Viewport, {x, y, width, height});
  __real_glViewport(x, y, width, height);
}
void __wrap_glEnable(GLenum cap) {
  record(GlOp::Enable, {cap});
  __real_glEnable(cap);
}
void __wrap_glDisable(GLenum cap) {
  record(GlOp::Disable, {cap});
  __real_glDisable(cap);
}
void __wrap_glDepthFunc(GLenum func) {
  record(GlOp::DepthFunc, {func});
  __real_glDepthFunc(func);
}
void __wrap_glDepthMask(GLboolean flag) {
  record(GlOp::DepthMask, {flag});
  __real_glDepthMask(flag);
}
void __wrap_glBlendFunc(GLenum source, GLenum destination) {
  record(GlOp::BlendFunc, {source, destination});
  __real_glBlendFunc(source, destination);
}
void __wrap_glBindTexture(GLenum target, GLuint texture) {
  record(GlOp::BindTexture, {target, texture});
  __real_glBindTexture(target, texture);
}
void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  // The last slot holds the offset into the bound index buffer, not the indices themselves; those
  // are in the payload only if their upload was recorded too.
  record(GlOp::DrawElements, {mode, count, type, pointerValue(indices)});
  __real_glDrawElements(mode, count, type, indices);
}
void __wrap_glMatrixMode(GLenum mode) {
  record(GlOp::MatrixMode, {mode});
  __real_glMatrixMode(mode);
}
void __wrap_glLoadIdentity() {
  record(GlOp::LoadIdentity);
  __real_glLoadIdentity();
}
}

// Offsets are used instead of pointers because the payload may move as it grows. Two 64-byte
// matrices added to an empty recording get offsets 0 and 64; a call without data keeps offset 0
// and size 0. Both fields are 32 bits wide, so the payload has to stay below 4 GiB.
void GlRecording::add(const GlCommand& command, const void* data, std::size_t bytes) {
  GlCommand stored = command;
  if (data && bytes > 0) {
    stored.offset = static_cast<std::uint32_t>(payload.size());
    stored.bytes = static_cast<std::uint32_t>(bytes);
    const auto* first = static_cast<const std::uint8_t*>(data);
    payload.insert(payload.end(), first, first + bytes);
  }
  commands.push_back(stored);
}

void GlRecording::start() {
  // Checked before anything changes: a second start would hook the hooks and redirect calls away
  // from the recording that is running.
  if (active) {
    std::fprintf(stderr, "GlRecording: a recording is already active\n");
    std::abort();
  }
  // Both are emptied together, since the offsets in the commands are meaningful only for this
  // payload.
  commands.clear();
  payload.clear();
  active = this;
  hookEntryPoints();
}

void GlRecording::framePresented() {
  // The observer may be notified while it is idle or while another recording runs. It therefore
  // compares with itself and calls add() directly, as record() would write to whichever recording
  // is active.
  if (active == this) add(GlCommand{GlOp::Swap});
}

// The commands and payload are kept for replay(), digest() and count() until the next start().
void GlRecording::stop() {
  restoreEntryPoints();
  active = nullptr;
}

// Locations and object names handed out by GL are hashed like other arguments, so two runs agree
// only if GL returned the same ones. Floats are compared by their bits: 0.0 and -0.0 give
// different digests.
std::uint64_t GlRecording::digest() const {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The order is what makes this FNV-1a: xor the byte in first, then multiply, with the product
    // wrapping modulo 2^64.
    for (std::size_t k = 0; k < bytes; ++k) hash = (hash ^ p[k]) * 1099511628211ull;
  };
  for (const GlCommand& c : commands) {
    // Fields are hashed one by one because the struct may contain padding bytes with no defined
    // value. The offset is left out, as it follows from the byte counts of the earlier commands.
    mix(&c.op, sizeof c.op);
    mix(c.i.data(), sizeof c.i);
    mix(c.f.data(), sizeof c.f);
    mix(&c.bytes, sizeof c.bytes);
    mix(payload.data() + c.offset, c.bytes);
  }
  return hash;
}

std::size_t GlRecording::count(GlOp op) const {
  std::size_t n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const GlCommand& command : commands) n += command.op == op;
  return n;
}

// Run this with no recording active: the GL 1.1 calls bypass the wrappers, but the others go
// through GLEW's current pointers and would be recorded, growing the list being read if it is this
// one. Programs, textures and framebuffers are addressed by their recorded names, so they must
// still exist in the current context.
void GlRecording::replay(platform::Window* window) const {
  // Recorded buffer name -> name generated by this replay (0: not generated here).
  std::vector<GLuint> names;
  // If recorded buffer 5 was generated here as 9, then names[5] is 9 and 5 maps to 9. Buffers made
  // before the recording, and the 0 that unbinds, have no entry and pass through unchanged.
  const auto mapped = [&names](std::int64_t recorded) {
    const auto index = static_cast<std::size_t>(recorded);
    return index < names.size() && names[index] ? names[index] : static_cast<GLuint>(recorded);
  };
  const auto floats = [this](const GlCommand& c) {
    return reinterpret_cast<const GLfloat*>(payload.data() + c.offset);
  };
  for (const GlCommand& c : commands) {
    const auto& i = c.i;
    switch (c.op) {
      case GlOp::ClearColor: __real_glClearColor(c.f[0], c.f[1], c.f[2], c.f[3]); break;
      case GlOp::Clear: __real_glClear(static_cast<GLbitfield>(i[0])); break;
      case GlOp::Viewport:
        __real_glViewport(static_cast<GLint>(i[0]), static_cast<GLint>(i[1]),
                          static_cast<GLsizei>(i[2]), static_cast<GLsizei>(i[3]));
        break;
      case GlOp::Enable: __real_glEnable(static_cast<GLenum>(i[0])); break;
      case GlOp::Disable: __real_glDisable(static_cast<GLenum>(i[0])); break;
      case GlOp::DepthFunc: __real_glDepthFunc(static_cast<GLenum>(i[0])); break;
      case GlOp::DepthMask: __real_glDepthMask(static_cast<GLboolean>(i[0])); break;
      case GlOp::BlendFunc:
        __real_glBlendFunc(static_cast<GLenum>(i[0]), static_cast<GLenum>(i[1]));
        break;
      case GlOp::BindTexture:
        __real_glBindTexture(static_cast<GLenum>(i[0]), static_cast<GLuint>(i[1]));
        break;
      case GlOp::DrawElements:
        __real_glDrawElements(static_cast<GLenum>(i[0]), static_cast<GLsizei>(i[1]),
                              static_cast<GLenum>(i[2]), valuePointer(i[3]));
        break;
      case GlOp::MatrixMode: __real_glMatrixMode(static_cast<GLenum>(i[0])); break;
      case GlOp::LoadIdentity: __real_glLoadIdentity(); break;
      case GlOp::BindFramebuffer:
        glBindFramebuffer(static_cast<GLenum>(i[0]), static_cast<GLuint>(i[1]));
        break;
      case GlOp::UseProgram: glUseProgram(static_cast<GLuint>(i[0])); break;
      case GlOp::UniformMatrix4fv:
        glUniformMatrix4fv(static_cast<GLint>(i[0]), static_cast<GLsizei>(i[1]),
                           static_cast<GLboolean>(i[2]), floats(c));
        break;
      case GlOp::Uniform4fv:
        glUniform4fv(static_cast<GLint>(i[0]), static_cast<GLsizei>(i[1]), floats(c));
        break;
      case GlOp::Uniform1f: glUniform1f(static_cast<GLint>(i[0]), c.f[0]); break;
      case GlOp::Uniform2f: glUniform2f(static_cast<GLint>(i[0]), c.f[0], c.f[1]); break;
      case GlOp::Uniform1i: glUniform1i(static_cast<GLint>(i[0]), static_cast<GLint>(i[1])); break;
      case GlOp::GenBuffer: {
        const auto recorded = static_cast<std::size_t>(i[0]);
        // The table is indexed by recorded name, so name 5 needs six entries; the gaps are filled
        // with 0, meaning not generated here.
        if (names.size() <= recorded) names.resize(recorded + 1, 0);
        glGenBuffers(1, &names[recorded]);
        break;
      }
      case GlOp::BindBuffer: glBindBuffer(static_cast<GLenum>(i[0]), mapped(i[1])); break;
      case GlOp::BufferData:
        glBufferData(static_cast<GLenum>(i[0]), static_cast<GLsizeiptr>(i[1]),
                     i[3] ? payload.data() + c.offset : nullptr, static_cast<GLenum>(i[2]));
        break;
      case GlOp::DeleteBuffer: {
        const GLuint name = mapped(i[0]);
        glDeleteBuffers(1, &name);
        // Clearing the entry stops later commands from being mapped to the deleted buffer. A
        // recorded name that GL reuses gets a fresh entry at its next GenBuffer.
        if (static_cast<std::size_t>(i[0]) < names.size()) names[static_cast<std::size_t>(i[0])] = 0;
        break;
      }
      case GlOp::EnableVertexAttribArray:
        glEnableVertexAttribArray(static_cast<GLuint>(i[0]));
        break;
      case GlOp::VertexAttribPointer:
        glVertexAttribPointer(static_cast<GLuint>(i[0]), static_cast<GLint>(i[1]),
                              static_cast<GLenum>(i[2]), static_cast<GLboolean>(i[3]),
                              static_cast<GLsizei>(i[4]), valuePointer(i[5]));
        break;
      case GlOp::ActiveTexture: glActiveTexture(static_cast<GLenum>(i[0])); break;
      // Presents for real, so observers registered on the window may run during a replay.
      case GlOp::Swap: platform::swapBuffers(window); break;
      case GlOp::GetUniformLocation:
      case GlOp::GetAttribLocation:
        break;  // resolved at recording
      // No hook records this end marker. It is listed, and default left out, so that the compiler
      // can warn when a new operation has no case.
      case GlOp::Count: break;
    }
  }
}
