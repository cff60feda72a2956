// The on-disk tile cache: ".c01" block files of 80 x 80 tiles, one per map source version, zoom
// level and block, each a fixed index of 6400 {offset, size} pairs (int32 little-endian, 51200
// bytes) followed by the tile images in the order they were written. Entry (x, y) sits at
// 8 * ((x mod 80) * 80 + (y mod 80)); {0, 0} means no tile. Rewriting a tile appends the new
// image and re-points its entry; deleting zeroes the entry; nothing is ever compacted.
//
// The cache is process-wide and split into 32 partitions chosen by a hash of the file path, each
// with its own write lock and up to 32 open-file records holding their index in memory. A record
// found through a lookup that checks the file exists also keeps the file open for reading (at
// most kReadersPerPartition per partition, the least recently used closed first). The check
// that the path still names the reader's file is made when the reader is opened and then at most
// once per identity check interval: in between, a read in a known file is one copy of the tile
// bytes out of the reader's file mapped up to the size the check saw (a tile beyond it is read
// from the file). A record notices at that check when the path now names another file (deleted
// and made again, replaced): it drops its reader, its mapping and its index and reads them
// afresh. Until then it reads the file it holds open, which no one can cut from under a read: a
// file cut shorter reads short, or fails the copy out of the mapping, and gives an invalid tile.
// Our own writes go through the path and close a reader on another file at once.
//
// Threads: every operation of TileCacheManagerPartition and TileCacheFile runs with the
// partition's write lock held by the caller (see WriteLockScope); the path, hash, index and
// image-check functions are pure and safe from any thread. Failures are logged and reported as
// false; a failed write deletes the whole cache file (not while another writer holds it), a bad
// entry is dropped on read.
#pragma once

#include <cstdint>

#include "core/readerwriterlockslim.h"
#include "core/textbuilder.h"
#include "platform/file/file.h"
#include "platform/file/mappedview.h"
#include "platform/win/wintypes.h"

struct RecvBuf;

namespace TileCache {

inline constexpr int kBlockTiles = 80;
inline constexpr int kIndexEntries = kBlockTiles * kBlockTiles;  // 6400
inline constexpr int kIndexBytes = kIndexEntries * 8;           // 51200
inline constexpr int kPartitionCount = 32;
inline constexpr int kFilesPerPartition = 32;
inline constexpr int kFolderCapacity = 51;
inline constexpr int kOperationNameCapacity = 300;
inline constexpr int kSharingRetries = 6;
inline constexpr int kReadersPerPartition = 4;
inline constexpr double kDefaultIdentityCheckSeconds = 1.0;

// How long a record trusts its open reader before checking again that the path names the
// reader's file (seconds of uptime; 0 or less checks at every lookup). Any thread.
void SetIdentityCheckInterval(double seconds);
double IdentityCheckInterval();

// floor(v / 80) and the non-negative remainder.
int BlockOf(int v);
int BlockRemainder(int v);
// The index entry of tile (x, y) in its block file, 0..6399.
int TileIndexInFile(int x, int y);
// mapsFolder + "/" + version + "/" + zz "_" bx "_" by ".c01". Returns the length, or -1 (dest
// empty, "NOT ENOUGH ARRAY SIZE" logged) when the path does not fit capacity (at most 260).
int MakeCacheFilePath(WCHAR* dest, int capacity, const WCHAR* mapsFolder, const WCHAR* version, int z, int x, int y);

// A PNG whose chunks end with "IEND" exactly at the end of the data, or a JPEG: bytes 6..9
// "JFIF", or FF D8 FF followed by an "Exif" or "Adobe" header at byte 6.
bool IsValidTileImage(const void* data, std::int64_t size);

// One open cache file; closed by the destructor.
class FileApi {
 public:
  FileApi() = default;
  FileApi(const FileApi&) = delete;
  FileApi& operator=(const FileApi&) = delete;
  ~FileApi() { Close(); }

  // Up to 6 attempts while the open fails with a sharing violation (logged, with 0, 32, ... 160
  // ms pauses). An open for writing takes the file's write lock, so a second writer (another
  // process on the same data folder) meets a sharing violation; readers never wait. A missing
  // file fails without a log; other failures are logged.
  bool CreateOpen(const WCHAR* path, platform::FileAccess access, platform::FileDisposition disposition,
                  const WCHAR* operationName);
  void Close();
  bool Size(std::uint64_t* size);
  bool SeekTo(std::uint64_t offset);
  bool SeekToEnd();
  bool Write(const void* data, std::size_t count);
  bool Read(void* buffer, std::size_t count, std::size_t* done);
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::size_t* done);
  bool Identity(platform::FileIdentity* identity);
  bool IsOpen() const { return file_.IsOpen(); }
  platform::File& Handle() { return file_; }
  DWORD LastError() const { return lastError_; }

 private:
  void LogError(DWORD error) const;

  platform::File file_;
  WCHAR path_[MAX_PATH] = {};
  WCHAR operation_[kOperationNameCapacity] = {};
  DWORD lastError_ = 0;
};

// The entry fields of an index held in memory.
std::int32_t ReadIndexOffset(const BYTE* header, int index);
std::int32_t ReadIndexSize(const BYTE* header, int index);

struct TileCacheFile {
  WCHAR path[MAX_PATH];
  WCHAR folder[kFolderCapacity];
  std::int32_t zoom;
  std::int32_t blockX;
  std::int32_t blockY;
  double lastUse;  // uptime seconds of the last use; 0 for a record just (re)assigned
  BYTE header[kIndexBytes];
  bool headerLoaded;
  // The file kept open for reading (closed when the partition has no room for it), and the
  // identity of the file that reader and the loaded header belong to.
  FileApi reader;
  platform::FileIdentity fileId;
  // The reader's file mapped up to the size the last existence check saw: tiles inside it are
  // copied out of the mapping, the rest read from the file.
  platform::MappedView view;
  // The size the last existence check saw the reader's file at (0 when unknown): a tile inside
  // it is read without asking the file's size again.
  std::uint64_t sizeAtCheck;
  // Uptime seconds of the last check that the path names the reader's file.
  double checkedAt;

  // Appends the image and points the tile's entry at it (the whole index is written for a new
  // or truncated file). An empty or invalid image changes nothing. Any file failure deletes the
  // whole cache file. errorText (may be null) receives the reason.
  bool _AddTileToCache(int x, int y, const void* data, int size, TextBuilder* errorText);
  // The tile's bytes into buffer (emptied first). False with invalid set when the entry is
  // corrupt, the bytes cannot be read or are not an image; the caller then deletes the tile.
  bool _LoadTileFromCache(int x, int y, RecvBuf* buffer, bool* invalid);
  bool HasTile(int x, int y);
  // Zeroes the tile's entry in memory and in the existing file (never created or truncated); not
  // when the path no longer names the file the reader holds (the record then forgets it).
  bool DeleteTile(int x, int y);
  // Reads the index when it is not loaded; an index that cannot be read reads as empty.
  bool _LoadCacheFileHeader();
  // Drops the reader and the loaded index when they belong to another file than onDisk.
  void _ForgetIfNot(const platform::FileIdentity& onDisk);
  // Closes the reader and drops its mapping.
  void _CloseReader();
  // Maps the reader's file up to sizeAtCheck when the mapping covers another length.
  void _MapReader();
  // Appends size bytes at offset of the record's file to buffer: from the mapping when it holds
  // them, else read from the file (see RecvBuf::AppendFileRange).
  bool _ReadRange(std::int32_t offset, std::int32_t size, RecvBuf* buffer);
  // True while the reader is open and was checked against the path less than the identity check
  // interval before now (uptime seconds).
  bool _ReaderCheckedSince(double now) const;
};

struct TileCacheManagerPartition {
  ReaderWriterLockSlim_Interlocked lock;
  TileCacheFile* files[kFilesPerPartition];  // owned; null = free

  // The partition of the tile's cache file: h = h * 101 + unit over the path, h & 31.
  static int GetPath(const WCHAR* mapsFolder, const WCHAR* version, int z, int x, int y);
  // The record of the tile's cache file; with mustExist, null when the file does not exist (as
  // last checked: see the identity check interval).
  TileCacheFile* GetCacheFile(const WCHAR* mapsFolder, const WCHAR* version, int z, int x, int y, bool mustExist);
  // Forgets the records of the folder (its last path component) and deletes its "*.c01" files.
  void DeleteAllFiles(const WCHAR* folderPath);
  TileCacheFile* _GetFreeCache();
  // Opens the record's reader on the file identified as onDisk (seen at uptime now), closing the
  // least recently used other reader when the partition already holds kReadersPerPartition.
  void _KeepOpen(TileCacheFile* file, const platform::FileIdentity& onDisk, std::uint64_t sizeOnDisk, double now);
  // Frees every record.
  void FreeFiles();
};

// The 32 process-wide partitions (constant-initialised, trivially destructible).
TileCacheManagerPartition& GetPartition(int index);
// Attach and detach steps: detach frees every record and passes each lock once.
void InitTileCachePartitions();
void FreeTileCachePartitions();

}  // namespace TileCache
