#include "gfx/shader_program.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "os/files.h"
#include "web/page.h"

namespace {

// Size of the buffer that printShortLog fetches the program log into; longer logs are cut to
// 1023 characters and the terminator.
constexpr GLsizei reportLogSize = 1024;

// A compile or link log in full, up to its first zero byte ("" when there is none).
std::string infoLog(GLuint object, bool isProgram) {
  GLint logLength = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &logLength);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &logLength);
  }
  if (logLength < 0) logLength = 0;
  std::string log(static_cast<std::size_t>(logLength) + 1, '\0');
  GLsizei written = 0;
  if (isProgram) {
    glGetProgramInfoLog(object, logLength, &written, log.data());
  } else {
    glGetShaderInfoLog(object, logLength, &written, log.data());
  }
  log.resize(std::strlen(log.c_str()));
  return log;
}

// Prints a compile or link log in full as "%s \n" on standard error.
void printFullLog(GLuint object, bool isProgram) { std::fprintf(stderr, "%s \n", infoLog(object, isProgram).c_str()); }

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

enum class SourceRead { Read, Unopened, Empty };

// The whole file as the file system sizes it; the GL reads it up to its first zero byte.
// Empty: a file of no bytes, or no regular file.
SourceRead readShaderSource(const char* path, std::string* source) {
  std::FILE* file = platform::openFile(path, "r");
  if (!file) return SourceRead::Unopened;
  // The length in bytes as the file system reports it; a text-mode read may return fewer.
  // Only a regular file has one (a directory's end position is not a length).
  long length = -1;
  if (platform::regularFileSize(fileno(file)) >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
    length = std::ftell(file);
  }
  std::rewind(file);
  if (length >= 1) {
    source->assign(static_cast<std::size_t>(length), '\0');
    const std::size_t got = std::fread(source->data(), 1, source->size(), file);
    static_cast<void>(got);  // a short read leaves zero bytes, where the source ends
  }
  std::fclose(file);
  return length >= 1 ? SourceRead::Read : SourceRead::Empty;
}

// Compiles the source into the shader; its compile status.
bool compiles(GLuint shader, const std::string& source) {
  // No lengths: the source ends at its first zero byte.
  const GLchar* sources[1] = {source.c_str()};
  glShaderSource(shader, 1, sources, nullptr);
  glCompileShader(shader);
  GLint status = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  return status == GL_TRUE;
}

// A shader of `type` from the file, compiled without a word on any stream: its handle, or 0 with
// `log` naming the file and the reason.
GLuint compileQuietly(const char* path, GLenum type, std::string* log) {
  std::string source;
  const SourceRead read = readShaderSource(path, &source);
  if (read != SourceRead::Read) {
    *log = std::string(path) + (read == SourceRead::Unopened ? ": cannot be opened" : ": is empty or not a regular file");
    return 0;
  }
  const GLuint shader = glCreateShader(type);
  if (compiles(shader, source)) return shader;
  *log = std::string(path) + ": does not compile:\n" + infoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

int compileShaderFile(const char* path, GLenum type, GLuint* outShader) {
  const GLuint shader = glCreateShader(type);
  *outShader = shader;

  std::string source;
  const SourceRead read = readShaderSource(path, &source);
  if (read == SourceRead::Unopened) {
    std::printf("Error: could not open shader file.\n");
    platform::page::shaderFailed("Error: could not open shader file.");
    return -1;
  }
  if (read != SourceRead::Read) return -1;

  int result = 0;
  if (!compiles(shader, source)) {
    std::fprintf(stderr, "Error when creating a shader \n");
    printFullLog(shader, false);
    platform::page::shaderFailed("Error when creating a shader");
    result = -1;
  }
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
    platform::page::shaderFailed("Error when creating a shader program");
  }
  printBuildReport(id);
  // Published also after a failed link: the handle of the unlinked program.
  if (outProgram) *outProgram = id;
  return result;
}

bool ShaderProgram::build(const char* vertexPath, const char* fragmentPath, GLuint* outProgram) {
  GLuint vertexShader = 0;
  GLuint fragmentShader = 0;
  if (compileShaderFile(vertexPath, GL_VERTEX_SHADER, &vertexShader) != 0) return false;
  if (compileShaderFile(fragmentPath, GL_FRAGMENT_SHADER, &fragmentShader) != 0) return false;
  return link(vertexShader, fragmentShader, outProgram) == 0;
}

GLuint buildProgramQuietly(const char* vertexPath, const char* fragmentPath, std::string* log) {
  const GLuint vertexShader = compileQuietly(vertexPath, GL_VERTEX_SHADER, log);
  if (vertexShader == 0) return 0;
  const GLuint fragmentShader = compileQuietly(fragmentPath, GL_FRAGMENT_SHADER, log);
  if (fragmentShader == 0) {
    glDeleteShader(vertexShader);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  glLinkProgram(program);
  glDeleteShader(vertexShader);  // flagged: freed with the program
  glDeleteShader(fragmentShader);
  GLint status = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    *log = std::string(vertexPath) + " and " + fragmentPath + ": do not link:\n" + infoLog(program, true);
    glDeleteProgram(program);
    program = 0;
  }
  return program;
}
