// Byte streams: the TStream helpers, streams in memory and files opened through the drive mapping.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "vcl/classes.h"
#include "vcl/sysutils_paths.h"

namespace vcl {

namespace {

constexpr int64_t kCopyChunk = 64 * 1024;
// Linux moves at most this much in one read or write call.
constexpr int64_t kMaxTransfer = 1 << 30;

// CopyFrom moves data through one buffer of at most this size, so even a copy of many gigabytes
// needs only 64 KiB at a time.
[[noreturn]] void OutOfMemory() { throw EStreamError("Out of memory while expanding memory stream"); }

// The reason Windows gives for a failed file operation, as the VCL puts it into its messages (the
// system text without its final period).
std::string SystemReason(int error, bool creating) {
  // ENOENT depends on the operation: opening a missing file gives "...cannot find the file
  // specified", while creating one in a missing directory gives "...cannot find the path
  // specified". Codes not listed fall back to the C library's own text.
  switch (error) {
    case ENOENT:
      return creating ? "The system cannot find the path specified" : "The system cannot find the file specified";
    case ENOTDIR:
      return "The system cannot find the path specified";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBADF:
    case EINVAL:
      return "Access is denied";
    case ENAMETOOLONG:
      return "The filename or extension is too long";
    case ENOSPC:
    case EFBIG:
      return "There is not enough space on the disk";
    case EMFILE:
    case ENFILE:
      return "The system cannot open the file";
    case ELOOP:
      return "The name of the file cannot be resolved by the system";
    default:
      return std::strerror(error);
  }
}

}  // namespace

// ---- TStream ----------------------------------------------------------------------------------

int64_t TStream::SeekTarget(int64_t Offset, TSeekOrigin Origin, int64_t Current, int64_t End) {
  int64_t base;
  switch (Origin) {
    case soBeginning:
      base = 0;
      break;
    case soCurrent:
      base = Current;
      break;
    case soEnd:
      base = End;
      break;
    default:
      throw EStreamError("Invalid seek origin (" + std::to_string(static_cast<int>(Origin)) + ")");
  }
  // Only a negative result or signed overflow is refused; a target beyond End is allowed. Example:
  // Offset -10 from soEnd with End 100 gives 90, and Offset -200 gives -100, which throws.
  int64_t target;
  if (__builtin_add_overflow(base, Offset, &target) || target < 0)
    throw EStreamError("Stream position out of range");
  return target;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count < 0) throw EReadError("Stream read error");
  auto* p = static_cast<uint8_t*>(Buffer);
  int64_t done = 0;
  // Read may return fewer bytes than asked, so the loop repeats until Count is reached. A return
  // of zero means the stream ran out early, which is an error here. A Count of 0 reads nothing.
  while (done < Count) {
    int64_t n = Read(p + done, Count - done);
    if (n <= 0) throw EReadError("Stream read error");
    done += n;
  }
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count < 0) throw EWriteError("Stream write error");
  auto* p = static_cast<const uint8_t*>(Buffer);
  int64_t done = 0;
  while (done < Count) {
    int64_t n = Write(p + done, Count - done);
    if (n <= 0) throw EWriteError("Stream write error");
    done += n;
  }
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  // A Count of zero or less copies the whole source from its start. Example: Count 150000 copies
  // three chunks of 65536, 65536 and 18928 bytes.
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  // The buffer is sized by min(Count, kCopyChunk), so a small copy does not allocate a full chunk.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(Count, kCopyChunk)));
  int64_t left = Count;
  while (left > 0) {
    int64_t n = std::min(left, kCopyChunk);
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}

int64_t TStream::Size() {
  // The size is found by seeking to the end, and the position is restored before returning.
  int64_t position = Seek(0, soCurrent);
  int64_t end = Seek(0, soEnd);
  Seek(position, soBeginning);
  return end;
}

void TStream::SetSize(int64_t NewSize) {
  (void)NewSize;
  // ClassName gives the runtime class, so the message names the stream that refused to resize.
  throw EStreamError(ClassName() + " cannot change its size");
}

// ---- TMemoryStream ----------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  int64_t size = Size();
  // The position can lie beyond the data after a Seek; a read there returns 0.
  if (Count <= 0 || FPosition >= size) return 0;
  int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // This guard stops FPosition + Count from overflowing.
  if (Count > std::numeric_limits<int64_t>::max() - FPosition) OutOfMemory();
  int64_t end = FPosition + Count;
  // A write past the end grows the buffer first. If the position was beyond the old end, the gap
  // is filled with zero bytes by the resize.
  if (end > Size()) {
    // The source may lie in this stream's own memory, which growing moves.
    auto* src = static_cast<const uint8_t*>(Buffer);
    // std::less gives a total order even for pointers into unrelated memory, so testing whether
    // src lies inside FData is well defined.
    std::less<const uint8_t*> before;
    bool inside = !FData.empty() && !before(src, FData.data()) && before(src, FData.data() + FData.size());
    size_t offset = inside ? static_cast<size_t>(src - FData.data()) : 0;
    SetSize(end);
    FPosition = end - Count;
    if (inside) Buffer = FData.data() + offset;
  }
  // memmove, because the source may be a part of FData itself that overlaps the destination.
  std::memmove(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  FPosition = SeekTarget(Offset, Origin, FPosition, Size());
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EStreamError("Invalid stream size (" + std::to_string(NewSize) + ")");
  try {
    FData.resize(static_cast<size_t>(NewSize));
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  } catch (const std::length_error&) {
    OutOfMemory();
  }
  // After shrinking, the position is pulled back to the new end; after growing, it stays where it
  // was.
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  // Swapping with an empty vector frees the capacity as well, which clear would keep.
  std::vector<uint8_t>().swap(FData);
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  // Allocated at most 16 MiB ahead of the bytes that arrive: a source that claims more than it
  // holds fails with a read error, not with a huge allocation.
  constexpr int64_t kAhead = 16 << 20;
  Stream->SetPosition(0);
  int64_t count = Stream->Size();
  std::vector<uint8_t> data;
  int64_t got = 0;
  // The data is built in a local vector and swapped in only after every read succeeds, so a
  // failing source leaves this stream unchanged. Example: a 40 MiB source is read in pieces of 16,
  // 16 and 8 MiB.
  while (got < count) {
    int64_t want = std::min(count - got, kAhead);
    try {
      data.resize(static_cast<size_t>(got + want));
    } catch (const std::bad_alloc&) {
      OutOfMemory();
    } catch (const std::length_error&) {
      OutOfMemory();
    }
    Stream->ReadBuffer(data.data() + got, want);
    got += want;
  }
  FData.swap(data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream* Stream) const {
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  // Only Mode & 3 reaches open; the share bits are not used when the file is opened.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
  // fmCreate opens with O_TRUNC, so an existing file is emptied before the data is written.
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// ---- TStringStream ----------------------------------------------------------------------------

TStringStream::TStringStream(std::string_view AString) { FData.assign(AString.begin(), AString.end()); }

// The whole buffer is returned, whatever the current position.
std::string TStringStream::DataString() const { return std::string(FData.begin(), FData.end()); }

std::string TStringStream::ReadString(int64_t Count) {
  // Example: size 10, position 7, Count 5 gives 3 characters. A negative Count, or a position at
  // or past the end, gives an empty string.
  int64_t n = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(Count, 0));
  std::string s(static_cast<size_t>(n), '\0');
  Read(s.data(), n);
  return s;
}

void TStringStream::WriteString(std::string_view AString) {
  WriteBuffer(AString.data(), static_cast<int64_t>(AString.size()));
}

// ---- TFileStream ------------------------------------------------------------------------------

TFileStream::TFileStream(const std::string& AFileName, uint16_t Mode) : FFileName(AFileName) {
  // All the bits of fmCreate must be set for the stream to create the file.
  bool creating = (Mode & fmCreate) == fmCreate;
  // fail always throws, so no code path continues past a call to it.
  auto fail = [&](int error) {
    std::string text = std::string(creating ? "Cannot create file \"" : "Cannot open file \"") + FFileName +
                       "\". " + SystemReason(error, creating);
    if (creating) throw EFCreateError(text);
    throw EFOpenError(text);
  };
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (creating) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (Mode & 3) {
      case fmOpenRead:
        flags |= O_RDONLY;
        break;
      case fmOpenWrite:
        flags |= O_WRONLY;
        break;
      case fmOpenReadWrite:
        flags |= O_RDWR;
        break;
      // An access value of 3 is invalid and is reported as "Access is denied".
      default:
        fail(EINVAL);
    }
  }
  // A path the drive mapping refuses reads as one that is not there.
  auto host = detail::HostPath(AFileName);
  if (!host) fail(ENOENT);
  int fd;
  // open is retried when a signal interrupts it.
  do {
    fd = ::open(host->c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) fail(errno);
  // Opened without blocking so that a pipe cannot hang us; only regular files are streams here.
  struct stat st {};
  // If fstat fails, st stays zeroed and is not a directory, so the error becomes EACCES.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    ::close(fd);
    fail(error);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FHandle = fd;
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  auto* p = static_cast<uint8_t*>(Buffer);
  int64_t done = 0;
  // Each call moves at most kMaxTransfer bytes and is retried after EINTR. End of file or an error
  // stops the loop and returns a short count, which ReadBuffer or WriteBuffer then turns into an
  // exception.
  while (done < Count) {
    ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(std::min(Count - done, kMaxTransfer)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  auto* p = static_cast<const uint8_t*>(Buffer);
  int64_t done = 0;
  while (done < Count) {
    ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(std::min(Count - done, kMaxTransfer)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t current = ::lseek(FHandle, 0, SEEK_CUR);
  // The file size is fetched only for soEnd, because the other origins never use End.
  int64_t end = Origin == soEnd ? Size() : 0;
  int64_t target = SeekTarget(Offset, Origin, current, end);
  if (::lseek(FHandle, target, SEEK_SET) < 0)
    throw EStreamError("Cannot seek in file \"" + FFileName + "\". " + SystemReason(errno, false));
  return target;
}

int64_t TFileStream::Size() {
  struct stat st {};
  // A failed fstat reports the size as 0.
  if (::fstat(FHandle, &st) != 0) return 0;
  return st.st_size;
}

void TFileStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EStreamError("Invalid stream size (" + std::to_string(NewSize) + ")");
  int result;
  do {
    result = ::ftruncate(FHandle, NewSize);
  } while (result != 0 && errno == EINTR);
  if (result != 0)
    throw EStreamError("Cannot change the size of file \"" + FFileName + "\". " + SystemReason(errno, false));
  // ftruncate does not move the file offset, so an offset past the new size is pulled back to the
  // new end, as in TMemoryStream.
  if (::lseek(FHandle, 0, SEEK_CUR) > NewSize) ::lseek(FHandle, NewSize, SEEK_SET);
}

}  // namespace vcl
