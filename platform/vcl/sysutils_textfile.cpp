// Text files on drive C:: Delphi's AssignFile, Reset, Rewrite, Append, ReadLn, WriteLn and their
// I/O errors, reading any line end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "vcl/sysutils_paths.h"
#include "vcl/sysutils.h"

namespace vcl {
namespace {

constexpr size_t kBlock = 64 * 1024;

// These are the runtime's I/O error numbers; 100 and 106 appear only as literals in InOutError.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;
constexpr int kNotAssigned = 102;
constexpr int kNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;

// Always throws. Unknown codes, including a raw errno that CodeOf passes through, become "I/O
// error N".
[[noreturn]] void InOutError(int Code) {
  switch (Code) {
    case kFileNotFound: throw EInOutError("File not found", Code);
    case kPathNotFound: throw EInOutError("Invalid filename", Code);
    case kTooManyOpenFiles: throw EInOutError("Too many open files", Code);
    case kAccessDenied: throw EInOutError("File access denied", Code);
    case 100: throw EInOutError("Read beyond end of file", Code);
    case kDiskFull: throw EInOutError("Disk full", Code);
    case 106: throw EInOutError("Invalid numeric input", Code);
    default: throw EInOutError("I/O error " + std::to_string(Code), Code);
  }
}

// The runtime's code for a host error number.
int CodeOf(int Errno, int MissingCode) {
  switch (Errno) {
    case ENOENT: return MissingCode;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ETXTBSY: return kAccessDenied;
    case ENOSPC: case EDQUOT: case EFBIG: return kDiskFull;
    default: return Errno;
  }
}

}  // namespace

TextFile::TextFile() = default;

TextFile::~TextFile() {
  // Closes without reporting, so a failed final flush loses data silently instead of throwing from
  // the destructor.
  if (IsOpen()) Close(false);
}

void TextFile::Open(Mode AMode, int Flags, int MissingCode) {
  if (!FAssigned) InOutError(kNotAssigned);
  if (IsOpen()) Close(true);
  const auto host = detail::HostPath(FFileName);
  if (!host) InOutError(MissingCode);
  int fd;
  do {
    // O_NONBLOCK stops the open of a FIFO from waiting for a writer; it is cleared again once
    // fstat confirms a regular file.
    fd = ::open(host->c_str(), Flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A missing folder on the way is a bad name, not a missing file.
    const int error = errno == ENOENT && !std::filesystem::is_directory(host->parent_path()) ? ENOTDIR : errno;
    InOutError(CodeOf(error, MissingCode));
  }
  // Only plain files: a pipe or a device could block or never end.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    InOutError(kAccessDenied);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FHandle = fd;
  FMode = AMode;
  // For input, FPos..FEnd are the unread bytes; for output, FEnd counts the bytes still pending.
  FBuffer.resize(kBlock);
  FPos = FEnd = 0;
}

void TextFile::Close(bool Report) {
  if (FMode == Mode::Output) {
    // If the flush throws, the descriptor is still closed and the file marked closed before
    // rethrowing, so it never stays half open.
    try {
      FlushBuffer(Report);
    } catch (...) {
      ::close(FHandle);
      FHandle = -1;
      FMode = Mode::Closed;
      throw;
    }
  }
  const int result = ::close(FHandle);
  // errno is saved at once, because the calls that follow may overwrite it.
  const int error = errno;
  FHandle = -1;
  FMode = Mode::Closed;
  FBuffer.clear();
  FBuffer.shrink_to_fit();
  FPos = FEnd = 0;
  if (result != 0 && Report && error != EINTR) InOutError(CodeOf(error, kFileNotFound));
}

void TextFile::CheckInput() {
  if (!IsOpen()) InOutError(FAssigned ? kNotOpen : kNotAssigned);
  if (FMode != Mode::Input) InOutError(kNotOpenForInput);
}

void TextFile::CheckOutput() {
  if (!IsOpen()) InOutError(FAssigned ? kNotOpen : kNotAssigned);
  if (FMode != Mode::Output) InOutError(kNotOpenForOutput);
}

bool TextFile::Fill() {
  // Reads a new block only when nothing is left unread. A read of 0 bytes marks the end and leaves
  // FPos = FEnd = 0.
  if (FPos < FEnd) return true;
  ssize_t n;
  do {
    n = ::read(FHandle, FBuffer.data(), FBuffer.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) InOutError(CodeOf(errno, kFileNotFound));
  FPos = 0;
  FEnd = size_t(n);
  return n > 0;
}

void TextFile::FlushBuffer(bool Report) {
  size_t done = 0;
  while (done < FEnd) {
    const ssize_t n = ::write(FHandle, FBuffer.data() + done, FEnd - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as disk full. FEnd is cleared even on failure, so the pending
    // bytes are dropped and never retried.
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      FEnd = 0;
      if (Report) InOutError(CodeOf(error, kFileNotFound));
      return;
    }
    done += size_t(n);
  }
  FEnd = 0;
}

// Copies bytes up to, but not including, CR or LF, across block boundaries. FPos is left on the
// terminator. A null S discards the text.
void TextFile::ReadToLineEnd(std::string* S) {
  while (Fill()) {
    const char* begin = FBuffer.data() + FPos;
    const char* end = FBuffer.data() + FEnd;
    const char* p = begin;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    if (S) S->append(begin, p);
    FPos += size_t(p - begin);
    if (p < end) return;
  }
}

void AssignFile(TextFile& F, std::string_view FileName) {
  if (F.IsOpen()) F.Close(false);
  F.FFileName = std::string(FileName);
  F.FAssigned = true;
}

void Reset(TextFile& F) { F.Open(TextFile::Mode::Input, O_RDONLY, kFileNotFound); }

// Only Rewrite creates or truncates; Append needs an existing file.
void Rewrite(TextFile& F) { F.Open(TextFile::Mode::Output, O_WRONLY | O_CREAT | O_TRUNC, kPathNotFound); }

void Append(TextFile& F) { F.Open(TextFile::Mode::Output, O_WRONLY | O_APPEND, kFileNotFound); }

void CloseFile(TextFile& F) {
  if (!F.IsOpen()) InOutError(F.FAssigned ? kNotOpen : kNotAssigned);
  F.Close(true);
}

void Flush(TextFile& F) {
  F.CheckOutput();
  F.FlushBuffer(true);
}

bool Eof(TextFile& F) {
  F.CheckInput();
  return !F.Fill();
}

bool Eoln(TextFile& F) {
  F.CheckInput();
  // Also true at the end of the file. Like Eof, it reads ahead and may throw on a read error.
  return !F.Fill() || F.FBuffer[F.FPos] == '\r' || F.FBuffer[F.FPos] == '\n';
}

void TextFile::SkipLineEnd() {
  if (!Fill()) return;
  // CR LF, LF or CR, the pair possibly split across two blocks.
  const char first = FBuffer[FPos++];
  // For "a\r\r\nb", the first ReadLn gives "a" and consumes one CR. The next gives "" and consumes
  // CR LF. Fill reaches the next block when the CR ends a block.
  if (first == '\r' && Fill() && FBuffer[FPos] == '\n') ++FPos;
}

// The line end is not consumed, so repeated Reads return "" at the same place.
void Read(TextFile& F, std::string& S) {
  F.CheckInput();
  S.clear();
  F.ReadToLineEnd(&S);
}

void ReadLn(TextFile& F, std::string& S) {
  Read(F, S);
  F.SkipLineEnd();
}

void ReadLn(TextFile& F) {
  F.CheckInput();
  F.ReadToLineEnd(nullptr);
  F.SkipLineEnd();
}

void Write(TextFile& F, std::string_view S) {
  F.CheckOutput();
  while (!S.empty()) {
    // Flushes only when the buffer is full; the rest waits for Flush or Close.
    if (F.FEnd == F.FBuffer.size()) F.FlushBuffer(true);
    const size_t n = std::min(S.size(), F.FBuffer.size() - F.FEnd);
    std::copy_n(S.data(), n, F.FBuffer.data() + F.FEnd);
    F.FEnd += n;
    S.remove_prefix(n);
  }
}

void WriteLn(TextFile& F, std::string_view S) {
  Write(F, S);
  // Lines are always ended with CR LF.
  Write(F, "\r\n");
}

}  // namespace vcl
