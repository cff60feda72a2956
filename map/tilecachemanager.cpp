/*
 * Stores map tiles in block files, each with an index of eight-byte offset and size entries in
 * front and the images appended behind it. A file path is hashed to one partition, whose
 * GetCacheFile finds or recycles the record for that file; the record then reads, adds or deletes
 * tiles. A record may keep a reader and a mapped view open, and its identity, size and check time
 * tell whether they still match the file at the path. Nothing here takes the partition lock, so
 * callers hold it from the lookup until they are done with the record.
 */
#include "map/tilecachemanager.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/boundedtext.h"
#include "core/diagnosticlog.h"
#include "core/file.h"
#include "core/hiddenwindow.h"
#include "net/recvbuf.h"
#include "platform/win/lasterror.h"
#include "platform/win/sync.h"

namespace TileCache {
namespace {

constexpr const WCHAR* kLogFile = u"tilecachemanager";

// GetPartition and GetPath mask with kPartitionCount - 1, which reaches all partitions only while
// the count is a power of two.
TileCacheManagerPartition g_partitions[kPartitionCount];
std::atomic<double> g_identityCheckSeconds{kDefaultIdentityCheckSeconds};

void Log(const WCHAR* function, int line, const WCHAR* text) {
  LogWrite(GetDiagnosticLog(), LOG_ERROR, kLogFile, function, line, text);
}

void AppendError(TextBuilder* errorText, const WCHAR* text) {
  if (errorText != nullptr) errorText->Append(text);
}

void WriteInt32LE(BYTE* out, std::int32_t value) {
  // Writing byte by byte, lowest first, keeps the file format independent of the machine's byte
  // order: 300 is stored as 2C 01 00 00.
  auto v = static_cast<std::uint32_t>(value);
  out[0] = static_cast<BYTE>(v);
  out[1] = static_cast<BYTE>(v >> 8);
  out[2] = static_cast<BYTE>(v >> 16);
  out[3] = static_cast<BYTE>(v >> 24);
}

std::int32_t ReadInt32LE(const BYTE* in) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
                                   (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24));
}

// PNG stores chunk lengths with the highest byte first, unlike the cache's own index.
std::uint32_t ReadUInt32BE(const BYTE* in) {
  return (static_cast<std::uint32_t>(in[0]) << 24) | (static_cast<std::uint32_t>(in[1]) << 16) |
         (static_cast<std::uint32_t>(in[2]) << 8) | static_cast<std::uint32_t>(in[3]);
}

// The last path component of a folder path (after the last '/' or '\').
const WCHAR* LastComponent(const WCHAR* path) {
  // "maps/roads" gives "roads", and a path that ends in a separator gives an empty string.
  const WCHAR* last = path;
  for (const WCHAR* p = path; *p != 0; ++p) {
    if (*p == u'/' || *p == u'\\') last = p + 1;
  }
  return last;
}

bool EndsWith(const std::u16string& text, const std::u16string& suffix) {
  // The length test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the suffix.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Zero or a negative value turns the shortcut in _ReaderCheckedSince off, so each lookup with
// mustExist asks the disk again.
void SetIdentityCheckInterval(double seconds) { g_identityCheckSeconds.store(seconds); }

double IdentityCheckInterval() { return g_identityCheckSeconds.load(); }

// Rounds down and not toward zero: tile -1 belongs to block -1, where plain division would put it
// in block 0 together with tile 1. The negation is done in long long because negating the smallest
// int would overflow.
int BlockOf(int v) { return v >= 0 ? v / kBlockTiles : -((-(static_cast<long long>(v)) + kBlockTiles - 1) / kBlockTiles); }

int BlockRemainder(int v) {
  // C++ gives a negative remainder for a negative tile number; the correction brings it into 0 to
  // kBlockTiles - 1, so -1 is the last tile of block -1.
  int r = v % kBlockTiles;
  return r < 0 ? r + kBlockTiles : r;
}

// Tiles with the same x and neighbouring y have neighbouring index entries. Changing this order
// would make existing cache files return the wrong tiles.
int TileIndexInFile(int x, int y) { return BlockRemainder(x) * kBlockTiles + BlockRemainder(y); }

int MakeCacheFilePath(WCHAR* dest, int capacity, const WCHAR* mapsFolder, const WCHAR* version, int z, int x, int y) {
  if (dest == nullptr || capacity < 1) return -1;
  // Records hold their path in a buffer of MAX_PATH characters, so no longer path is accepted
  // whatever room the caller offers.
  if (capacity > MAX_PATH) capacity = MAX_PATH;
  TextBuilder b{dest, capacity, 0, false};
  dest[0] = 0;
  b.Append(mapsFolder);
  b.Append(u"/");
  b.Append(version);
  b.Append(u"/");
  b.AppendPadded(PaddedInt{z, 2, true, 10});
  b.Append(u"_");
  // The name carries block numbers, so all tiles of a block share a file: folder "maps", version
  // "roads", zoom 12 and tile (0, 0) give "maps/roads/12_0_0.c01".
  b.AppendInt(BlockOf(x));
  b.Append(u"_");
  b.AppendInt(BlockOf(y));
  b.Append(u".c01");
  // A shortened path could name a different file, so overflow empties the result and returns -1.
  if (b.overflow) {
    dest[0] = 0;
    Log(u"MakeCacheFilePath", __LINE__, u"NOT ENOUGH ARRAY SIZE");
    return -1;
  }
  return b.length;
}

bool IsValidTileImage(const void* data, std::int64_t size) {
  // Ten bytes are the least that the four-letter comparisons at offset 6 need.
  if (data == nullptr || size < 10) return false;
  const BYTE* p = static_cast<const BYTE*>(data);
  if (std::memcmp(p + 6, "JFIF", 4) == 0) return true;
  if (p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
    if (std::memcmp(p + 6, "Exif", 4) == 0) return true;
    // "Adobe" has five letters and ends at byte 10, so this test needs one byte more than the
    // others.
    if (size >= 11 && std::memcmp(p + 6, "Adobe", 5) == 0) return true;
  }
  static const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Twenty bytes are the 8-byte signature plus the smallest chunk, which takes 12 bytes.
  if (size < 20 || std::memcmp(p, kPngSignature, 8) != 0) return false;
  std::int64_t pos = 8;
  while (pos + 12 <= size) {
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. A first chunk
    // with 13 data bytes runs from 8 to 33. The 64-bit sum cannot wrap, even for the largest
    // length.
    const std::int64_t end = pos + 12 + ReadUInt32BE(p + pos);
    if (end > size) return false;
    // The image must end exactly with its IEND chunk; missing data and extra bytes behind it are
    // both refused.
    if (std::memcmp(p + pos + 4, "IEND", 4) == 0) return end == size;
    pos = end;
  }
  return false;
}

// Entry 3 occupies bytes 24 to 31, the offset first and the size four bytes later.
std::int32_t ReadIndexOffset(const BYTE* header, int index) { return ReadInt32LE(header + 8 * index); }
std::int32_t ReadIndexSize(const BYTE* header, int index) { return ReadInt32LE(header + 8 * index + 4); }

// ---- FileApi --------------------------------------------------------------------------------

bool FileApi::CreateOpen(const WCHAR* path, platform::FileAccess access, platform::FileDisposition disposition,
                         const WCHAR* operationName) {
  // One object holds at most one file, so opening another ends the use of the earlier one.
  Close();
  // Path and operation are copied because later calls on the open file name them in their log
  // lines.
  WcsCopy(path_, MAX_PATH, path);
  WcsCopy(operation_, kOperationNameCapacity, operationName);
  // Only sharing violations are retried. The listed pauses grow from 0 to 160 ms and come to 480
  // ms in total, during which the calling thread sleeps.
  static constexpr DWORD kPauseMs[kSharingRetries] = {0, 32, 64, 96, 128, 160};
  for (int attempt = 1; attempt <= kSharingRetries; ++attempt) {
    platform::FileStatus status = file_.Open(path, access, disposition);
    // A writer shares the file for reading only: a second writer, in this process or another one
    // on the same data folder, meets the first one's lock as a sharing violation.
    if (status && access != platform::FileAccess::Read) {
      status = file_.LockForWriting();
      // The file is closed when the lock is refused, so the next attempt starts with a fresh open.
      if (!status) file_.Close();
    }
    lastError_ = status.error;
    if (status) return true;
    if (status.error != ERROR_SHARING_VIOLATION) break;
    WCHAR text[kLogTextCapacity];
    TextBuilder b{text, kLogTextCapacity, 0, false};
    text[0] = 0;
    b.Append(u"Sharing violation> ");
    b.AppendInt(attempt);
    b.Append(u". try failed. ");
    b.Append(operation_);
    b.Append(u" ");
    b.Append(path_);
    Log(u"TileCache::FileApi::CreateOpen", __LINE__, text);
    Sleep(kPauseMs[attempt - 1]);
  }
  // A missing file is the normal state of a block with no tiles yet, so it fails without a log
  // line.
  if (lastError_ != ERROR_FILE_NOT_FOUND && lastError_ != ERROR_PATH_NOT_FOUND) LogError(lastError_);
  return false;
}

void FileApi::Close() { file_.Close(); }

void FileApi::LogError(DWORD error) const {
  WCHAR text[kLogTextCapacity];
  TextBuilder b{text, kLogTextCapacity, 0, false};
  text[0] = 0;
  b.Append(u"Error ");
  b.AppendUInt(error);
  b.Append(u" ");
  b.Append(operation_);
  b.Append(u" ");
  b.Append(path_);
  Log(u"TileCache::FileApi", __LINE__, text);
}

bool FileApi::Size(std::uint64_t* size) {
  platform::FileStatus status = file_.Size(size);
  lastError_ = status.error;
  if (!status) LogError(status.error);
  return status.ok();
}

bool FileApi::SeekTo(std::uint64_t offset) {
  platform::FileStatus status = file_.Seek(offset);
  lastError_ = status.error;
  if (!status) LogError(status.error);
  return status.ok();
}

bool FileApi::SeekToEnd() {
  platform::FileStatus status = file_.SeekToEnd();
  lastError_ = status.error;
  if (!status) LogError(status.error);
  return status.ok();
}

bool FileApi::Write(const void* data, std::size_t count) {
  std::size_t done = 0;
  platform::FileStatus status = file_.Write(data, count, &done);
  lastError_ = status.error;
  // A write that stops short without an error is given one, so callers need to test only the
  // result.
  if (status && done != count) lastError_ = ERROR_WRITE_FAULT;
  if (lastError_ != 0) LogError(lastError_);
  return lastError_ == 0;
}

// A short read still returns true; the caller has to compare done with the count it asked for.
bool FileApi::Read(void* buffer, std::size_t count, std::size_t* done) {
  platform::FileStatus status = file_.Read(buffer, count, done);
  lastError_ = status.error;
  if (!status) LogError(status.error);
  return status.ok();
}

bool FileApi::ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::size_t* done) {
  platform::FileStatus status = file_.ReadAt(offset, buffer, count, done);
  lastError_ = status.error;
  if (!status) LogError(status.error);
  return status.ok();
}

bool FileApi::Identity(platform::FileIdentity* identity) {
  platform::FileStatus status = file_.Identity(identity);
  lastError_ = status.error;
  if (!status) LogError(status.error);
  return status.ok();
}

// ---- TileCacheFile --------------------------------------------------------------------------

bool TileCacheFile::_LoadCacheFileHeader() {
  if (headerLoaded) return true;
  std::size_t done = 0;
  if (reader.IsOpen()) {
    // A partial index counts as a failure, since the missing entries would otherwise hold
    // leftovers.
    headerLoaded = reader.ReadAt(0, header, kIndexBytes, &done) && done == static_cast<std::size_t>(kIndexBytes);
  } else {
    FileApi file;
    if (file.CreateOpen(path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting,
                        u"TileCache::TileCacheFile::_LoadCacheFileHeader")) {
      // Identity and index are read through the same open file, so fileId is sure to describe the
      // file the index came from.
      headerLoaded = file.Identity(&fileId) && file.Read(header, kIndexBytes, &done) &&
                     done == static_cast<std::size_t>(kIndexBytes);
    }
  }
  if (headerLoaded) return true;
  // An index that cannot be read (no file, a short or unreadable one) reads as empty.
  std::memset(header, 0, sizeof header);
  // headerLoaded stays false here, so the next call tries the file again and finds tiles written
  // in the meantime.
  return true;
}

bool TileCacheFile::HasTile(int x, int y) {
  _LoadCacheFileHeader();
  const int index = TileIndexInFile(x, y);
  return ReadIndexOffset(header, index) != 0 && ReadIndexSize(header, index) != 0;
}

bool TileCacheFile::_ReadRange(std::int32_t offset, std::int32_t size, RecvBuf* buffer) {
  // The mapped view is tried first. A tile outside it, such as one added since the last mapping,
  // is read from the file instead.
  if (view.Covers(static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(size))) {
    // A copy that fails (the file cut shorter, a bus-error handler not ours) leaves the read.
    char* room = buffer->AppendSpace(size);
    if (room != nullptr && view.CopyOut(static_cast<std::uint64_t>(offset), room, static_cast<std::size_t>(size))) {
      buffer->Commit(size);
      return true;
    }
    if (room != nullptr) buffer->Commit(0);
  }
  return reader.IsOpen() ? buffer->AppendFileRange(reader.Handle(), path, offset, size, sizeAtCheck)
                         : buffer->AppendFileRange(path, offset, size);
}

bool TileCacheFile::_LoadTileFromCache(int x, int y, RecvBuf* buffer, bool* invalid) {
  *invalid = false;
  // The buffer is emptied before any test, so a false result cannot leave the previous tile in it.
  buffer->length = 0;
  if (buffer->data != nullptr) buffer->data[0] = 0;
  _LoadCacheFileHeader();
  const int index = TileIndexInFile(x, y);
  const std::int32_t offset = ReadIndexOffset(header, index);
  const std::int32_t size = ReadIndexSize(header, index);
  // No entry is an ordinary miss and leaves invalid false. The flag is set only when an entry
  // exists but its image cannot be used.
  if (offset == 0 || size == 0) return false;
  // An image cannot start inside the index or have a negative size. This must be settled before
  // _ReadRange, whose unsigned casts would turn negative numbers into huge ones.
  bool bad = offset < kIndexBytes || size < 0;
  if (!bad) bad = !_ReadRange(offset, size, buffer);
  if (!bad && IsValidTileImage(buffer->data, buffer->length)) {
    lastUse = GetUptimeSeconds();
    return true;
  }
  WCHAR text[kLogTextCapacity];
  TextBuilder b{text, kLogTextCapacity, 0, false};
  text[0] = 0;
  b.Append(u"Cached tile is not valid ");
  b.Append(folder);
  b.Append(u" z = ");
  b.AppendInt(zoom);
  b.Append(u" x = ");
  b.AppendInt(x);
  b.Append(u" y = ");
  b.AppendInt(y);
  Log(u"TileCache::TileCacheFile::_LoadTileFromCache", __LINE__, text);
  buffer->length = 0;
  if (buffer->data != nullptr) buffer->data[0] = 0;
  *invalid = true;
  return false;
}

bool TileCacheFile::DeleteTile(int x, int y) {
  _LoadCacheFileHeader();
  const int index = TileIndexInFile(x, y);
  if (ReadIndexOffset(header, index) == 0 && ReadIndexSize(header, index) == 0) return false;
  if (reader.IsOpen()) {
    // The entry is the reader's file's: one that took the path since the last identity check
    // keeps its tiles, and the record reads it afresh.
    platform::FileIdentity onDisk;
    std::uint64_t size = 0;
    if (!platform::GetFileIdentity(path, &onDisk, &size) || onDisk != fileId) {
      _CloseReader();
      headerLoaded = false;
      return false;
    }
  }
  // The entry is cleared in memory and then in the file, so HasTile answers false at once. The
  // image bytes stay in the file without an entry.
  std::memset(header + 8 * index, 0, 8);
  static const BYTE kZeros[8] = {};
  return _File::SaveFile(path, kZeros, static_cast<std::uint64_t>(8) * index, sizeof kZeros, _File::kOpenExisting);
}

bool TileCacheFile::_AddTileToCache(int x, int y, const void* data, int size, TextBuilder* errorText) {
  if (size <= 0 || data == nullptr) {
    AppendError(errorText, u"AddTileToCache> Tile file size is 0\r\n");
    return false;
  }
  if (!IsValidTileImage(data, size)) {
    Log(u"TileCache::TileCacheFile::_AddTileToCache", __LINE__, u"Invalid image");
    return false;
  }
  // The index on disk is about to change, so the copy in memory is dropped before the first write
  // and stays dropped if a later step fails.
  headerLoaded = false;

  WCHAR operation[kOperationNameCapacity];
  TextBuilder name{operation, kOperationNameCapacity, 0, false};
  operation[0] = 0;
  name.Append(u"TileCache::TileCacheFile::_AddTileToCache ");
  name.Append(folder);
  name.Append(u" z=");
  name.AppendInt(zoom);
  name.Append(u" x=");
  name.AppendInt(x);
  name.Append(u" y=");
  name.AppendInt(y);

  bool ok = false;
  bool heldByAnotherWriter = false;
  std::uint64_t end = 0;  // the file's size once the image is written
  {
    FileApi file;
    // OpenAlways creates a missing file, which then has size 0 and goes through the branch that
    // lays out a new index.
    if (!file.CreateOpen(path, platform::FileAccess::ReadWrite, platform::FileDisposition::OpenAlways, operation)) {
      heldByAnotherWriter = file.LastError() == ERROR_SHARING_VIOLATION;
      AppendError(errorText, u"AddTileToCache> Unable to open file\r\n");
    } else {
      ok = true;
      // A reader left on a file that is no longer at the path would miss this write.
      platform::FileIdentity written;
      if (reader.IsOpen() && (!file.Identity(&written) || written != fileId)) _CloseReader();
      std::uint64_t fileSize = 0;
      if (!file.Size(&fileSize)) {
        AppendError(errorText, u"AddTileToCache> Unable to get file size\r\n");
        ok = false;
      }
      // Offsets are int32 on disk: a file that cannot take the image is started again.
      if (ok && (fileSize < kIndexBytes ? kIndexBytes : fileSize) + static_cast<std::uint64_t>(size) > 0x7FFFFFFFu) {
        AppendError(errorText, u"AddTileToCache> Unable to write file\r\n");
        ok = false;
      }
      if (ok && fileSize >= static_cast<std::uint64_t>(kIndexBytes)) {
        BYTE entry[8];
        // The image goes to the present end of the file: if fileSize is 900000 and kIndexBytes is
        // not larger, a 1500-byte image gets the entry (900000, 1500). Replacing a tile leaves its
        // old bytes behind unused.
        WriteInt32LE(entry, static_cast<std::int32_t>(fileSize));
        WriteInt32LE(entry + 4, size);
        if (!file.SeekTo(static_cast<std::uint64_t>(8) * TileIndexInFile(x, y))) {
          AppendError(errorText, u"AddTileToCache> Unable to set file pointer\r\n");
          ok = false;
        } else if (!file.Write(entry, sizeof entry)) {
          AppendError(errorText, u"AddTileToCache> Unable to write file\r\n");
          ok = false;
        }
      } else if (ok) {
        // The trailing parentheses zero the array, so all tiles but the new one read as absent.
        std::unique_ptr<BYTE[]> index(new (std::nothrow) BYTE[kIndexBytes]());
        if (!index) {
          Log(u"TileCache::TileCacheFile::_AddTileToCache", __LINE__, u"NOT ENOUGH MEMORY");
          ok = false;
        } else {
          const int i = TileIndexInFile(x, y);
          // In a new or too short file the first image follows the index directly.
          WriteInt32LE(index.get() + 8 * i, kIndexBytes);
          WriteInt32LE(index.get() + 8 * i + 4, size);
          if (!file.SeekTo(0) || !file.Write(index.get(), kIndexBytes)) {
            AppendError(errorText, u"AddTileToCache> Unable to write file\r\n");
            ok = false;
          }
        }
      }
      // The end is now fileSize, or kIndexBytes after a new index, which is the offset the entry
      // already names.
      if (ok && !file.SeekToEnd()) {
        AppendError(errorText, u"AddTileToCache> Unable to set file pointer to end of file\r\n");
        ok = false;
      }
      if (ok && !file.Write(data, static_cast<std::size_t>(size))) {
        AppendError(errorText, u"AddTileToCache> Unable to write file\r\n");
        ok = false;
      }
      end = (fileSize < kIndexBytes ? kIndexBytes : fileSize) + static_cast<std::uint64_t>(size);
    }
  }
  // The view is not mapped again here; until the next _KeepOpen the new tile lies outside it and
  // _ReadRange takes it from the reader.
  if (ok) {
    // The reader is on the file just written (or was closed above): the new tile lies inside it.
    if (reader.IsOpen() && sizeAtCheck != 0) sizeAtCheck = end;
    return true;
  }
  // The entry is written before the image, so a failure may leave an entry that points at nothing.
  // The whole file is therefore removed, with its other tiles, and the next add starts a new one.
  _CloseReader();
  if (platform::PathExists(path)) {
    // A file another writer holds is not deleted under it: that writer's tiles are sound.
    platform::FileStatus removed = heldByAnotherWriter ? platform::FileStatus{ERROR_SHARING_VIOLATION}
                                                       : platform::DeleteFile(path);
    if (!removed) {
      WCHAR text[kLogTextCapacity];
      WCHAR message[kSystemMessageCapacity];
      FormatSystemError(message, kSystemMessageCapacity, removed.error);
      TextBuilder b{text, kLogTextCapacity, 0, false};
      text[0] = 0;
      b.Append(message);
      b.Append(u" ");
      b.Append(path);
      b.Append(u"> Unable to delete file.");
      Log(u"TileCache::TileCacheFile::_AddTileToCache", __LINE__, text);
    }
  }
  return false;
}

// ---- TileCacheManagerPartition --------------------------------------------------------------

int TileCacheManagerPartition::GetPath(const WCHAR* mapsFolder, const WCHAR* version, int z, int x, int y) {
  WCHAR path[MAX_PATH];
  // A path that does not fit maps to partition 0, where GetCacheFile fails on the same path and
  // returns null.
  if (MakeCacheFilePath(path, MAX_PATH, mapsFolder, version, z, x, y) < 0) return 0;
  std::uint32_t h = 0;
  // The hash covers the full path, so a given file always meets the same partition and lock. The
  // unsigned arithmetic may wrap freely.
  for (const WCHAR* p = path; *p != 0; ++p) h = h * 101u + *p;
  return static_cast<int>(h & (kPartitionCount - 1));
}

TileCacheFile* TileCacheManagerPartition::_GetFreeCache() {
  for (TileCacheFile*& slot : files) {
    if (slot == nullptr) {
      slot = new (std::nothrow) TileCacheFile();
      if (slot == nullptr) Log(u"TileCache::TileCacheManagerPartition::_GetFreeCache", __LINE__, u"NOT ENOUGH MEMORY");
      return slot;
    }
  }
  // All slots are filled at this point, so no entry is null, and the record unused for longest is
  // given up. Its old contents are still in place; GetCacheFile resets them.
  const double now = GetUptimeSeconds();
  TileCacheFile* oldest = files[0];
  double oldestAge = -1.0;
  for (TileCacheFile* file : files) {
    const double age = ElapsedSeconds(now, file->lastUse);
    if (age > oldestAge) {
      oldestAge = age;
      oldest = file;
    }
  }
  return oldest;
}

void TileCacheFile::_CloseReader() {
  // The index in memory is left alone, so a record without a reader can still answer HasTile.
  // Callers that doubt the index clear headerLoaded themselves.
  reader.Close();
  view.Unmap();
}

void TileCacheFile::_MapReader() {
  if (sizeAtCheck == view.Length()) return;
  // Zero means that the size is not known for the file the reader has open, so nothing may stay
  // mapped.
  if (sizeAtCheck == 0) {
    view.Unmap();
    return;
  }
  view.Map(reader.Handle(), sizeAtCheck);
}

void TileCacheFile::_ForgetIfNot(const platform::FileIdentity& onDisk) {
  if (fileId == onDisk) return;
  _CloseReader();
  headerLoaded = false;
}

// Brings a record in line with the file just found at its path and tries to leave it with an open
// reader. It may close another record's reader, so a record has to cope without one.
void TileCacheManagerPartition::_KeepOpen(TileCacheFile* file, const platform::FileIdentity& onDisk,
                                          std::uint64_t sizeOnDisk, double now) {
  file->_ForgetIfNot(onDisk);
  // Cleared first, so an early return below leaves the size unknown and not out of date.
  file->sizeAtCheck = 0;
  file->checkedAt = now;
  // A reader that survived _ForgetIfNot is on the file at the path, so only its size and mapping
  // need refreshing.
  if (file->reader.IsOpen()) {
    file->sizeAtCheck = sizeOnDisk;
    file->_MapReader();
    return;
  }
  int open = 0;
  TileCacheFile* oldest = nullptr;
  double oldestAge = -1.0;
  for (TileCacheFile* other : files) {
    if (other == nullptr || other == file || !other->reader.IsOpen()) continue;
    ++open;
    const double age = ElapsedSeconds(now, other->lastUse);
    if (age > oldestAge) {
      oldestAge = age;
      oldest = other;
    }
  }
  // Keeps the number of open files per partition bounded. The record that loses its reader keeps
  // its place and its index.
  if (open >= kReadersPerPartition && oldest != nullptr) oldest->_CloseReader();
  // Failing to open a reader does not fail the lookup; the record then reads by path.
  if (!file->reader.CreateOpen(file->path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting,
                               u"TileCache::TileCacheFile::reader")) {
    return;
  }
  platform::FileIdentity opened;
  if (!file->reader.Identity(&opened)) {
    file->_CloseReader();
    return;
  }
  // The path may have changed hands between the check and the open.
  if (opened != file->fileId) file->headerLoaded = false;
  file->fileId = opened;
  // The size belongs to the file seen by the check. If a different one was opened it stays 0, and
  // _MapReader maps nothing.
  if (opened == onDisk) file->sizeAtCheck = sizeOnDisk;
  file->_MapReader();
}

// With an interval of 5 seconds and a check at 100, a lookup at 103 skips the disk and one at 105
// does not.
bool TileCacheFile::_ReaderCheckedSince(double now) const {
  const double interval = IdentityCheckInterval();
  return reader.IsOpen() && interval > 0 && ElapsedSeconds(now, checkedAt) < interval;
}

// With mustExist the result is null unless the file is on disk, and the record is readied for
// reading. Without it the disk is not consulted, so a tile can be added to a file that does not
// exist yet.
TileCacheFile* TileCacheManagerPartition::GetCacheFile(const WCHAR* mapsFolder, const WCHAR* version, int z, int x,
                                                       int y, bool mustExist) {
  WCHAR path[MAX_PATH];
  if (MakeCacheFilePath(path, MAX_PATH, mapsFolder, version, z, x, y) < 0) return nullptr;
  TileCacheFile* known = nullptr;
  for (TileCacheFile* file : files) {
    if (file != nullptr && WcsCompareSafe(file->path, path) == 0) {
      known = file;
      break;
    }
  }
  const double now = GetUptimeSeconds();
  // This spares repeated lookups a disk access, so a file replaced at the path may go unnoticed
  // until the interval is over.
  if (mustExist && known != nullptr && known->_ReaderCheckedSince(now)) {
    known->lastUse = now;
    return known;
  }
  platform::FileIdentity onDisk;
  std::uint64_t sizeOnDisk = 0;
  if (mustExist && !platform::GetFileIdentity(path, &onDisk, &sizeOnDisk)) return nullptr;
  if (known != nullptr) {
    known->lastUse = now;
    if (mustExist) _KeepOpen(known, onDisk, sizeOnDisk, now);
    return known;
  }
  TileCacheFile* file = _GetFreeCache();
  if (file == nullptr) return nullptr;
  // A recycled record may still have the previous file open, so that is closed before the path
  // changes.
  file->_CloseReader();
  WcsCopy(file->path, MAX_PATH, path);
  WcsCopy(file->folder, kFolderCapacity, version);
  file->zoom = z;
  // The block's first tile column: for x = -1 it is -kBlockTiles.
  file->blockX = x - BlockRemainder(x);
  file->blockY = y - BlockRemainder(y);
  std::memset(file->header, 0, sizeof file->header);
  // Without this reset the index of the record's former file would answer for the new one.
  file->headerLoaded = false;
  file->sizeAtCheck = 0;
  file->checkedAt = 0;
  file->lastUse = 0;
  if (mustExist) _KeepOpen(file, onDisk, sizeOnDisk, now);
  return file;
}

void TileCacheManagerPartition::DeleteAllFiles(const WCHAR* folderPath) {
  if (folderPath == nullptr || folderPath[0] == 0) return;
  const WCHAR* folder = LastComponent(folderPath);
  for (TileCacheFile*& file : files) {
    // Only this partition's records are dropped, matched by the folder name GetCacheFile stored as
    // the version, while the loop below deletes the cache files of all partitions in that folder.
    if (file != nullptr && WcsCompareSafe(file->folder, folder) == 0) {
      delete file;
      file = nullptr;
    }
  }
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folderPath, &entries)) return;
  const std::u16string base(folderPath);
  for (const platform::FolderEntry& entry : entries) {
    if (entry.kind == platform::FileKind::Folder || !EndsWith(entry.name, u".c01")) continue;
    platform::DeleteFile((base + u"/" + entry.name).c_str());
  }
}

void TileCacheManagerPartition::FreeFiles() {
  for (TileCacheFile*& file : files) {
    // Deleting a null pointer does nothing, and clearing the slot lets the partition be used or
    // freed again.
    delete file;
    file = nullptr;
  }
}

TileCacheManagerPartition& GetPartition(int index) { return g_partitions[index & (kPartitionCount - 1)]; }

// The partitions are static objects with empty record tables; attach has nothing to allocate.
void InitTileCachePartitions() {}

void FreeTileCachePartitions() {
  for (TileCacheManagerPartition& partition : g_partitions) {
    // Records go before the lock, so no other thread may still be using the partitions when this
    // runs.
    partition.FreeFiles();
    partition.lock.Dispose();
  }
}

}  // namespace TileCache
