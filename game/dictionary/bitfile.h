// The memory-cached bit file under the dictionary: TCachedFile holds a
// read-only file (or a window of it) in a chain of heap blocks and serves
// byte reads with seeking, reloading the window when a seek leaves it;
// TBitFile takes those bytes apart into single bits. The game creates one
// TBitFile, DictFile (dictionary.h), on "lexikulo.bit".
//
// The operations are virtual and call each other through the table as the
// object model demands (TBitFile overrides Eof, and ReadBit tests that
// version first; the byte layer's end is tested with TCachedFile::Eof).
// Memory is treated as always sufficient: MaxSize alone limits the window.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/dos/dos.h"

namespace lexikulo {

// One block of the window's chain; each is a separate allocation.
struct TCacheBlock {
  std::unique_ptr<std::uint8_t[]> Data;  // Size bytes
  std::int32_t StartPos = 0;             // file position of Data[0]; set on every fill
  std::int32_t Size = 0;                 // 1 to kCacheBlockSize
  std::unique_ptr<TCacheBlock> Next;     // none for the last block
};

// The largest block of the chain; the remainder goes into the head block.
constexpr std::int32_t kCacheBlockSize = 65530;

// What ReadByte yields at the end of the file (the DOS end-of-file mark).
constexpr std::uint8_t kEndOfFileByte = 26;

class TCachedFile {
 public:
  // Init: opens `FileName` (a DOS path) read-only and loads its first
  // MaxSize bytes (MaxSize <= 0: the whole file); nothing when the file is
  // missing, unreadable, empty, larger than 2 GiB, or memory runs out.
  static std::unique_ptr<TCachedFile> Init(std::string_view FileName, std::int32_t MaxSize);

  virtual ~TCachedFile();  // Done: frees the chain, closes the file

  virtual void Seek(std::int32_t Pos);  // byte seek; reloads the window when Pos leaves it
  virtual std::uint8_t ReadByte();      // next byte, kEndOfFileByte at the end
  virtual bool Eof();                   // Position >= FileSize
  virtual void Fill(std::int32_t Pos);  // loads the window from Pos (or so it ends the file)

  dos::TFile File;  // stays open for the object's life
  std::int32_t FileSize = 0;
  std::int32_t WindowStart = 0;
  std::int32_t WindowSize = 0;  // fixed at construction
  std::int32_t Position = 0;
  std::unique_ptr<TCacheBlock> Blocks;  // head of the chain
  TCacheBlock* CurBlock = nullptr;      // the block that holds Position
  std::uint16_t CurOffset = 0;          // offset of Position in CurBlock

 protected:
  TCachedFile() = default;
  // The constructor's steps; false when construction fails (all released).
  bool InitCachedFile(std::string_view FileName, std::int32_t MaxSize);
  // Its window, MaxSize bytes (<= 0: the whole file) loaded from the start;
  // false when memory runs out (the window before then stays).
  bool InitWindow(std::int32_t MaxSize);

 private:
  bool AllocateChain(std::int32_t Size);
};

class TBitFile : public TCachedFile {
 public:
  // Init: the cached file, then SeekBit(0); nothing when that failed.
  static std::unique_ptr<TBitFile> Init(std::string_view FileName, std::int32_t MaxSize,
                                        bool msb_first);

  // The open file read afresh through a window of MaxSize bytes (<= 0:
  // the whole file), as Init would leave a new object on it, without
  // opening it again (the fuzz harness reads one file both ways); false
  // when memory runs out (the object is then as it was).
  bool Rewindow(std::int32_t MaxSize);

  bool Eof() override;                        // BitCount > 7: no byte loaded
  virtual void SeekBit(std::int32_t BitPos);  // the next ReadBit yields bit BitPos
  virtual std::uint8_t ReadBit();             // next bit, 0 or 1; 0 at the end
  // The next Count bits, the first read highest, 0 for each past the end:
  // what Count calls of ReadBit give, a run of the current byte at once.
  std::uint32_t ReadBits(int Count);
  // SeekBit(BitPos), then Count (0 to 64) bits as ReadBits gives them, 32
  // at a time, leaving the file as they leave it. Bits that lie in the
  // current block, with room behind them, come straight from it: the
  // dictionary reads a node so, 64 bits at once.
  std::uint64_t BitsAt(std::int32_t BitPos, int Count);

  bool MsbFirst = true;        // bits from bit 7 down (else from bit 0 up)
  std::uint8_t BitBuffer = 0;  // the current byte, shifted as bits are taken
  std::uint8_t BitCount = 8;   // bits taken from BitBuffer; 8: none loaded

 protected:
  TBitFile() = default;
  bool InitBitFile(std::string_view FileName, std::int32_t MaxSize, bool msb_first);

 private:
  // SeekBit after its byte seek: the byte at Position in hand, Skip of its
  // bits taken.
  void TakeByte(int Skip);
  // ReadBits for Count up to 64.
  std::uint64_t ReadRun(int Count);
  // BitsAt from the block in hand, the byte of BitPos at offset `at`.
  std::uint64_t RunFromBlock(std::uint32_t at, std::int32_t BitPos, int Count);
  std::uint64_t RunAtEnd(std::uint32_t at, std::int32_t BitPos, int Count);
  std::uint64_t RunByBytes(std::int32_t BitPos, int Count);
  std::uint64_t TakeRun(const std::uint8_t* bytes, std::uint32_t left, std::uint32_t at,
                        std::int32_t BitPos, int Count);
};

// The 64 bits that begin Skip (0 to 7) bits into `Bytes` (nine bytes), the
// first one most significant: how the bit file's direct reads and the
// dictionary's reads of a flat copy take a run of bits.
inline std::uint64_t RunOf(const std::uint8_t* Bytes, int Skip) {
  std::uint64_t run;
  std::memcpy(&run, Bytes, 8);
  if constexpr (std::endian::native == std::endian::little) run = __builtin_bswap64(run);
  return run << Skip | std::uint64_t{Bytes[8]} >> (8 - Skip);
}

}  // namespace lexikulo
