#include "gfx/shader_program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace {

// Size of the buffer that printShortLog fetches the program log into; longer logs are cut to
// 1023 characters and the terminator.
constexpr GLsizei reportLogSize = 1024;

// Prints a compile or link log in full as "%s \n" on standard error. The buffer is
// logLength + 1 bytes and zero-filled, so an empty or short log still prints as a string.
void printFullLog(GLuint object, bool isProgram) {
  GLint logLength = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &logLength);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &logLength);
  }
  if (logLength < 0) logLength = 0;
  char* log = static_cast<char*>(std::calloc(static_cast<std::size_t>(logLength) + 1, 1));
  if (!log) return;
  GLsizei written = 0;
  if (isProgram) {
    glGetProgramInfoLog(object, logLength, &written, log);
  } else {
    glGetShaderInfoLog(object, logLength, &written, log);
  }
  std::fprintf(stderr, "%s \n", log);
  std::free(log);
}

// "Shader log: %s\n" on standard error when the program has a log, cut to reportLogSize.
void printShortLog(GLuint program) {
  GLint logLength = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
  if (logLength == 0) return;
  char log[reportLogSize];
  log[0] = '\0';
  GLsizei written = 0;
  glGetProgramInfoLog(program, reportLogSize, &written, log);
  std::fprintf(stderr, "Shader log: %s\n", log);
}

// The build report of a link attempt, on standard error: the validation line and short log
// (validation is never requested, so the status reads as the driver's initial value), the short
// log again, then the five counts.
void printBuildReport(GLuint program) {
  GLint validateStatus = GL_FALSE;
  glGetProgramiv(program, GL_VALIDATE_STATUS, &validateStatus);
  if (validateStatus != GL_TRUE) {
    std::fprintf(stderr, "shader is not valid status = %d \n", validateStatus);
    printShortLog(program);
  }

  printShortLog(program);

  struct CountLine {
    GLenum query;
    const char* format;
  };
  static constexpr CountLine countLines[] = {
      {GL_ATTACHED_SHADERS, "shader number of attached shaders= %d \n"},
      {GL_ACTIVE_ATTRIBUTES, "shader number of active attributes= %d \n"},
      {GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, "shader maximum name length of an active attriute= %d \n"},
      {GL_ACTIVE_UNIFORMS, "shader number of active uniforms= %d \n"},
      {GL_ACTIVE_UNIFORM_MAX_LENGTH, "shader maximum name length of an active uniform= %d \n"},
  };
  for (const CountLine& line : countLines) {
    GLint value = 0;
    glGetProgramiv(program, line.query, &value);
    std::fprintf(stderr, line.format, value);
  }
}

}  // namespace

int compileShaderFile(const char* path, GLenum type, GLuint* outShader) {
  const GLuint shader = glCreateShader(type);
  *outShader = shader;

  std::FILE* file = platform::openFile(path, "r");
  if (!file) {
    std::printf("Error: could not open shader file.\n");
    return -1;
  }

  // The length in bytes as the file system reports it; a text-mode read may return fewer.
  // Only a regular file has one (a directory's end position is not a length).
  long length = -1;
  if (platform::regularFileSize(fileno(file)) >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
    length = std::ftell(file);
  }
  std::rewind(file);

  char* source = nullptr;
  if (length >= 1) {
    source = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (!source) {
      std::fclose(file);
      return -1;
    }
    std::memset(source, 0, static_cast<std::size_t>(length) + 1);
    std::fread(source, 1, static_cast<std::size_t>(length), file);
    source[length] = '\0';
  }
  std::fclose(file);
  if (!source) return -1;

  // No lengths: the source ends at its first zero byte.
  const GLchar* sources[1] = {source};
  glShaderSource(shader, 1, sources, nullptr);
  glCompileShader(shader);
  GLint status = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);

  int result = 0;
  if (status != GL_TRUE) {
    std::fprintf(stderr, "Error when creating a shader \n");
    printFullLog(shader, false);
    result = -1;
  }
  std::free(source);
  return result;
}

int ShaderProgram::link(GLuint vertexShader, GLuint fragmentShader, GLuint* outProgram) {
  id = glCreateProgram();

  // Attaching is judged by the first error read after it, pending errors included.
  glAttachShader(id, vertexShader);
  if (glGetError() != GL_NO_ERROR) {
    std::fprintf(stderr, "error in attach shaders \n");
    return -1;
  }
  glAttachShader(id, fragmentShader);
  if (glGetError() != GL_NO_ERROR) {
    std::fprintf(stderr, "error in attach shaders \n");
    return -1;
  }

  glLinkProgram(id);
  GLint status = GL_FALSE;
  glGetProgramiv(id, GL_LINK_STATUS, &status);

  int result = 0;
  if (status != GL_TRUE) {
    result = -1;
    std::fprintf(stderr, "Error when creating a shader program \n");
    printFullLog(id, true);
  }
  printBuildReport(id);
  // Published also after a failed link: the handle of the unlinked program.
  if (outProgram) *outProgram = id;
  return result;
}

void ShaderProgram::build(const char* vertexPath, const char* fragmentPath, GLuint* outProgram) {
  GLuint vertexShader = 0;
  GLuint fragmentShader = 0;
  if (compileShaderFile(vertexPath, GL_VERTEX_SHADER, &vertexShader) != 0) return;
  if (compileShaderFile(fragmentPath, GL_FRAGMENT_SHADER, &fragmentShader) != 0) return;
  link(vertexShader, fragmentShader, outProgram);
}
